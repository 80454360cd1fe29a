// The module frame over simhost's host tables: a system that throws is
// reported and the others carry on, and the module's log says what a
// maintainer needs to know, once per event and never per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ImportTable.h"
#include "host/OsTable.h"
#include "platform/OsBinding.h"
#include "simhost/FlightFiles.h"
#include "simhost/PanelHost.h"
#include "simhost/SimOs.h"
#include "simhost/Units.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/CLogicBase.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/ModuleEntry.h"
#include "zentasys/frame/ProfileFile.h"

namespace {

constexpr double kFrameSec = 1.0 / 30.0;
constexpr int32_t kSaveWatchEvent = 36;
const char kSimulatorKey[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";

// zentasys linked into this program, its ImportTable filled from simhost's
// panel host and operating-system table, driven frame by frame as the
// simulator's panel loop drives it.
class HostedModule {
 public:
  HostedModule() {
    std::filesystem::create_directories(m_folder.Path("Flights"));
    os.SetRegistryString(kSimulatorKey, "EXE Path", Root());
  }
  ~HostedModule() {
    Unload();
    platform::BindOsTable(nullptr);  // the table dies with `os`
  }

  std::string Root() const { return m_folder.HostPath("sim"); }  // the simulator folder, host form
  std::string Flights() const { return m_folder.Path("Flights"); }
  std::string HostFlights() const { return m_folder.HostPath("Flights"); }
  std::string Local(const std::string& name) const { return m_folder.Path(name); }

  void Load(const std::string& flight) {
    simhost::SelectFlight(host, Flights(), flight);
    const host::OsTable* osTable = os.TableFor(Root() + "\\Modules\\zentasys.so");
    for (host::ImportEntry* e = ImportTable; e->moduleId != 0; ++e) {
      e->table = e->moduleId == host::kOsTableModuleId ? const_cast<host::OsTable*>(osTable) : host.Table(e->moduleId);
    }
    ModuleInit();
    m_loaded = true;
  }
  void Unload() {
    if (!m_loaded) return;
    ModuleDeinit();
    for (host::ImportEntry* e = ImportTable; e->moduleId != 0; ++e) e->table = nullptr;
    m_loaded = false;
  }
  // One host frame; `dtSec` 0 is a frame in which the simulation time stands still.
  void Frame(double dtSec = kFrameSec) {
    m_elapsedSec += dtSec;
    host.SetToken(host::ELAPSED_SECONDS, m_elapsedSec);
    host.BeginFrame(++m_frame, m_elapsedSec);
    os.AdvanceTo(static_cast<uint64_t>(m_elapsedSec * 1000.0));
    host.RaiseEvent(kSaveWatchEvent);
    LogicGaugeCallback(nullptr, host::kServicePreUpdate, 0);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  void SetNumber(const char* name, double value) {
    host.NamedVars().SetByName(name, value, simhost::UnitsId("number"));
  }
  // The key's value in the flight's "Ralvi Zenta" section, or "(missing)".
  std::string SavedValue(const std::string& flightFile, const char* key) {
    CProfileFile flight((HostFlights() + "\\" + flightFile).c_str());
    return ReadProfileString(&flight, "Ralvi Zenta", key, "(missing)");
  }

  // zentasys's log lines, oldest first.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (const auto& record : os.ModuleLog()) {
      EXPECT_EQ(record.module, "zentasys");
      lines.push_back(record.line);
    }
    return lines;
  }
  size_t LinesContaining(const std::string& text) const {
    const std::vector<std::string> lines = Log();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  TempFolder m_folder;  // first: the host's objects below may point into it
  simhost::PanelHost host;
  simhost::SimOs os;

 private:
  bool m_loaded = false;
  uint64_t m_frame = 0;
  double m_elapsedSec = 0.0;
};

// Enrolled before the module's own systems, so it comes first in every
// broadcast: if a failure stopped a broadcast, no other system would act.
class FailingSystem : public CLogicBase {
 public:
  FailingSystem() : CLogicBase("FailingSystem") {}
  void Start() override {}
  void Update() override {
    ++updates;
    throw std::runtime_error("nose gear jammed");
  }
  void LoadState(CProfileFile*) override {}
  void SaveState(CProfileFile*) override { throw 7; }

  int updates = 0;
};

TEST(GuardedBroadcastTest, ASystemThatThrowsIsReportedAndTheOthersStillRunAndSaveTheFlight) {
  HostedModule module;
  FailingSystem failing;
  module.Load("start");
  module.SetNumber("DragChute", 0.75);
  module.SetNumber("AP_BankH", 12.5);
  module.Frames(30);
  EXPECT_EQ(failing.updates, 31);  // the frame run by init, then thirty
  EXPECT_EQ(module.host.DragChute(), 0.75) << "the chute system did not run after the failing one";
  // Thirty-one failures, one line: a broken system does not fill the log.
  EXPECT_EQ(module.LinesContaining("FailingSystem failed in Update (nose gear jammed)"), 1u);

  ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), "Saved", ""));
  module.Frame();
  EXPECT_EQ(module.SavedValue("Saved.flt", "AP_BankH"), "12.500000");
  EXPECT_EQ(module.LinesContaining("FailingSystem failed in SaveState (an exception of unknown type)"), 1u);
  EXPECT_EQ(module.LinesContaining("(the simulator saved this flight)"), 1u);

  // The exit save runs from CGlobal's destructor; a throw there used to end
  // the host process. Now it is one more line and the save still lands.
  ASSERT_TRUE(simhost::SaveExitFlight(module.host, ""));
  module.Unload();
  EXPECT_EQ(module.LinesContaining("FailingSystem failed in SaveState"), 2u);
  EXPECT_EQ(module.SavedValue("previous flight.flt", "AP_BankH"), "12.500000");
}

