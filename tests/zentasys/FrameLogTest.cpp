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

#include "simhost/FlightFiles.h"
#include "simhost/PanelHost.h"
#include "simhost/SimOs.h"
#include "simhost/Units.h"
#include "tests/zentasys/HostedZentasys.h"
#include "zentasys/frame/CLogicBase.h"
#include "zentasys/frame/ProfileFile.h"

namespace {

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
  HostedZentasys module;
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
  HostedZentasys module;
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
  ASSERT_FALSE(all.empty());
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
  HostedZentasys module;
  const std::string config = module.Local("sim/Ralvi/Zenta/Config/config.ini");
  std::filesystem::create_directories(std::filesystem::path(config).parent_path());
  std::ofstream(config) << "[Autopilot]\nBankLimit=25\n";
  module.Load("start");
  EXPECT_EQ(module.LinesContaining("configuration read from " + module.Root() + "\\Ralvi\\Zenta\\Config\\config.ini"),
            1u);
  EXPECT_EQ(module.LinesContaining("no configuration file"), 0u);
}

// A save or restore that fails is an error line ("error: "), which simhost's
// --strict counts.
TEST(ModuleLogTest, AFlightThatCannotBeReadIsAnErrorLine) {
  HostedZentasys module;
  std::filesystem::create_directory(module.Local("Flights/Folder.flt"));
  module.Load("Folder");
  EXPECT_EQ(module.LinesContaining("error: " + module.HostFlights() +
                                   "\\Folder.flt: nothing restored: the flight cannot be read"),
            1u);
}

// The module's own write signals the flight folder too; the record of that
// write makes the next polls silent instead of a second line saying nothing
// was saved.
TEST(ModuleLogTest, OneSaveIsOneLine) {
  HostedZentasys module;
  module.Load("start");
  module.Frames(3);
  const size_t before = module.Log().size();
  ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), "Saved", ""));
  module.Frames(5);
  const std::vector<std::string> log = module.Log();
  ASSERT_EQ(log.size(), before + 1) << (log.empty() ? "(no line)" : log.back());
  EXPECT_EQ(log.back(), "the systems' state saved into " + module.HostFlights() +
                            "\\Saved.flt (the simulator saved this flight)");
}

// A flight that becomes current in the same poll as a change in its folder is
// saved into only when its own file was written since the previous poll.
TEST(SaveWatcherTest, ANewlyCurrentFlightIsSavedIntoOnlyWhenItsOwnFileWasWritten) {
  const std::string kSimulatorFlight = "[Main]\r\nTitle=Simulator's\r\n";
  struct Case {
    const char* what;
    void (*act)(HostedZentasys& module);
    const char* savedInto;  // the flight that must get the panel's state; "" none
  };
  const Case cases[] = {
      {"B selected while its weather file is written in the same frame",
       [](HostedZentasys& m) {
         simhost::SelectFlight(m.host, m.Flights(), "B");
         std::ofstream(m.Local("Flights/B.WX")) << "weather";
       },
       ""},
      {"saved under a new name", [](HostedZentasys& m) { simhost::SaveFlight(m.host, m.Flights(), "C", ""); }, "C"},
      {"saved as B, over the existing flight",
       [](HostedZentasys& m) { simhost::SaveFlight(m.host, m.Flights(), "B", ""); }, "B"},
      {"saved as B by replacing the file",
       [](HostedZentasys& m) { simhost::SaveFlight(m.host, m.Flights(), "B", "", simhost::SaveMode::kReplace); },
       "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostedZentasys module;
    std::ofstream(module.Local("Flights/A.flt"), std::ios::binary) << kSimulatorFlight;
    std::ofstream(module.Local("Flights/B.flt"), std::ios::binary) << kSimulatorFlight;
    module.Load("A");
    module.SetNumber("AP_BankH", 7.0);
    module.Frames(3);
    c.act(module);
    module.Frames(3);
    for (const char* flight : {"A", "B", "C"}) {
      const bool expected = std::string(c.savedInto) == flight;
      EXPECT_EQ(module.SavedValue(std::string(flight) + ".flt", "AP_BankH"), expected ? "7.000000" : "(missing)")
          << flight;
    }
  }
}

}  // namespace
