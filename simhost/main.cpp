// simhost: runs gauge modules outside the simulator.
//
//   simhost run --module PATH [--module PATH ...] [--scenario FILE] [--out DIR]
//               [--aircraft DIR] [--seconds S] [--rate HZ] [--sound wav|play]
//   simhost show-flight FILE [SECTION]
//
// The simulator folder is DIR/sim (its "EXE Path"); --aircraft copies an
// aircraft data folder to DIR/sim/Ralvi/Zenta; flights live in
// DIR/sim/Flights. The scenario (Scenario.h) gives the aircraft, the starting
// flight and the timeline; --seconds overrides its duration. Writes
// DIR/trace.csv and, where gnuplot is installed, DIR/track.png and
// DIR/trace.png (else the summary says why not), and prints a summary; what a
// module left registered after its deinit is named there and on stderr.
// The modules' sound goes to DIR/cockpit.wav, rendered on simulated time
// (--sound wav, the default), or to the output device in real time (--sound play).
// show-flight prints one section of a
// flight file ("Ralvi Zenta", where the modules keep their state, by default).
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "host/OsTable.h"
#include "simhost/AudioWav.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#if !defined(_WIN32)
#include "simhost/SimOs.h"
#endif
#include "simhost/Trace.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::vector<std::string> modules;
  std::string scenario;
  std::string out = "simhost-out";
  std::string aircraft;
  double seconds = -1.0;
  double rateHz = 30.0;
  bool playSound = false;  // --sound play: the output device in real time, not cockpit.wav
};

int Usage() {
  std::fprintf(stderr,
               "usage: simhost run --module PATH [--module PATH ...] [--scenario FILE] [--out DIR]\n"
               "                   [--aircraft DIR] [--seconds S] [--rate HZ] [--sound wav|play]\n"
               "       simhost show-flight FILE [SECTION]\n");
  return 2;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Prints the lines of one section, as a person reading the file would find it.
int ShowFlight(const char* path, const std::string& section) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "simhost: cannot read %s\n", path);
    return 1;
  }
  bool inside = false;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      const size_t close = line.find(']');
      inside = close != std::string::npos && SameIgnoringCase(line.substr(1, close - 1), section);
      found = found || inside;
    }
    if (inside) std::printf("%s\n", line.c_str());
  }
  if (!found) std::printf("(no [%s] section in %s)\n", section.c_str(), path);
  return 0;
}

bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options* o) {
  if (argc < 2 || std::strcmp(argv[1], "run") != 0) return false;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const char* value = argv[i + 1];
    if (arg == "--module") {
      o->modules.push_back(value);
    } else if (arg == "--scenario") {
      o->scenario = value;
    } else if (arg == "--out") {
      o->out = value;
    } else if (arg == "--aircraft") {
      o->aircraft = value;
    } else if (arg == "--seconds") {
      if (!ParseNumber(value, &o->seconds) || o->seconds < 0) return false;
    } else if (arg == "--sound") {
      if (std::strcmp(value, "wav") != 0 && std::strcmp(value, "play") != 0) return false;
      o->playSound = std::strcmp(value, "play") == 0;
    } else if (arg == "--rate") {
      if (!ParseNumber(value, &o->rateHz) || !(o->rateHz > 0)) return false;
    } else {
      return false;
    }
  }
  return argc % 2 == 0 && !o->modules.empty();
}

