// The exit save ("previous flight") against the sequences a user brings to
// it: the module adds its state at unload only when the simulator wrote the
// file after the module last wrote or recorded it, so a flight the user saved
// over under that name keeps the state of the moment of the save.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "simhost/FlightFiles.h"
#include "tests/zentasys/HostedZentasys.h"

namespace {

const char kExit[] = "previous flight";
const char kExitFile[] = "previous flight.flt";

struct Sequence {
  const char* what;
  const char* loaded;        // the flight current at start
  bool exitSaveAtStart;      // an exit save left from an earlier session
  int savesOverExit;         // saves by the user under the exit save's name (AP_BankH 5, 6, ...)
  bool simulatorExitSave;    // the simulator writes its own exit save before the module unloads
  const char* expected;      // AP_BankH in the exit save afterwards
};

TEST(SavedFlightTest, TheExitSaveHoldsTheStateOfTheMomentTheSimulatorLastWroteIt) {
  const Sequence sequences[] = {
      {"resumed previous flight saved over under its name, then an aircraft change", kExit, true, 1, false,
       "5.000000"},
      {"saved over twice, then an aircraft change", kExit, true, 2, false, "6.000000"},
      {"another flight saved under the exit save's name, then an aircraft change", "A", false, 1, false,
       "5.000000"},
      {"the same over an earlier session's exit save", "A", true, 1, false, "5.000000"},
      {"saved over, then the simulator's own exit save", kExit, true, 1, true, "9.000000"},
      {"no save at all, then the simulator's own exit save", "A", true, 0, true, "9.000000"},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    HostedZentasys module;
    ASSERT_TRUE(simhost::WriteStartFlight(module.Flights(), "A", "", nullptr));
    if (s.exitSaveAtStart) {
      ASSERT_TRUE(simhost::WriteStartFlight(module.Flights(), kExit, "", nullptr));
    }
    module.Load(s.loaded);
    module.Frames(3);
    for (int i = 0; i < s.savesOverExit; ++i) {
      module.SetNumber("AP_BankH", 5.0 + i);
      module.Frames(2);
      ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), kExit, ""));
      module.Frames(3);
      EXPECT_EQ(module.SavedValue(kExitFile, "AP_BankH"), std::to_string(5 + i) + ".000000");
    }
    module.SetNumber("AP_BankH", 9.0);
    module.Frames(3);
    if (s.simulatorExitSave) {
      ASSERT_TRUE(simhost::SaveExitFlight(module.host, ""));
    }
    module.Unload();
    EXPECT_EQ(module.SavedValue(kExitFile, "AP_BankH"), s.expected);
    if (!s.simulatorExitSave) {
      EXPECT_EQ(module.LinesContaining("exit save not written into " + module.HostFlights() + "\\" + kExitFile +
                                       ": unchanged since the module last saw it"),
                1u);
    }
  }
}