TEST(ModuleLogTest, SaysWhereThingsAreAndWhatWasSavedOrRefusedButNothingPerFrame) {
  HostedModule module;
  ASSERT_TRUE(module.os.SetLogFile(module.Local("modules.log")));
  module.Load("start");
  const std::string root = module.Root();
  const std::string flights = module.HostFlights();
  const std::vector<std::string> start = module.Log();
  for (const std::string& expected : {
           "simulator folder " + root + "\\ (the registry's \"EXE Path\")",
           "sound folder " + root + "\\Ralvi\\Zenta\\Sound\\",
           "no configuration file at " + root + "\\Ralvi\\Zenta\\Config\\config.ini; built-in defaults used",
           "watching " + flights + "\\ for saved flights",
           "restoring the systems from " + flights + "\\start.flt (no such file: every value stays as it is)",
       }) {
    EXPECT_NE(std::find(start.begin(), start.end(), expected), start.end()) << expected;
  }

  // Steady frames, running and with the time standing still, say nothing.
  module.Frames(90);
  for (int i = 0; i < 10; ++i) module.Frame(0.0);
  EXPECT_EQ(module.Log().size(), start.size());

  ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), "Saved", ""));
  module.Frame();
  ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), "UI Generated Flight", ""));
  module.Frames(60);
  // A flight whose "file" is a folder is no flight to write into.
  std::filesystem::create_directory(module.Local("Flights/Blocked.flt"));
  simhost::SelectFlight(module.host, module.Flights(), "Blocked");
  module.Frames(2);
  const std::vector<std::string> afterSaves = module.Log();
  ASSERT_EQ(afterSaves.size(), start.size() + 3);
  EXPECT_EQ(afterSaves[start.size()],
            "the systems' state saved into " + flights + "\\Saved.flt (the simulator saved this flight)");
  EXPECT_EQ(afterSaves[start.size() + 1],
            "save refused: " + flights + "\\UI Generated Flight.flt is the flight the user interface generated");
  EXPECT_EQ(afterSaves[start.size() + 2],
            "flight folder changed; nothing saved into " + flights + "\\Blocked.flt: no readable flight file there");

  ASSERT_TRUE(simhost::SaveExitFlight(module.host, ""));
  module.Unload();
  const std::vector<std::string> all = module.Log();
  EXPECT_EQ(all.back(), "the systems' state saved into " + flights + "\\previous flight.flt (exit save)");

  // simhost's file holds the same lines, each with the module's name.
  std::ifstream file(module.Local("modules.log"), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string expected;
  for (const std::string& line : all) expected += "zentasys: " + line + "\n";
  EXPECT_EQ(text.str(), expected);
}

TEST(ModuleLogTest, AConfigurationFileThatIsThereIsReportedAsRead) {
  HostedModule module;
  const std::string config = module.Local("sim/Ralvi/Zenta/Config/config.ini");
  std::filesystem::create_directories(std::filesystem::path(config).parent_path());
  std::ofstream(config) << "[Autopilot]\nBankLimit=25\n";
  module.Load("start");
  EXPECT_EQ(module.LinesContaining("configuration read from " + module.Root() + "\\Ralvi\\Zenta\\Config\\config.ini"),
            1u);
  EXPECT_EQ(module.LinesContaining("no configuration file"), 0u);
}

}  // namespace