bool LoadScenario(const std::string& path, simhost::Scenario* scenario) {
  if (path.empty()) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "simhost: cannot read %s\n", path.c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  if (!simhost::ParseScenario(text.str(), fs::absolute(path).parent_path().string(), scenario, &error)) {
    std::fprintf(stderr, "simhost: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// The first name the host's table gives the event (several names share some).
std::string KeyEventName(uint32_t id) {
  std::string name;
  int32_t number = 0;
  for (const char* entry : host::kKeyEventEntries) {
    if (host::ParseKeyEventEntry(entry, &name, &number) && static_cast<uint32_t>(number) + host::kKeyEventBase == id) {
      return name;
    }
  }
  return "event " + std::to_string(id);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "show-flight") == 0 && argc <= 4) {
    return ShowFlight(argv[2], argc == 4 ? argv[3] : "Ralvi Zenta");
  }
  Options o;
  if (!Parse(argc, argv, &o)) return Usage();
  simhost::Scenario scenario;
  if (!LoadScenario(o.scenario, &scenario)) return 1;
  if (o.seconds >= 0) scenario.durationSec = o.seconds;

  std::error_code ec;
  const fs::path out = fs::absolute(o.out);
  const fs::path sim = out / "sim";
  const fs::path flights = sim / "Flights";
  fs::create_directories(flights, ec);
  if (ec) {
    std::fprintf(stderr, "simhost: cannot make %s: %s\n", flights.string().c_str(), ec.message().c_str());
    return 1;
  }
  if (!o.aircraft.empty()) {
    const fs::path aircraftData = sim / "Ralvi" / "Zenta";
    fs::create_directories(aircraftData, ec);
    fs::copy(o.aircraft, aircraftData, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "simhost: cannot copy %s: %s\n", o.aircraft.c_str(), ec.message().c_str());
      return 1;
    }
  }

  // The run owns the flight model the simulation flies: it outlives it.
  simhost::ScenarioRun run(scenario, flights.string());
  simhost::Simulation simulation(sim.string());
  // The modules' log (POSIX modules; Windows ones write to the debugger).
  std::string moduleLog = "(not written)";
#if !defined(_WIN32)
  if (simulation.Os()->SetLogFile((out / "modules.log").string())) moduleLog = (out / "modules.log").string();
#endif
  // Traffic displays write their frames here.
  if (!scenario.displays.empty() && fs::create_directories(out / "frames", ec); !ec) {
    run.SetFramesFolder((out / "frames").string());
  }
  run.Prepare(simulation);
#if !defined(_WIN32)
  // Cockpit sound: rendered into cockpit.wav, or played as it happens, the
  // frames then paced to the wall clock so it is heard as in the simulator.
  if (o.playSound) {
    simulation.Os()->SetAudioSink(false);
    const auto started = std::chrono::steady_clock::now();
    simulation.AddFrameHook([&simulation, started](double) {
      std::this_thread::sleep_until(started + std::chrono::duration<double>(simulation.ElapsedSec()));
    });
  }
#endif
  for (const std::string& module : o.modules) {
    std::string error;
    if (!simulation.Load(fs::absolute(module).string(), &error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      return 1;
    }
  }
  simhost::PanelHost& host = simulation.Host();
  simhost::ScenarioResult result = run.Run(simulation, 1.0 / o.rateHz);
  const uint64_t lookups = host.Count().lookupVarCalls;
  std::vector<std::string> loaded;
  for (const auto& module : simulation.Modules()) loaded.push_back(module->Path());
  run.Finish(simulation, &result);
  for (const simhost::Leak& leak : simulation.Leaks()) {
    std::fprintf(stderr, "simhost: %s left %s registered after its deinit (withdrawn)\n", leak.modulePath.c_str(),
                 leak.What().c_str());
  }

  std::string cockpitSound = o.playSound ? "(played, not written)" : "(none: no module played a sound)";
#if !defined(_WIN32)
  if (!simulation.Os()->Audio().empty()) {
    const std::string wav = (out / "cockpit.wav").string();
    cockpitSound = simhost::WriteMonoHalfRateWav(wav, simulation.Os()->Audio(), host::kAudioSinkRateHz)
                       ? wav + " (mono, 22050 Hz)"
                       : "(cannot write " + wav + ")";
  }
#endif

  const std::string csv = (out / "trace.csv").string();
  const bool traced = result.trace.WriteCsv(csv);
  std::string plots;  // what the summary's trace line says of the plots
  if (traced && scenario.flightModel) {
    if (!simhost::Trace::PlotterInstalled()) {
      plots = " (no plots: gnuplot is not installed)";
    } else {
      bool plotted = simhost::Trace::PlotTrack(csv, (out / "track.png").string(), 2, 3, "ground track");
      std::vector<std::vector<int>> panels = {{4, 6}, {5}};
      for (size_t i = 0; i < scenario.traced.size(); ++i) panels.push_back({static_cast<int>(9 + i)});
      // The flight model's altitude and vertical speed, after the traced variables.
      const int altitudeColumn = static_cast<int>(9 + scenario.traced.size());
      panels.push_back({altitudeColumn});
      panels.push_back({altitudeColumn + 2});
      plotted = simhost::Trace::PlotTimeSeries(csv, (out / "trace.png").string(), panels) && plotted;
      plots = plotted ? " (plots: track.png, trace.png)" : " (plots failed: see the .gp scripts beside them)";
    }
  }

  std::printf("simhost: %zu module(s), %llu frames, %.2f simulated seconds\n", o.modules.size(),
              static_cast<unsigned long long>(result.frames), result.simulatedSec);
  for (const std::string& module : loaded) std::printf("  module: %s\n", module.c_str());
  std::printf("  token lookups: %llu\n", static_cast<unsigned long long>(lookups));
  std::map<uint32_t, size_t> byEvent;
  for (const auto& record : host.KeyLog()) byEvent[record.eventId]++;
  std::printf("  key events sent by the modules: %zu\n", host.KeyLog().size());
  for (const auto& entry : byEvent) std::printf("    %-28s x%zu\n", KeyEventName(entry.first).c_str(), entry.second);
  std::printf("  named variables registered: %zu\n", host.NamedVars().Entries().size());
  for (const std::string& file : result.savedFlights) std::printf("  flight saved: %s\n", file.c_str());
  if (!result.exitFlight.empty()) std::printf("  exit save: %s\n", result.exitFlight.c_str());
  std::printf("  left registered by the modules after deinit: %zu\n", simulation.Leaks().size());
  for (const simhost::Leak& leak : simulation.Leaks()) {
    std::printf("    %s: %s (withdrawn)\n", leak.modulePath.c_str(), leak.What().c_str());
  }
  // Traffic displays: renders, the last frame and what it published.
  for (const simhost::DisplaySetup& display : scenario.displays) {
    size_t renders = 0;
    const simhost::DisplayRecord* last = nullptr;
    for (const simhost::DisplayRecord& r : result.displayRecords) {
      if (r.display != display.name) continue;
      ++renders;
      if (!r.png.empty()) last = &r;
    }
    std::printf("  display %s: %zu render(s)%s%s\n", display.name.c_str(), renders, last != nullptr ? ", last frame " : "",
                last != nullptr ? last->png.c_str() : "");
    size_t alerts = 0;
    for (const simhost::DisplayRecord& r : result.displayRecords) alerts += r.display == display.name && r.selected > 0;
    std::printf("    renders with a selected (alerting) vehicle: %zu\n", alerts);
  }
  for (const std::string& failure : result.failures) std::printf("  NOT DONE: %s\n", failure.c_str());
  std::printf("  module log: %s\n", moduleLog.c_str());
  std::printf("  cockpit sound: %s\n", cockpitSound.c_str());
  std::printf("  trace: %s%s\n", traced ? csv.c_str() : "(not written)", plots.c_str());
  std::printf("  outputs: %s\n", out.string().c_str());
  return result.failures.empty() ? 0 : 1;
}
