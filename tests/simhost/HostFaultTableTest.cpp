// The host fault table: the stand-in host misbehaving in every way the
// simulator (or a panel) might, against the three real modules loaded as the
// simulator loads them, each in turn. In every row: nothing crashes, no
// exception reaches the host, no file is written, the module works again once
// the fault ends, and the log says what happened at most once (a line
// repeated during the fault would be a line per frame). Run under the
// sanitizer build as well, where a memory fault in any row is a report.
//
// The table of what each module did in each row is compared with the one in
// docs/reliability.md ("Host faults"); the observed table is written beside
// the test program (host-faults.md) for copying when the behaviour changes.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostTables.h"
#include "host/Tokens.h"
#include "simhost/FlightFiles.h"
#include "simhost/PanelHost.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "simhost/TrafficDisplay.h"
#include "simhost/TrafficHost.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"
#include "tests/support/CountingAllocator.h"

namespace fs = std::filesystem;

namespace {

// `path` also decides which allocations count as the module's: CalledFromModule compares it byte
// for byte with the image name from dladdr, so it must be spelled as the loader reports it.
struct ModuleUnderTest {
  const char* name;
  const char* path;
};
// The order here is the column order of the observed table, whose header line is typed out by hand
// in the test at the end. A module added or moved here needs the same change there.
const ModuleUnderTest kModules[] = {
    {"zentasys", test_locations::kZentasysModule},
    {"navcomplex", test_locations::kNavcomplexModule},
    {"trafficscope", test_locations::kTrafficscopeModule},
};
constexpr double kFrameSec = 1.0 / 30.0;

// What the host answers through the slots a row replaces.
double g_answer = 0.0;
// Fills just the numeric member of the caller's variable with g_answer, which the row sets before
// it puts this function into the slot.
void HOST_STDCALL AnsweringLookupVar(host::MODULE_VAR* var) {
  if (var != nullptr) var->var_value.n = g_answer;
}
double HOST_STDCALL AnsweringAircraftVarGet(int32_t, int32_t, int32_t) { return g_answer; }
// Stands in for three slots with the same signature: the check and the registration of a named
// variable, and the units lookup.
int32_t HOST_STDCALL NoId(const char*) { return -1; }

// Every file below `root` with its size and last-write time.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  // The stamp joins size and write time, so a file rewritten at the same length still shows as
  // changed. The iterator throws if `root` does not exist, hence the folder is made before the
  // first call.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files[entry.path().string()] = std::to_string(entry.file_size()) + "@" +
                                   std::to_string(entry.last_write_time().time_since_epoch().count());
  }
  return files;
}

