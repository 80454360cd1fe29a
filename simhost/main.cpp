// simhost: runs gauge modules outside the simulator. Commands, options and
// defaults: CliHelp.cpp (`simhost --help`); the scenario language:
// Scenario.h and docs/scenarios.md.
//
// The simulator folder is DIR/sim (its "EXE Path"); --aircraft copies an
// aircraft data folder to DIR/sim/Ralvi/Zenta (AircraftCopy.h); flights live in
// DIR/sim/Flights. The scenario (Scenario.h) gives the aircraft, the starting
// flight and the timeline; --seconds overrides its duration. Writes
// DIR/trace.csv (streamed as the run goes) and, where gnuplot is installed, DIR/track.png and
// DIR/trace.png (else the summary says why not), and prints a summary; what a
// module left registered after its deinit is named there and on stderr.
// The modules' sound goes to DIR/cockpit.wav, rendered on simulated time at
// the file's own format (mono, 22050 Hz) and streamed to the file as it is
// rendered (--sound wav, the default), to the output device in real time
// (--sound play), is rendered and dropped (--sound discard), or is timed but
// never mixed (--sound none: waves play for their lengths, so the modules
// decide as with sound, and no file is written). --memory-every S writes the host's
// resident memory every S simulated seconds to DIR/memory.csv. What the host
// keeps per frame (key events, display renders) is counted, not kept, so a
// run's memory stays flat whatever its length.
// Every sound trigger that changed something goes to DIR/sounds.csv.
// Mistakes of the scenario found before the first frame (ScenarioCheck.h)
// end the run with exit status 1. report.html puts the outputs together
// (Report.h). show-flight prints one section of a
// flight file ("Ralvi Zenta", where the modules keep their state, by default).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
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
#include "platform/DrawingCaches.h"
#include "simhost/AircraftCopy.h"
#include "simhost/AnsiPath.h"
#include "simhost/AudioWav.h"
#include "simhost/CliHelp.h"
#include "simhost/HostOs.h"
#include "simhost/ModuleFindings.h"
#include "simhost/Report.h"
#include "simhost/ReportPlots.h"
#include "simhost/RunFolder.h"
#include "simhost/ScenarioCheck.h"
#include "simhost/SoundOutput.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>

#include "simhost/SimOs.h"
#endif
#include "simhost/Trace.h"

namespace fs = std::filesystem;

namespace {

// cockpit.wav's format, which the modules render at: the rate of the
// aircraft's own waves, one channel.
constexpr uint32_t kCockpitRateHz = 22050;
constexpr uint32_t kCockpitChannels = 1;

struct Options {
  std::vector<std::string> modules;
  std::string scenario;
  std::string out = "simhost-out";
  std::string aircraft;
  double seconds = -1.0;
  double rateHz = 30.0;
  bool playSound = false;  // --sound play: the output device in real time, not cockpit.wav
  bool strict = false;     // the modules' error findings fail the run
  bool dropSound = false;  // --sound discard: rendered, not kept
  bool timeSoundOnly = false;  // --sound none: timed, not mixed
  double memoryEverySec = 0.0;  // 0: memory.csv not written
  bool keepFlights = false;  // --keep-flights: the earlier run's flights stay in the output folder
};

int Usage() {
  simhost::PrintUsage(stderr);
  std::fprintf(stderr, "(simhost --help: every command and option)\n");
  return 2;
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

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
  for (int i = 2; i < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--strict" || arg == "--keep-flights") {
      (arg == "--strict" ? o->strict : o->keepFlights) = true;
      --i;  // a flag: no value follows
      continue;
    }
    if (i + 1 >= argc) return false;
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
      if (std::strcmp(value, "wav") != 0 && std::strcmp(value, "play") != 0 && std::strcmp(value, "discard") != 0 &&
          std::strcmp(value, "none") != 0) {
        return false;
      }
      o->playSound = std::strcmp(value, "play") == 0;
      o->dropSound = std::strcmp(value, "discard") == 0;
      o->timeSoundOnly = std::strcmp(value, "none") == 0;
    } else if (arg == "--memory-every") {
      if (!ParseNumber(value, &o->memoryEverySec) || !(o->memoryEverySec > 0)) return false;
    } else if (arg == "--rate") {
      if (!ParseNumber(value, &o->rateHz) || !(o->rateHz > 0)) return false;
    } else {
      return false;
    }
  }
  return !o->modules.empty();
}