// A value that is not finite cannot be read back: its key keeps what the
// flight had, or stays absent, the log names it once per save, and a restore
// of the flight finds every key a number.
TEST(SavedFlightTest, AValueThatIsNotFiniteLeavesItsKeyAsTheFlightHadIt) {
  struct Value {
    const char* name;
    double value;
    const char* text;  // as the log names it
  };
  const Value values[] = {
      {"AP_BankH", HUGE_VAL, "inf"}, {"SP_1", -HUGE_VAL, "-inf"}, {"Light Bright", std::nan(""), "nan"}};
  HostedZentasys module;
  std::ofstream(module.Local("Flights/A.flt"), std::ios::binary)
      << "[Main]\r\nTitle=A\r\n\r\n[Ralvi Zenta]\r\nAP_BankH=3.000000\r\nSP_1=2.000000\r\n";
  module.Load("A");
  module.Frames(3);
  for (const Value& v : values) module.SetNumber(v.name, v.value);
  module.Frames(3);
  // Saved keeping the module's section, as a simulator keeping what it does not know.
  ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), "A", module.Local("Flights/A.flt"),
                                  simhost::SaveMode::kInPlaceStale));
  module.Frames(3);
  EXPECT_EQ(module.SavedValue("A.flt", "AP_BankH"), "3.000000");
  EXPECT_EQ(module.SavedValue("A.flt", "SP_1"), "2.000000");
  EXPECT_EQ(module.SavedValue("A.flt", "Light Bright"), "(missing)");
  EXPECT_EQ(module.SavedValue("A.flt", "AP_PitcH"), "0.000000");  // the finite ones are written
  // Saved without it: the keys stay absent.
  ASSERT_TRUE(simhost::SaveFlight(module.host, module.Flights(), "B", ""));
  module.Frames(3);
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(module.SavedValue("B.flt", v.name), "(missing)");
    for (const char* flight : {"A.flt", "B.flt"}) {
      EXPECT_EQ(module.LinesContaining(std::string(v.name) + " not saved into " + module.HostFlights() + "\\" +
                                       flight + ": its value is " + v.text + ","),
                1u)
          << flight;
    }
  }
  std::ifstream saved(module.Local("Flights/B.flt"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  module.Unload();

  HostedZentasys next;
  std::ofstream(next.Local("Flights/B.flt"), std::ios::binary) << text;
  next.Load("B");
  next.Frames(1);
  EXPECT_EQ(next.LinesContaining("are not numbers"), 0u);
  EXPECT_EQ(next.LinesContaining("saved keys missing"), 1u);
}

// A flight that becomes current in a folder the module was not watching: the
// file system's clock tells a save there from a load, and where it cannot
// (a last write within the resolution of write times of the previous poll) nothing is written.
TEST(SavedFlightTest, AFlightSavedIntoAnotherFolderIsSavedIntoWhenItsLastWriteProvesIt) {
  using std::chrono::milliseconds;
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    bool simulatorWrites;    // the simulator saves Mine there (else: it was there already)
    milliseconds lastWrite;  // Mine's last write, from the moment of the change
    bool wholeSecond;        // ... rounded up to a whole second, as a coarse volume keeps it
    bool saved;
    bool doubt;              // the log says it cannot tell
  };
  const Case cases[] = {
      // The save dialog was open for a while after the previous frame.
      {"saved there, 5 s after the previous poll", true, milliseconds(5000), false, true, false},
      {"saved there, 0.5 s after, a fine stamp", true, milliseconds(500), false, true, false},
      {"saved there, within 2 s after, a whole-second stamp", true, milliseconds(500), true, false, true},
      {"saved there, 3 s after, a whole-second stamp", true, milliseconds(3000), true, true, false},
      {"loaded from there, written an hour ago", false, milliseconds(-3600000), false, false, false},
      {"saved there in the moment after the previous poll", true, milliseconds(0), false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostedZentasys module;
    const std::string mine = module.Local("My flights");
    fs::create_directories(mine);
    ASSERT_TRUE(simhost::WriteStartFlight(module.Flights(), "A", "", nullptr));
    if (!c.simulatorWrites) {
      ASSERT_TRUE(simhost::WriteStartFlight(mine, "Mine", "", nullptr));
    }
    module.Load("A");
    module.SetNumber("AP_BankH", 4.0);
    module.Frames(3);
    if (c.simulatorWrites) {
      ASSERT_TRUE(simhost::SaveFlight(module.host, mine, "Mine", ""));
    } else {
      simhost::SelectFlight(module.host, mine, "Mine");
    }
    fs::file_time_type lastWrite = fs::file_time_type::clock::now() + c.lastWrite;
    if (c.wholeSecond) lastWrite = std::chrono::ceil<std::chrono::seconds>(lastWrite);
    fs::last_write_time(mine + "/Mine.flt", lastWrite);
    module.Frames(3);
    EXPECT_EQ(module.SavedValue("..\\My flights\\Mine.flt", "AP_BankH"), c.saved ? "4.000000" : "(missing)");
    EXPECT_EQ(module.LinesContaining("too close to tell a save from a load"), c.doubt ? 1u : 0u);
    // Whatever the first verdict, the next save there is seen.
    module.SetNumber("AP_BankH", 6.0);
    module.Frames(2);
    ASSERT_TRUE(simhost::SaveFlight(module.host, mine, "Mine", ""));
    module.Frames(3);
    EXPECT_EQ(module.SavedValue("..\\My flights\\Mine.flt", "AP_BankH"), "6.000000");
  }
}

}  // namespace