// One module in the stand-in host, with scripted traffic around the user and,
// for trafficscope, a TCAS display on the panel.
class Rig {
 public:
  // Members initialise in declaration order, which matters here: the folder name, then the folder
  // itself, then the simulation that works in it, then the copy of the panel table taken before a
  // row can replace a slot. Process id and counter keep folders apart between parallel runs and
  // between rigs of one run.
  explicit Rig(const ModuleUnderTest& module)
      : m_module(module),
        m_root(fs::temp_directory_path() / ("zenta-host-faults-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(s_rigs++))),
        m_created(fs::create_directories(m_root / "Flights")),
        sim(m_root.string()),
        traffic(sim.Host()),
        m_panels(sim.Host().Panels()) {
    std::ofstream(m_root / "Flights" / "start.flt", std::ios::binary) << "[Main]\r\nTitle=start\r\n";
    simhost::SelectFlight(sim.Host(), (m_root / "Flights").string(), "start");
    simhost::TrafficVehicle user;
    user.altFt = 5000.0;
    traffic.SetUser(user);
    // Ten vehicles, ids 2 to 11, in a line of rising latitude and altitude: id 2 at 0.4 arcminute
    // and 5200 ft, id 11 at 2.2 arcminutes and 6100 ft. Rows that add traffic use ids from 90 up,
    // so removing theirs leaves these in place.
    for (uint32_t id = 2; id < 12; ++id) {
      simhost::TrafficVehicle v;
      v.id = id;
      v.atcId = "T" + std::to_string(id);
      v.latDeg = id * 0.2 / 60.0;
      v.altFt = 5000.0 + 100.0 * id;
      traffic.AddVehicle(v);
    }
    // Shifts the clock the module reads without touching the simulation's own. With an offset of 0
    // nothing is written, so the host's ordinary value stands again once a row clears it.
    sim.AddFrameHook([this](double) {
      if (clockOffsetSec != 0.0) sim.Host().SetToken(host::ELAPSED_SECONDS, sim.ElapsedSec() + clockOffsetSec);
    });
    // Taken last, so that the start.flt written above belongs to the starting state and does not
    // count as a touched file.
    m_filesBefore = FilesBelow(m_root);
  }
  // Unloads before deleting the folder the simulation works in. The error_code overload keeps a
  // failed delete from throwing out of the destructor.
  ~Rig() {
    Unload();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  const char* ModulePath() const { return m_module.path; }
  bool IsTraffic() const { return std::string(m_module.name) == "trafficscope"; }
  const std::string& Root() const { return m_rootText; }
  fs::path FlightsFolder() const { return m_root / "Flights"; }

  // A failed ASSERT returns from this method alone; the caller carries on. For trafficscope no
  // display is then made, and Works answers false.
  void Load() {
    std::string error;
    ASSERT_TRUE(sim.Load(m_module.path, &error)) << error;
    if (IsTraffic()) {
      display = std::make_unique<simhost::TrafficDisplay>(sim.Host(), simhost::DisplaySetup{});
    }
  }
  // Undoes Load in reverse: the display goes while the module is still loaded. Calling it again
  // with nothing loaded is expected, since the destructor does so after a row's own unload.
  void Unload() {
    display.reset();
    sim.UnloadAll();
  }
  // One pass steps the simulation and then lets a working display draw. `dtSec` may be 0, which
  // runs the frame without moving time.
  void Frames(int count, double dtSec = kFrameSec) {
    for (int i = 0; i < count; ++i) {
      sim.Step(dtSec);
      if (display != nullptr && display->Ok()) display->Frame();
    }
  }
  // The host's tables as they were handed out first.
  void RestoreSlots() { sim.Host().Panels() = m_panels; }

  // Whether the module does its work: zentasys puts the panel's drag chute
  // into the aircraft, navcomplex's Doppler meter shows its check speed,
  // trafficscope's display draws the traffic refreshed every second.
  bool Works() {
    simhost::PanelHost& host = sim.Host();
    const int32_t number = simhost::UnitsId("number");
    if (std::string(m_module.name) == "zentasys") {
      // The value changes from one probe to the next, so one left over from the last probe cannot
      // pass: 0.375, 0.5, 0.625, 0.25, then round again. All four are exact in binary, which is
      // what lets the test below use ==.
      const double chute = 0.25 + 0.125 * (++m_probes % 4);
      host.NamedVars().Set(host.NamedVars().Register("DragChute"), chute, number);
      Frames(3);
      return host.DragChute() == chute;
    }
    if (std::string(m_module.name) == "navcomplex") {
      host.NamedVars().Set(host.NamedVars().Register("DISS Power Source Line"), 1.0, number);
      host.NamedVars().Set(host.NamedVars().Register("NAS1 Mode Switch"), 0.0, number);
      const int32_t speed = host.NamedVars().Register("DISS Wspeed");
      // Overwrites the speed with -1 first, so a 689 left from before the fault does not count.
      // The module has 60 frames, 2 s, to write its check value again.
      host.NamedVars().Set(speed, -1.0, simhost::UnitsId("kilometer per hour"));
      Frames(60);
      return std::fabs(host.NamedVars().Get(speed, simhost::UnitsId("kilometer per hour")) - 689.0) < 1e-6;
    }
    if (display == nullptr || !display->Ok()) return false;
    // 75 frames are 2.5 s, in which a picture refreshed once a second is drawn at least twice
    // wherever in the second the count starts.
    const uint64_t before = display->Renders();
    Frames(75);
    return display->Renders() >= before + 2;
  }

  // What the module logged since the last call.
  std::vector<std::string> NewLogLines() {
    // m_logSeen is an index into the host's log, moved to its end on each call. Calling this and
    // dropping the result is how RunRow skips lines it does not want to judge.
    std::vector<std::string> lines;
    const auto& log = sim.Os()->ModuleLog();
    for (size_t i = m_logSeen; i < log.size(); ++i) lines.push_back(log[i].line);
    m_logSeen = log.size();
    return lines;
  }
  void ClearLog() {
    // The mark has to go back to 0 with the log; left at its old value it would skip that many
    // lines of the new log.
    sim.Os()->ClearModuleLog();
    m_logSeen = 0;
  }
  // Files created, changed or removed since the rig was made.
  std::vector<std::string> FilesTouched() const {
    // Two passes over the snapshots: the first finds files that are new or carry another stamp,
    // the second finds those that were there at the start and are gone.
    std::vector<std::string> touched;
    const auto now = FilesBelow(m_root);
    for (const auto& [path, stamp] : now) {
      auto was = m_filesBefore.find(path);
      if (was == m_filesBefore.end() || was->second != stamp) touched.push_back(path);
    }
    for (const auto& [path, stamp] : m_filesBefore) {
      if (now.count(path) == 0) touched.push_back(path + " (removed)");
    }
    return touched;
  }

 private:
  static inline int s_rigs = 0;
  ModuleUnderTest m_module;
  fs::path m_root;
  // Exists for its initialiser, which creates the folder. It must stay declared after m_root and
  // before `sim`.
  bool m_created;

 public:
  // Declared ahead of the traffic and the display, which are both built on its host, and therefore
  // destroyed after them.
  simhost::Simulation sim;
  simhost::TrafficHost traffic;
  std::unique_ptr<simhost::TrafficDisplay> display;
  double clockOffsetSec = 0.0;

 private:
  // A copy by value, so that RestoreSlots can put back the whole table whichever slots a row
  // replaced.
  host::PanelServicesTable m_panels;
  std::map<std::string, std::string> m_filesBefore;
  std::string m_rootText = m_root.string();
  size_t m_logSeen = 0;
  int m_probes = 0;
};

// kTrafficOnly marks rows that reach through Rig::display, which is null for the other two
// modules.
enum Applies { kAll, kTrafficOnly };

// One fault as three steps: `apply` starts it, `run` passes the time under it, `restore` ends it.
// With `atLoad` set, RunRow goes through apply and restore twice on the same rig, so both must be
// repeatable and restore must fully undo apply. The `fault` text is also the first cell of the
// documented table, so rewording it changes the comparison.
struct Row {
  std::string fault;
  Applies applies;
  bool atLoad;  // in place while the module loads; it works again after the next load
  std::function<void(Rig&)> apply;
  std::function<void(Rig&)> run;
  std::function<void(Rig&)> restore;
};

void ThreeSeconds(Rig& rig) { rig.Frames(90); }
void Nothing(Rig&) {}

// The names go into the row titles, and so into the documented table. An id without a name here
// appears as its number.
std::string TableName(int32_t id) {
  switch (id) {
    case host::kPanelsModule: return "panel services";
    case host::kEventHooksModule: return "event hooks";
    case host::kFlightModule: return "current flight";
    case host::kSimStateModule: return "simulation state";
    case host::kUserAircraftModule: return "user aircraft";
    case host::kHostDataModule: return "host data";
  }
  return std::to_string(id);
}

// The module whose allocations the rules below fail (null: none).
const char* g_modulePath = nullptr;
// dladdr names the image that holds the calling address, which tells a module's allocations from
// those of the host and the test. With no path set the answer is false, so a rule left installed
// then fails nothing.
bool CalledFromModule(const void* caller) {
  Dl_info info;
  // No allocation in here: this runs inside operator new.
  return g_modulePath != nullptr && dladdr(caller, &info) != 0 && info.dli_fname != nullptr &&
         std::strcmp(info.dli_fname, g_modulePath) == 0;
}
// Leaves the nothrow form alone; those allocations are failed one at a time by
// RunAllocationFailures.
bool FailEveryThrowingOne(const void* caller, bool nothrow) { return !nothrow && CalledFromModule(caller); }

// Builds the rows in the order in which the documented table must list them. The lambdas run after
// this function has returned, so they capture by value or refer to static data.
std::vector<Row> FaultRows() {
  std::vector<Row> rows;
  // Follows the host's own list, so a table added there gets a row here without an edit, and the
  // documented table then needs that row too.
  for (int32_t id : simhost::PanelHost::ServedTables()) {
    rows.push_back({"no " + TableName(id) + " table (module id " + std::to_string(id) + ")", kAll, true,
                    [id](Rig& r) { r.sim.Host().Withhold(id, true); }, ThreeSeconds,
                    [id](Rig& r) { r.sim.Host().Withhold(id, false); }});
  }
  rows.push_back({"named-variable ids -1", kAll, true,
                  [](Rig& r) {
                    r.sim.Host().Panels().check_named_variable = NoId;
                    r.sim.Host().Panels().register_named_variable = NoId;
                  },
                  ThreeSeconds, [](Rig& r) { r.RestoreSlots(); }});
  rows.push_back({"units ids -1", kAll, true, [](Rig& r) { r.sim.Host().Panels().get_units_enum = NoId; },
                  ThreeSeconds, [](Rig& r) { r.RestoreSlots(); }});
  // Four values through two slots make eight rows. 1e300 is finite, so a check for NaN and
  // infinity lets it by, yet it fits neither a float nor a 64-bit integer.
  const std::pair<const char*, double> kValues[] = {
      {"NaN", std::nan("")}, {"+inf", HUGE_VAL}, {"-inf", -HUGE_VAL}, {"1e300", 1e300}};
  for (const auto& [text, value] : kValues) {
    // A plain copy, because C++17 lambdas cannot capture a structured binding. The loops over
    // flights and traffic faults below do the same.
    const double v = value;
    rows.push_back({std::string("lookup_var answers ") + text, kAll, false,
                    [v](Rig& r) {
                      g_answer = v;
                      r.sim.Host().Panels().lookup_var = AnsweringLookupVar;
                    },
                    ThreeSeconds, [](Rig& r) { r.RestoreSlots(); }});
    rows.push_back({std::string("aircraft_varget answers ") + text, kAll, false,
                    [v](Rig& r) {
                      g_answer = v;
                      r.sim.Host().Panels().aircraft_varget = AnsweringAircraftVarGet;
                    },
                    ThreeSeconds, [](Rig& r) { r.RestoreSlots(); }});
  }
  const auto selectStart = [](Rig& r) { simhost::SelectFlight(r.sim.Host(), r.FlightsFolder().string(), "start"); };
  // Functions rather than strings, since most of the paths are built from the flight the host has
  // selected when the row is applied. Some append to it, so selectStart has to run between two
  // applies or the additions would pile up.
  const std::pair<const char*, std::function<std::string(Rig&)>> kFlights[] = {
      {"empty", [](Rig&) { return std::string(); }},
      {"without a folder", [](Rig&) { return std::string("start"); }},
      {"259 characters", [](Rig& r) {
         // Keeps the folder with its last backslash and pads the name to exactly 259 characters,
         // the longest path that fits a 260-character Windows buffer with its terminator. A
         // 40-character folder gets 219 letters. The folder must be shorter than 259, or the
         // unsigned subtraction wraps.
         const std::string folder = r.sim.Host().CurrentFlight().substr(0, r.sim.Host().CurrentFlight().rfind('\\') + 1);
         return folder + std::string(259 - folder.size(), 'n');
       }},
      {"2,000 characters", [](Rig& r) { return r.sim.Host().CurrentFlight() + std::string(2000, 'n'); }},
      {"with bytes 0x80 and above", [](Rig& r) { return r.sim.Host().CurrentFlight() + "\x80\xC4\xFF"; }},
  };
  for (const auto& [text, path] : kFlights) {
    const auto makePath = path;
    rows.push_back({std::string("current flight ") + text, kAll, true,
                    [makePath](Rig& r) { r.sim.Host().SetCurrentFlight(makePath(r)); }, ThreeSeconds, selectStart});
  }
  const std::pair<const char*, simhost::TrafficFault> kTraffic[] = {
      {"traffic count above the limit", simhost::TrafficFault::OverCount},
      {"traffic ids listed twice", simhost::TrafficFault::DuplicateIds},
      {"traffic ids vanishing between calls", simhost::TrafficFault::VanishingIds},
      {"traffic reads failing", simhost::TrafficFault::Fails},
  };
  for (const auto& [text, fault] : kTraffic) {
    const simhost::TrafficFault f = fault;
    rows.push_back({text, kAll, false, [f](Rig& r) { r.traffic.SetFault(f); }, ThreeSeconds,
                    [](Rig& r) { r.traffic.SetFault(simhost::TrafficFault::None); }});
  }
  rows.push_back({"traffic at NaN and 1e30 positions", kAll, false,
                  [](Rig& r) {
                    // One record serves both vehicles: the first has a NaN latitude at an ordinary
                    // altitude, the second is finite but far out of range in all three
                    // coordinates.
                    simhost::TrafficVehicle v;
                    v.id = 90;
                    v.latDeg = std::nan("");
                    v.altFt = 5000.0;
                    r.traffic.AddVehicle(v);
                    v.id = 91;
                    v.latDeg = 1e30;
                    v.lonDeg = -1e30;
                    v.altFt = 1e30;
                    r.traffic.AddVehicle(v);
                  },
                  ThreeSeconds,
                  [](Rig& r) {
                    r.traffic.RemoveVehicle(90);
                    r.traffic.RemoveVehicle(91);
                  }});
  rows.push_back({"no traffic for an hour, then 1,000 vehicles", kAll, false,
                  [](Rig& r) { r.traffic.SetFault(simhost::TrafficFault::Silent); },
                  [](Rig& r) {
                    // An hour passes as 3600 steps of one second. The silence ends inside `run`,
                    // so that the crowd arrives while the row's log is still being collected.
                    r.Frames(3600, 1.0);
                    r.traffic.SetFault(simhost::TrafficFault::None);
                    for (uint32_t id = 100; id < 1100; ++id) {
                      simhost::TrafficVehicle v;
                      v.id = id;
                      // Spreads the crowd over a grid with 0.01 degree spacing, 40 to a column; id
                      // / 40 is an integer division. Id 100 lands at latitude 0.20, longitude 0.02
                      // and 3100 ft, id 1099 at 0.19, 0.27 and 4099 ft.
                      v.latDeg = (id % 40) * 0.01;
                      v.lonDeg = (id / 40) * 0.01;
                      v.altFt = 3000.0 + id;
                      r.traffic.AddVehicle(v);
                    }
                    r.Frames(90);
                  },
                  [](Rig& r) {
                    for (uint32_t id = 100; id < 1100; ++id) r.traffic.RemoveVehicle(id);
                  }});
  rows.push_back({"panel parameters answer nothing", kTrafficOnly, false,
                  [](Rig& r) { r.display->Parameters().SetSilent(true); }, ThreeSeconds,
                  [](Rig& r) { r.display->Parameters().SetSilent(false); }});
  // Static so that the lambdas below can use it without capturing it. Apply sets and restore
  // clears the same names, so a new pair needs adding here alone.
  static const char* const kGarbage[][2] = {
      {"MaxVehAct", "1e300"}, {"MaxRange", "-5"},  {"Range", "nan"},        {"Brightness", "99999999999"},
      {"CenterX", "inf"},     {"SymbolSize", "-1e30"}, {"OthersColor", "zz"}, {"Heading", "1e308"},
      {"OtherDetail", "-1"},  {"MaxVehDisplay", "-7"}, {"FixedResolution", "3"}, {"ListedVehRange", "-inf"},
  };
  rows.push_back({"panel parameters answer garbage", kTrafficOnly, false,
                  [](Rig& r) {
                    for (const auto& g : kGarbage) r.display->Parameters().Set(g[0], g[1]);
                    r.display->Parameters().Set("Font", std::string(300, 'x'));
                    r.display->Parameters().SetScale(std::nan(""), -1.0);
                  },
                  ThreeSeconds,
                  [](Rig& r) {
                    for (const auto& g : kGarbage) r.display->Parameters().Clear(g[0]);
                    r.display->Parameters().Clear("Font");
                    r.display->Parameters().SetScale(1.0, 1.0);
                  }});
  rows.push_back({"properties written with garbage", kTrafficOnly, false,
                  [](Rig& r) {
                    r.display->SetProperty("range", std::nan(""));
                    r.display->SetProperty("brightness", 1e300);
                    r.display->SetProperty("mouseRelPosX", HUGE_VAL);
                    r.display->SetProperty("mouseRelPosY", -HUGE_VAL);
                    r.display->SetProperty("TimeMaxListedVeh", -HUGE_VAL);
                    r.display->SetProperty("DistMinListedVeh", std::nan(""));
                  },
                  ThreeSeconds,
                  [](Rig& r) {
                    // Restoring means writing ordinary values again, so a property added to
                    // `apply` needs its line here too.
                    r.display->SetProperty("range", 15.0);
                    r.display->SetProperty("brightness", 255.0);
                    r.display->SetProperty("mouseRelPosX", 0.0);
                    r.display->SetProperty("mouseRelPosY", 0.0);
                    r.display->SetProperty("TimeMaxListedVeh", 35.0);
                    r.display->SetProperty("DistMinListedVeh", 0.1);
                  }});
  // Ending the fault is a jump as well: the clock falls back by the hour, and Works then has to
  // pass after it. The next row meets the two jumps in the opposite order.
  rows.push_back({"clock jumps an hour forwards", kAll, false, [](Rig& r) { r.clockOffsetSec = 3600.0; },
                  ThreeSeconds, [](Rig& r) { r.clockOffsetSec = 0.0; }});
  rows.push_back({"clock jumps an hour backwards", kAll, false, [](Rig& r) { r.clockOffsetSec = -3600.0; },
                  ThreeSeconds, [](Rig& r) { r.clockOffsetSec = 0.0; }});
  // Time stands still while 300 frames still run, so a rate computed by dividing by the frame time
  // would divide by 0.
  rows.push_back({"frames with a zero time step", kAll, false, Nothing, [](Rig& r) { r.Frames(300, 0.0); }, Nothing});
  rows.push_back({"paused for an hour", kAll, false, [](Rig& r) { r.sim.SetPaused(true); },
                  [](Rig& r) { r.Frames(3600, 1.0); }, [](Rig& r) { r.sim.SetPaused(false); }});
  rows.push_back({"10,000 key events in one frame", kAll, false, Nothing,
                  [](Rig& r) {
                    // All are sent before the next frame runs. The ids repeat after 1200, so the
                    // first 400 of them come nine times and the others eight.
                    for (uint32_t i = 0; i < 10000; ++i) r.sim.Host().SendKeyEvent(0x10000 + i % 1200, i);
                    r.Frames(3);
                  },
                  Nothing});
  // Containers and strings inside the modules throw when memory runs out; the
  // guard of every entry point keeps that from the host.
  rows.push_back({"every throwing allocation of the module fails, from its load on", kAll, true,
                  [](Rig& r) {
                    // Applied before the load, so allocations made while the module initialises
                    // fail too. The path tells the rule whose allocations to fail.
                    g_modulePath = r.ModulePath();
                    testalloc::SetFailureRule(FailEveryThrowingOne);
                  },
                  [](Rig& r) {
                    // Sends a key event as well, so that a key handler gets its turn under the
                    // rule and not just the frame callbacks.
                    r.sim.Host().SendKeyEvent(0x10001, 1);
                    r.Frames(90);
                  },
                  [](Rig&) {
                    testalloc::SetFailureRule(nullptr);
                    g_modulePath = nullptr;
                  }});
  // A rig holds a single module, so front() is the one under test. Anything registered a second
  // time here and not released shows up in RunRow's leak check after the unload.
  rows.push_back({"ModuleInit twice", kAll, false,
                  [](Rig& r) { r.sim.Modules().front()->Linkage()->ModuleInit(); }, ThreeSeconds, Nothing});
  // The host's bug, twice over: the module deinitialised twice, and its key
  // handlers and event hooks called after its deinit with the user data they
  // were registered with.
  rows.push_back({"ModuleDeinit twice; key handler and hooks called after it", kAll, true, Nothing,
                  [](Rig& r) {
                    r.Frames(30);
                    const simhost::LoadedModule& module = *r.sim.Modules().front();
                    // The entries are copied before the deinit, after which the host's lists may
                    // no longer hold them. Contains picks those whose code lies in the module's
                    // image.
                    std::vector<simhost::PanelHost::KeyHandlerEntry> handlers;
                    for (const auto& h : r.sim.Host().KeyHandlers()) {
                      if (module.Contains(reinterpret_cast<const void*>(h.handler))) handlers.push_back(h);
                    }
                    std::vector<simhost::PanelHost::HookEntry> hooks;
                    for (const auto& h : r.sim.Host().Hooks()) {
                      if (module.Contains(reinterpret_cast<const void*>(h.hook))) hooks.push_back(h);
                    }
                    module.Linkage()->ModuleDeinit();
                    module.Linkage()->ModuleDeinit();
                    for (const auto& h : handlers) h.handler(0x10001, 1, h.userData);
                    for (const auto& h : hooks) h.hook(0, 0, 0, h.userData);
                  },
                  Nothing});
  return rows;
}

// A log line with the rig's folder (in either spelling) as "SIM".
std::string Normalised(std::string line, const std::string& root) {
  // The folder carries a process id and a counter, so without this the table would differ on every
  // run. A path such as \tmp\zenta-host-faults-42-3\Flights\start.flt becomes
  // SIM\Flights\start.flt. The loop ends because SIM does not contain the folder, which must not
  // be empty.
  std::string hostRoot = root;
  std::replace(hostRoot.begin(), hostRoot.end(), '/', '\\');
  for (const std::string& r : {root, hostRoot}) {
    for (size_t at; (at = line.find(r)) != std::string::npos;) line.replace(at, r.size(), "SIM");
  }
  return line;
}

// A table cell: what the module logged during the fault that it does not log
// in a session without one (`usual`), the first such line in full.
std::string Cell(const std::vector<std::string>& lines, const std::string& root, const std::set<std::string>& usual) {
  // The count covers unusual lines alone: none gives silent, one gives the line in quotes, and
  // three give 3 lines: followed by the first.
  std::vector<std::string> unusual;
  for (const std::string& line : lines) {
    const std::string text = Normalised(line, root);
    if (usual.count(text) == 0) unusual.push_back(text);
  }
  if (unusual.empty()) return "silent";
  std::string first = unusual.front();
  for (char& c : first) {
    // A bar would split the Markdown cell in two. Bytes from 0x80 up become question marks before
    // the cut at 160, so the cut cannot fall inside a multi-byte character; the cast is needed
    // where char is signed.
    if (c == '|') c = '/';
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  if (first.size() > 160) first = first.substr(0, 160) + "...";
  return (unusual.size() == 1 ? std::string("\"") : std::to_string(unusual.size()) + " lines: \"") + first + "\"";
}

// What a module logs in a session without faults: a load, three seconds, an
// unload.
std::set<std::string> UsualLines(const ModuleUnderTest& module) {
  // Uses a rig of its own, whose folder differs from those of the later rows; the lines match all
  // the same because both sides pass through Normalised. Reading the log after the unload brings
  // the unload's lines in as well.
  Rig rig(module);
  rig.Load();
  rig.Frames(90);
  rig.Unload();
  std::set<std::string> usual;
  for (const std::string& line : rig.NewLogLines()) usual.insert(Normalised(line, rig.Root()));
  return usual;
}

// The rows of docs/reliability.md's host fault table.
std::vector<std::string> DocumentedRows() {
  std::ifstream doc(std::string(test_locations::kSourceDir) + "/docs/reliability.md");
  std::vector<std::string> rows;
  bool inSection = false;
  for (std::string line; std::getline(doc, line);) {
    // Any second-level heading opens or closes the section, while a deeper one leaves it as it is,
    // since its third character is # and not a space. A document that cannot be read yields no
    // rows, and the comparison then fails.
    if (line.rfind("## ", 0) == 0) inSection = line == "## Host faults";
    if (inSection && line.rfind("| ", 0) == 0) rows.push_back(line);
  }
  return rows;
}

// Takes one module through one row on a fresh rig: fault, time under it, end of fault, proof of
// work, unload. A load-time fault is in place for two loads, and the log judged starts with the
// second. Failures are recorded without stopping, so the rest of the table is still filled in.
void RunRow(const Row& row, const ModuleUnderTest& module, const std::set<std::string>& usual, std::string* cell) {
  if (row.applies == kTrafficOnly && std::string(module.name) != "trafficscope") {
    *cell = "-";
    return;
  }
  Rig rig(module);
  try {
    if (row.atLoad) row.apply(rig);
    rig.Load();
    if (!row.atLoad) row.apply(rig);
    // The result is dropped on purpose: this moves the mark past the load's lines, so that a fault
    // applied after the load is judged by what follows it.
    rig.NewLogLines();
    if (row.atLoad) {  // the lines of the load count too
      rig.Unload();
      row.restore(rig);  // the slots as they were for a clean first load
      row.apply(rig);
      // Drops the lines of the first load and its unload. Without this, a message given once per
      // load would be counted twice and fail the check below.
      rig.ClearLog();
      rig.Load();
    }
    row.run(rig);
    const std::vector<std::string> lines = rig.NewLogLines();
    std::map<std::string, int> seen;
    for (const std::string& line : lines) {
      // Counts raw lines, the usual ones included, so even an ordinary message may come just once
      // in this stretch.
      EXPECT_LE(++seen[line], 1) << "logged more than once: " << line;
    }
    *cell = Cell(lines, rig.Root(), usual);
    row.restore(rig);
    // Such a fault may have shaped what the module set up while loading, so it is given a clean
    // load before it has to work.
    if (row.atLoad) {
      rig.Unload();
      rig.Load();
    }
    EXPECT_TRUE(rig.Works()) << "does not work once the fault ended";
    rig.Unload();
    // GoogleTest builds the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rig.sim.Leaks().empty()) << "left registered: " << rig.sim.Leaks().front().What();
    EXPECT_EQ(rig.FilesTouched(), std::vector<std::string>{}) << "wrote files";
  } catch (const std::exception& e) {
    // Recorded as a failure and not passed on, so one bad row does not end the run. The handler
    // below takes whatever is not a std::exception.
    ADD_FAILURE() << "an exception reached the host: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "an exception reached the host";
  }
  // An exception above skips the row's restore, so the rule is lifted here on every path. The rig
  // is destroyed after this, which lets its unload allocate normally.
  testalloc::SetFailureRule(nullptr);
  g_modulePath = nullptr;
}

// Allocation failure at every nothrow new a module makes in a short session
// (load, three seconds, unload), one site at a time; allocations are the
// module's when they are called from its image.
long g_nothrowSeen = 0;
// Counts from 1. At 0 nothing fails, because the counter is raised before it is compared.
long g_failAt = 0;
// Counts as a side effect, and only nothrow allocations from the module's image. A single one
// fails; those after it succeed again, so the module has to carry on from a partial failure.
bool FailTheChosenOne(const void* caller, bool nothrow) {
  if (!nothrow || !CalledFromModule(caller)) return false;
  return ++g_nothrowSeen == g_failAt;
}

std::string RunAllocationFailures(const ModuleUnderTest& module) {
  long sites = -1;
  long failed = 0;
  // Pass 0 fails nothing and learns the number of sites; the -1 keeps the loop going until then.
  // With 5 sites the passes run from 0 to 5, six rigs in all.
  for (long k = 0; sites < 0 || k <= sites; ++k) {
    SCOPED_TRACE("nothrow allocation " + std::to_string(k));
    Rig rig(module);
    g_modulePath = module.path;
    g_nothrowSeen = 0;
    g_failAt = k;  // 0: none, to count them
    testalloc::SetFailureRule(FailTheChosenOne);
    try {
      rig.Load();
      rig.Frames(90);
      rig.Unload();
    } catch (...) {
      ADD_FAILURE() << "an exception reached the host";
    }
    testalloc::SetFailureRule(nullptr);
    g_modulePath = nullptr;
    if (k == 0) sites = g_nothrowSeen;
    // An early failure can shorten the session so that fewer allocations happen; a pass counts as
    // failed only if the k-th was really reached.
    if (k > 0 && g_nothrowSeen >= k) ++failed;
    EXPECT_TRUE(rig.sim.Leaks().empty());
    // The same rig loads again with the rule lifted, so anything the failed session left in the
    // host would meet this one.
    rig.Load();
    EXPECT_TRUE(rig.Works()) << "does not work in the next session";
    rig.Unload();
    EXPECT_EQ(rig.FilesTouched(), std::vector<std::string>{});
  }
  // With no site seen, the loop would pass without having failed anything.
  EXPECT_GT(sites, 0) << "the module's allocations are not seen";
  return std::to_string(failed) + " of " + std::to_string(sites) + " failed in turn; works after";
}

// Lines are gathered as Markdown, one per row and one cell per module, and compared whole and in
// order with the document. A changed log message therefore fails the test until the document has
// the new text.
TEST(HostFaultTableTest, EveryModuleSurvivesEveryFaultAndWorksOnceItEnds) {
  std::map<std::string, std::set<std::string>> usual;
  // Gathered before any fault is applied, so each cell can leave out what its module logs in an
  // ordinary session.
  for (const ModuleUnderTest& module : kModules) usual[module.name] = UsualLines(module);
  std::vector<std::string> observed;
  observed.push_back("| fault | zentasys | navcomplex | trafficscope |");
  observed.push_back("| --- | --- | --- | --- |");
  for (const Row& row : FaultRows()) {
    std::string line = "| " + row.fault + " |";
    for (const ModuleUnderTest& module : kModules) {
      SCOPED_TRACE(row.fault + " / " + module.name);
      std::string cell;
      RunRow(row, module, usual[module.name], &cell);
      line += " " + cell + " |";
    }
    observed.push_back(line);
  }
  // Added apart from FaultRows, since it needs many sessions for one cell and has no single apply,
  // run and restore.
  std::string line = "| allocation failure at each nothrow new of a session |";
  for (const ModuleUnderTest& module : kModules) {
    SCOPED_TRACE(std::string("allocation failure / ") + module.name);
    line += " " + RunAllocationFailures(module) + " |";
  }
  observed.push_back(line);

  // On Linux this link names the running program, so the file lands beside it whatever the working
  // directory is.
  const fs::path written = fs::read_symlink("/proc/self/exe").parent_path() / "host-faults.md";
  std::ofstream out(written);
  for (const std::string& row : observed) out << row << "\n";
  EXPECT_EQ(DocumentedRows(), observed)
      << "docs/reliability.md's host fault table differs from what the modules did; the observed table is in "
      << written.string();
}

// The iterator's own descriptor is listed too. It adds one to both counts that are compared, so it
// cancels out.
size_t OpenFileDescriptors() {
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// A thousand loads and unloads of each module in one process leave nothing
// registered with the host and no file open (and, under the sanitizer build,
// no memory behind: LeakSanitizer reports at exit).
TEST(LoadUnloadCyclesTest, AThousandCyclesOfEachModuleLeaveNothingBehind) {
  for (const ModuleUnderTest& module : kModules) {
    SCOPED_TRACE(module.name);
    Rig rig(module);
    // One cycle before the baseline takes in whatever is opened once per process. The same rig
    // then serves all the cycles, so a single descriptor lost per cycle would show as a thousand
    // extra.
    rig.Load();
    rig.Frames(2);
    rig.Unload();
    const size_t descriptors = OpenFileDescriptors();
    for (int cycle = 0; cycle < 1000; ++cycle) {
      rig.Load();
      rig.Frames(2);
      rig.Unload();
    }
    EXPECT_TRUE(rig.sim.Leaks().empty()) << rig.sim.Leaks().size() << " left registered, first: "
                                         << rig.sim.Leaks().front().What();
    EXPECT_EQ(OpenFileDescriptors(), descriptors);
    EXPECT_EQ(rig.sim.Host().KeyHandlerCount(), 0u);
    EXPECT_EQ(rig.sim.Host().EventHookCount(), 0u);
    EXPECT_EQ(rig.sim.Os()->LiveTimers(), 0u);
    EXPECT_EQ(rig.FilesTouched(), std::vector<std::string>{});
  }
}

}  // namespace
