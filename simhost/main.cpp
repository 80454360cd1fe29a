// simhost: runs gauge modules outside the simulator.
//
//   simhost run --module PATH [--module PATH ...] [--seconds S] [--rate HZ]
//               [--out DIR] [--aircraft DIR] [--flight NAME] [--template FLT]
//               [--set NAME=VALUE ...] [--save-at SECONDS:NAME ...]
//
// The simulator folder is DIR/sim (its "EXE Path"); --aircraft copies an
// aircraft data folder to DIR/sim/Ralvi/Zenta; flights live in DIR/sim/Flights.
// --flight starts with that flight current; --save-at saves a flight the way
// the simulator does at that simulated time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "simhost/FlightFiles.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::vector<std::string> modules;
  double seconds = 5.0;
  double rateHz = 30.0;
  std::string out = "simhost-out";
  std::string aircraft;
  std::string flight;
  std::string templateFlight;
  std::vector<std::pair<std::string, double>> sets;
  std::vector<std::pair<double, std::string>> saves;
};

int Usage() {
  std::fprintf(stderr,
               "usage: simhost run --module PATH [--module PATH ...] [--seconds S] [--rate HZ] [--out DIR]\n"
               "                   [--aircraft DIR] [--flight NAME] [--template FLT] [--set NAME=VALUE ...]\n"
               "                   [--save-at SECONDS:NAME ...]\n");
  return 2;
}

bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options* o) {
  if (argc < 2 || std::strcmp(argv[1], "run") != 0) return false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--module") {
      o->modules.push_back(value);
    } else if (arg == "--seconds") {
      if (!ParseNumber(value, &o->seconds) || o->seconds < 0) return false;
    } else if (arg == "--rate") {
      if (!ParseNumber(value, &o->rateHz) || !(o->rateHz > 0)) return false;
    } else if (arg == "--out") {
      o->out = value;
    } else if (arg == "--aircraft") {
      o->aircraft = value;
    } else if (arg == "--flight") {
      o->flight = value;
    } else if (arg == "--template") {
      o->templateFlight = value;
    } else if (arg == "--set") {
      const char* eq = std::strchr(value, '=');
      double number = 0;
      if (eq == nullptr || !ParseNumber(eq + 1, &number)) return false;
      o->sets.emplace_back(std::string(value, eq), number);
    } else if (arg == "--save-at") {
      const char* colon = std::strchr(value, ':');
      double at = 0;
      if (colon == nullptr || !ParseNumber(std::string(value, colon).c_str(), &at) || colon[1] == '\0') return false;
      o->saves.emplace_back(at, colon + 1);
    } else {
      return false;
    }
  }
  return !o->modules.empty();
}

std::string KeyEventName(uint32_t id) {
  for (const char* entry : host::kKeyEventEntries) {
    const char* tab = std::strchr(entry, '\t');
    if (tab != nullptr && static_cast<uint32_t>(std::atoi(tab + 5)) + host::kKeyEventBase == id) {
      return std::string(entry, tab);
    }
  }
  return "event " + std::to_string(id);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, &o)) return Usage();

  std::error_code ec;
  const fs::path out = fs::absolute(o.out);
  const fs::path sim = out / "sim";
  const fs::path flights = sim / "Flights";
  fs::create_directories(flights, ec);
  if (!o.aircraft.empty()) {
    const fs::path aircraftData = sim / "Ralvi" / "Zenta";
    fs::create_directories(aircraftData, ec);
    fs::copy(o.aircraft, aircraftData, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "simhost: cannot copy %s: %s\n", o.aircraft.c_str(), ec.message().c_str());
  }

  simhost::Simulation simulation(sim.string());
  simhost::PanelHost& host = simulation.Host();
  if (!o.flight.empty()) simhost::SelectFlight(host, flights.string(), o.flight);
  for (const auto& set : o.sets) host.NamedVars().SetByName(set.first, set.second, simhost::UnitsId("number"));

  for (const std::string& module : o.modules) {
    std::string error;
    if (!simulation.Load(fs::absolute(module).string(), &error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      return 1;
    }
  }
  // Panel settings given on the command line win over what a module restored.
  for (const auto& set : o.sets) host.NamedVars().SetByName(set.first, set.second, simhost::UnitsId("number"));

  const double dtSec = 1.0 / o.rateHz;
  const auto frames = static_cast<uint64_t>(o.seconds * o.rateHz + 0.5);
  size_t nextSave = 0;
  std::vector<std::string> saved;
  for (uint64_t f = 0; f < frames; ++f) {
    while (nextSave < o.saves.size() && o.saves[nextSave].first <= simulation.ElapsedSec()) {
      const std::string& name = o.saves[nextSave++].second;
      if (simhost::SaveFlight(host, flights.string(), name, o.templateFlight)) {
        saved.push_back((flights / (name + ".flt")).string());
      } else {
        std::fprintf(stderr, "simhost: cannot save flight %s\n", name.c_str());
      }
    }
    simulation.Step(dtSec);
  }
  const uint64_t lookups = host.Count().lookupVarCalls;
  const uint64_t framesRun = simulation.Frame();
  const size_t handlers = host.KeyHandlerCount();
  simulation.UnloadAll();

  std::printf("simhost: %zu module(s), %llu frames, %.2f simulated seconds\n", o.modules.size(),
              static_cast<unsigned long long>(framesRun), simulation.ElapsedSec());
  for (const auto& module : simulation.Modules()) (void)module;
  std::printf("  token lookups: %llu (%.1f per frame)\n", static_cast<unsigned long long>(lookups),
              framesRun != 0 ? static_cast<double>(lookups) / static_cast<double>(framesRun) : 0.0);
  std::printf("  key-event handlers registered at the end of the run: %zu\n", handlers);
  std::map<uint32_t, size_t> byEvent;
  for (const auto& record : host.KeyLog()) byEvent[record.eventId]++;
  std::printf("  key events sent: %zu\n", host.KeyLog().size());
  for (const auto& entry : byEvent) {
    std::printf("    %-28s x%zu\n", KeyEventName(entry.first).c_str(), entry.second);
  }
  std::printf("  named variables registered: %zu\n", host.NamedVars().Entries().size());
  for (const std::string& file : saved) std::printf("  flight saved: %s\n", file.c_str());
  std::printf("  outputs: %s\n", out.string().c_str());
  return 0;
}