bool LoadScenario(const std::string& path, simhost::Scenario* scenario) {
  // No scenario: as an empty one (no flight, so no exit save).
  if (path.empty()) return simhost::ParseScenario("", ".", scenario, nullptr);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "simhost: cannot read %s\n", path.c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  if (!simhost::ParseScenario(text.str(), simhost::AnsiPath(fs::absolute(path).parent_path()), scenario, &error)) {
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

#if !defined(_WIN32)
// Every sound section the modules loaded: the triggers listed in the trace by
// action and those that changed nothing, or that it never triggered; one
// summary line each, then how many never did.
std::vector<std::string> SoundTriggerLines(const simhost::SimOs& os, const std::string& file) {
  const auto& sections = os.SoundTriggers();
  size_t never = 0;
  std::vector<std::string> body;
  for (const auto& [section, counts] : sections) {
    std::string listed;
    uint64_t all = 0;
    for (uint32_t action = host::kSoundTraceUnchanged; action < counts.size(); ++action) all += counts[action];
    for (uint32_t action = host::kSoundTracePlay; action < counts.size(); ++action) {
      if (counts[action] == 0) continue;
      listed += " " + std::string(simhost::SimOs::SoundActionName(action)) + " x" + std::to_string(counts[action]);
    }
    char line[512];
    if (all == 0) {
      ++never;
      std::snprintf(line, sizeof(line), "    %-28s never triggered", section.c_str());
    } else {
      std::snprintf(line, sizeof(line), "    %-28s%s, unchanged x%llu", section.c_str(),
                    listed.empty() ? " nothing listed" : listed.c_str(),
                    static_cast<unsigned long long>(counts[host::kSoundTraceUnchanged]));
    }
    body.push_back(line);
  }
  std::vector<std::string> lines{"  sound triggers: " + file + " (" + std::to_string(sections.size()) +
                                 " section(s), " + std::to_string(never) + " never triggered)"};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

// The process's resident memory in kB (VmRSS), or -1 when it cannot be read.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::atexit(platform::ReleaseDrawingCaches);
#if defined(_WIN32)
  // Paths are ANSI text, as the command line and the modules' own are; the C
  // runtime's multibyte conversions, which std::filesystem's paths go
  // through, follow the system's ANSI code page only once asked to.
  std::setlocale(LC_CTYPE, "");
#endif
  if (argc >= 2 && (IsHelp(argv[1]) || std::strcmp(argv[1], "help") == 0)) {
    if (argc >= 3 && std::strcmp(argv[1], "help") == 0) {
      if (simhost::PrintCommandHelp(stdout, argv[2])) return 0;
      return Usage();
    }
    simhost::PrintHelp(stdout);
    return 0;
  }
  if (argc >= 3 && simhost::IsCommand(argv[1])) {
    for (int i = 2; i < argc; ++i) {
      if (IsHelp(argv[i])) return simhost::PrintCommandHelp(stdout, argv[1]) ? 0 : Usage();
    }
  }
  if (argc >= 3 && std::strcmp(argv[1], "show-flight") == 0 && argc <= 4) {
    return ShowFlight(argv[2], argc == 4 ? argv[3] : "Ralvi Zenta");
  }
  Options o;
  if (!Parse(argc, argv, &o)) return Usage();
  simhost::Scenario scenario;
  if (!LoadScenario(o.scenario, &scenario)) return 1;
  const std::vector<std::string> lateStatements = simhost::CheckTimeline(scenario, o.seconds);
  for (const std::string& e : lateStatements) std::fprintf(stderr, "simhost: %s: %s\n", o.scenario.c_str(), e.c_str());
  if (!lateStatements.empty()) return 1;
  if (o.seconds >= 0) {
    const size_t notReached = simhost::StatementsAfter(scenario, o.seconds);
    if (notReached > 0) {
      std::printf("simhost: --seconds %g: %zu of the scenario's %zu timed statements come later and are not reached\n",
                  o.seconds, notReached, scenario.actions.size());
    }
    scenario.durationSec = o.seconds;
  }

  std::error_code ec;
  const fs::path out = fs::absolute(o.out);
  const fs::path sim = out / "sim";
  const fs::path flights = sim / "Flights";
  // The folder holds this run only (RunFolder.h).
  simhost::RunFolder runFolder(out.string());
  std::string folderError;
  if (!runFolder.Clear(o.keepFlights, &folderError)) {
    std::fprintf(stderr, "simhost: %s\n", folderError.c_str());
    return 1;
  }
  fs::create_directories(flights, ec);
  if (ec) {
    std::fprintf(stderr, "simhost: cannot make %s: %s\n", simhost::AnsiPath(flights).c_str(), ec.message().c_str());
    return 1;
  }
  if (!o.aircraft.empty()) {
    std::string copyError;
    if (!simhost::ReplaceAircraftCopy(o.aircraft, simhost::AnsiPath(sim / "Ralvi" / "Zenta"), &copyError)) {
      std::fprintf(stderr, "simhost: --aircraft: %s\n", copyError.c_str());
      return 1;
    }
  }
  // The module's section as the run starts: the starting flight's, else the
  // template's (what a save starts from); saved flights are shown against it.
  simhost::ReportInput report;
  report.startFrom = scenario.flight.empty() ? "" : simhost::AnsiPath(flights / (scenario.flight + ".flt"));
  if (report.startFrom.empty() || !fs::exists(report.startFrom, ec)) report.startFrom = scenario.templatePath;
  if (!report.startFrom.empty()) {
    report.startSection = simhost::ReadFlightSection(report.startFrom, simhost::kModuleSectionName);
  }

  if (!simhost::PublishSimulatorFolder(simhost::AnsiPath(sim))) {
    std::fprintf(stderr, "simhost: cannot write the simulator folder into the registry\n");
    return 1;
  }
  // The run owns the flight model the simulation flies: it outlives it.
  simhost::ScenarioRun run(scenario, simhost::AnsiPath(flights));
  simhost::Simulation simulation(simhost::AnsiPath(sim));
  // The modules' log: through the POSIX table, or taken from the DLLs' debug output.
  std::string moduleLog = "(not written)";
  if (simulation.Log().SetFile(simhost::AnsiPath(out / "modules.log"))) moduleLog = simhost::AnsiPath(out / "modules.log");
#if !defined(_WIN32)
  std::string soundTrace = "(not written)";
  simulation.Os()->TraceSounds(true);
  if (simulation.Os()->SetSoundTraceFile(simhost::AnsiPath(out / "sounds.csv"))) soundTrace = simhost::AnsiPath(out / "sounds.csv");
#endif
  // Traffic displays write their frames here.
  if (!scenario.displays.empty() && fs::create_directories(out / "frames", ec); !ec) {
    run.SetFramesFolder(simhost::AnsiPath(out / "frames"));
  }
  const std::string csv = simhost::AnsiPath(out / "trace.csv");
  run.SetTraceFile(csv);
  // Counted, not kept: the summary needs no more.
  simulation.Host().KeepKeyLog(0);
  run.KeepDisplayRecords(0);
  run.Prepare(simulation);
  // The start flight comes from the scenario: a flight it names must be
  // there now (written from its template, or kept with --keep-flights).
  if (!scenario.flight.empty() && !fs::exists(flights / (scenario.flight + ".flt"), ec)) {
    std::fprintf(stderr,
                 "simhost: %s: line %d: flight \"%s\": no such flight in %s; a template gives one (it is written as "
                 "the start flight), or --keep-flights keeps one an earlier run into this folder saved\n",
                 o.scenario.c_str(), scenario.flightLine, scenario.flight.c_str(), flights.string().c_str());
    run.Abandon(simulation);
    return 1;
  }
  std::string noOutputDevice;  // why --sound play has nowhere to play
#if !defined(_WIN32)
  // Cockpit sound: rendered into cockpit.wav, or played as it happens, the
  // frames then paced to the wall clock so it is heard as in the simulator.
  if (o.playSound) {
    simulation.Os()->SetAudioSink(false);
    if (!simhost::SoundOutputPresent(&noOutputDevice)) {
      std::printf("simhost: --sound play: no audio output device here: %s; the run goes on without sound\n",
                  noOutputDevice.c_str());
      simhost::UseSilentSoundOutput();
    } else {
      const auto started = std::chrono::steady_clock::now();
      simulation.AddFrameHook([&simulation, started](double) {
        std::this_thread::sleep_until(started + std::chrono::duration<double>(simulation.ElapsedSec()));
      });
    }
  } else {
    // Timed only, the waves' lengths are counted in frames of this format
    // too, so that every wave ends in the frame it ends in with sound.
    simulation.Os()->SetAudioFormat(kCockpitRateHz, kCockpitChannels);
    simulation.Os()->SetAudioTimedOnly(o.timeSoundOnly);
    const bool kept = !o.dropSound && !o.timeSoundOnly;
    if (!simulation.Os()->StreamAudio(kept ? simhost::AnsiPath(out / "cockpit.wav") : "")) {
      std::fprintf(stderr, "simhost: cannot write %s\n", simhost::AnsiPath(out / "cockpit.wav").c_str());
      return 1;
    }
  }
  // The host's own memory, one row every memoryEverySec of simulated time.
  std::ofstream memoryCsv;
  if (o.memoryEverySec > 0) {
    memoryCsv.open(out / "memory.csv", std::ios::trunc);
    memoryCsv << "time_s,rss_kb\n" << 0 << ',' << ResidentKb() << std::endl;
    simulation.AddFrameHook([&simulation, &memoryCsv, every = o.memoryEverySec, next = o.memoryEverySec](double) mutable {
      if (simulation.ElapsedSec() + 1e-9 < next) return;
      memoryCsv << simulation.ElapsedSec() << ',' << ResidentKb() << std::endl;
      next += every;
    });
  }
#endif
  for (const std::string& module : o.modules) {
    std::string error;
    if (!simulation.Load(simhost::AnsiPath(fs::absolute(module)), &error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      return 1;
    }
  }
  simhost::PanelHost& host = simulation.Host();
  // The scenario against what the modules registered and the displays
  // declared, before the first frame.
  run.OpenDisplays(simulation);
  const std::vector<std::string> mistakes = simhost::CheckAgainstModules(scenario, host, run);
  if (!mistakes.empty()) {
    for (const std::string& e : mistakes) std::fprintf(stderr, "simhost: %s: %s\n", o.scenario.c_str(), e.c_str());
    std::fprintf(stderr, "simhost: %zu mistake(s) in the scenario; nothing flown\n", mistakes.size());
    run.Abandon(simulation);
    return 1;
  }

  // Without a module section to start from, the saved flights are shown
  // against the panel's named variables as the run starts (the values the
  // module keeps are named variables, in base units).
  if (report.startSection.empty()) {
    report.startFrom = "the named variables as the run started (no start flight with a module section)";
    for (const auto& e : host.NamedVars().Entries()) {
      if (e.live) report.startSection.emplace_back(e.name, std::to_string(e.baseValue));
    }
  }

  // A progress line on a terminal, once the run has taken two seconds.
  const auto realStart = std::chrono::steady_clock::now();
#if defined(_WIN32)
  const bool terminal = _isatty(_fileno(stdout)) != 0;
#else
  const bool terminal = isatty(fileno(stdout)) != 0;
#endif
  auto lastProgress = realStart;
  bool progressShown = false;
  if (terminal) {
    simulation.AddFrameHook([&](double) {
      const auto now = std::chrono::steady_clock::now();
      if (now - realStart < std::chrono::seconds(2) || now - lastProgress < std::chrono::milliseconds(250)) return;
      lastProgress = now;
      progressShown = true;
      std::printf("\rsimhost: flying: %.0f of %.0f simulated seconds (%.0f%%)   ", simulation.ElapsedSec(),
                  scenario.durationSec, 100.0 * simulation.ElapsedSec() / std::max(scenario.durationSec, 1e-9));
      std::fflush(stdout);
    });
  }
  simhost::ScenarioResult result = run.Run(simulation, 1.0 / o.rateHz);
  if (progressShown) std::printf("\r%-72s\r", "");
  std::vector<std::string> loaded;
  for (const auto& module : simulation.Modules()) loaded.push_back(module->Path());
  run.Finish(simulation, &result);
  report.realSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  for (const simhost::Leak& leak : simulation.Leaks()) {
    std::fprintf(stderr, "simhost: %s left %s registered after its deinit (withdrawn)\n", leak.modulePath.c_str(),
                 leak.What().c_str());
  }
  // The modules' findings, by the log's contract: "error: " and "warning: "
  // lines, and a line counting those a module did not list.
  std::vector<std::string> errorLines;
  simhost::FindingCounts findings;
  for (const auto& record : simulation.Log().Records()) {
    report.log.push_back(simhost::ReportLogLine{record.hostSec, record.module, record.line});
    simhost::CountFindingLine(record.line, &findings);
    if (record.line.rfind("error: ", 0) == 0) errorLines.push_back(record.module + ": " + record.line);
  }
  report.findings = findings;

  // The spectrogram (sox) runs beside the plots (gnuplot) from here on.
  simhost::ToolRuns reportTools;
  std::string cockpitSound = o.playSound ? "(played, not written)" : "(none: no module played a sound)";
  if (!noOutputDevice.empty()) cockpitSound = "none produced: no audio output device (--sound wav writes cockpit.wav)";
#if !defined(_WIN32)
  if (!o.playSound) {
    const std::string wav = simhost::AnsiPath(out / "cockpit.wav");
    const bool written = simulation.Os()->CloseAudioStream();
    if (o.timeSoundOnly) {
      cockpitSound = "(--sound none: timed, not mixed)";
    } else if (simulation.Os()->AudioFrames() == 0) {
      fs::remove(wav, ec);
    } else if (!simulation.Os()->AudioHeard()) {
      // Sound disabled in config.ini, or no wave ever heard: nothing to listen to.
      fs::remove(wav, ec);
      cockpitSound = "(none: silent throughout, not kept)";
    } else if (o.dropSound) {
      cockpitSound = "(rendered, not kept)";
    } else {
      char format[64];
      std::snprintf(format, sizeof(format), " (%s, %u Hz)", simulation.Os()->AudioChannels() == 1 ? "mono" : "stereo",
                    simulation.Os()->AudioRateHz());
      cockpitSound = written ? wav + format : "(cannot write " + wav + ")";
      if (written) {
        report.cockpitWav = wav;
        report.cockpitSec = static_cast<double>(simulation.Os()->AudioFrames()) / simulation.Os()->AudioRateHz();
        report.spectrogramRuns = &reportTools;
        report.spectrogramRun = simhost::StartSpectrogram(wav, simhost::AnsiPath(out), &reportTools);
      }
    }
  }
#endif
  report.soundNote = "No cockpit sound: " + cockpitSound;

  const bool traced = result.trace.CloseStream();
  std::string plots;  // what the summary's trace line says of the plots
  if (traced) {
    std::vector<std::string> failedPlots;
    // The trace went to disk as it was sampled; the plots read it back, thinned
    // to what a picture can show, so a long run's memory stays bounded.
    constexpr size_t kPlottedRows = 20000;
    const simhost::Trace plotted = simhost::Trace::ReadCsv(csv, kPlottedRows);
    report.clock = simhost::RunClock::FromTrace(plotted);
    if (!simhost::MakePlots(scenario, plotted, simhost::AnsiPath(out), &report.figures, &failedPlots)) {
      plots = " (no plots: gnuplot is not installed)";
    } else if (!failedPlots.empty()) {
      plots = " (plots failed:";
      for (const std::string& f : failedPlots) plots += " " + f;
      plots += "; see the .gp scripts beside them)";
    } else if (!report.figures.empty()) {
      plots = " (plots:";
      for (const simhost::Figure& f : report.figures) plots += " " + f.file;
      plots += ")";
    }
    if (!plots.empty() && (report.figures.empty() || !failedPlots.empty())) report.plotsNote = plots.substr(2, plots.size() - 3);
  }

  // The summary, printed and kept for the report.
  std::vector<std::string>& summary = report.summary;
  auto say = [&summary](const char* format, auto... values) {
    char line[1024];
    std::snprintf(line, sizeof(line), format, values...);
    summary.push_back(line);
    std::printf("%s\n", line);
  };
  say("simhost: %zu module(s), %llu frames, %.2f simulated seconds in %.1f s", o.modules.size(),
      static_cast<unsigned long long>(result.frames), result.simulatedSec, report.realSec);
  for (const std::string& module : loaded) say("  module: %s", module.c_str());
  say("  key events sent by the modules: %llu", static_cast<unsigned long long>(host.KeyEventsSent()));
  for (const auto& entry : host.KeyEventCounts()) {
    say("    %-28s x%llu", KeyEventName(entry.first).c_str(), static_cast<unsigned long long>(entry.second));
  }
  if (host.UserKeyEventsSent() > 0) {
    say("  key events sent by the scenario: %llu", static_cast<unsigned long long>(host.UserKeyEventsSent()));
  }
  say("  named variables registered: %zu", host.NamedVars().Entries().size());
  // What a saved flight holds of the modules' state, as they left it.
  const auto holds = [](const std::string& file) {
    const size_t keys = simhost::ReadFlightSection(file, simhost::kModuleSectionName).size();
    const std::string section = "[" + std::string(simhost::kModuleSectionName) + "]";
    return keys > 0 ? section + " with " + std::to_string(keys) + " value(s)"
                    : "no " + section + " section: the modules kept nothing in it";
  };
  for (const std::string& file : result.savedFlights) say("  flight saved: %s (%s)", file.c_str(), holds(file).c_str());
  if (!result.exitFlight.empty()) {
    say("  exit save: %s (%s)", result.exitFlight.c_str(), holds(result.exitFlight).c_str());
  }
  say("  left registered by the modules after deinit: %zu", simulation.Leaks().size());
  for (const simhost::Leak& leak : simulation.Leaks()) {
    say("    %s: %s (withdrawn)", leak.modulePath.c_str(), leak.What().c_str());
  }
  // Traffic displays: renders, frames written, the first alert.
  for (const simhost::DisplaySetup& display : scenario.displays) {
    const simhost::DisplaySummary& drawn = result.displaySummaries[display.name];
    say("  display %s: %llu render(s), %zu frame(s) written", display.name.c_str(),
        static_cast<unsigned long long>(drawn.renders), drawn.frames.size());
    if (drawn.alerts > 0) {
      const simhost::DisplayRecord& alert = drawn.firstAlert;
      say("    first alert at %.2f s: %s at %.2f nm", alert.timeSec, alert.selectedId.c_str(), alert.selectedDistNm);
    }
  }
  say("  the modules' log: %zu warning(s), %zu error finding(s)%s", findings.warnings, findings.errors,
      findings.errors == 0 ? "" : (o.strict ? " (--strict: the run fails)" : " (--strict would fail the run)"));
  for (const std::string& e : errorLines) say("    %s", e.c_str());
  for (const std::string& failure : result.failures) say("  NOT DONE: %s", failure.c_str());
  say("  module log: %s", moduleLog.c_str());
  say("  cockpit sound: %s", cockpitSound.c_str());
#if !defined(_WIN32)
  for (const std::string& line : SoundTriggerLines(*simulation.Os(), soundTrace)) say("%s", line.c_str());
#endif
  say("  trace: %s%s", traced ? csv.c_str() : "(not written)", plots.c_str());

#if !defined(_WIN32)
  for (const auto& [section, counts] : simulation.Os()->SoundTriggers()) {
    uint64_t all = 0;
    for (const uint64_t n : counts) all += n;
    report.soundSections.emplace_back(section, all);
  }
#endif
  report.outFolder = simhost::AnsiPath(out);
  report.scenarioPath = o.scenario;
  report.scenario = &scenario;
  report.result = &result;
  report.modules = loaded;
  report.leftovers = simulation.Leaks().size();
  std::string page;
  std::printf("  report: %s\n", simhost::WriteReport(report, &page) ? page.c_str() : "(cannot be written)");
  std::printf("  outputs: %s\n", simhost::AnsiPath(out).c_str());
  if (!runFolder.Record()) std::fprintf(stderr, "simhost: cannot list this run's outputs in %s\n", simhost::AnsiPath(out).c_str());
  const bool failed = !result.failures.empty() || (o.strict && findings.errors != 0);
  return failed ? 1 : 0;
}
