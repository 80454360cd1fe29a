// The exit save ("previous flight") against the sequences a user brings to
// it: the module adds its state at unload only when the simulator wrote the
// file after the module last wrote or recorded it, so a flight the user saved
// over under that name keeps the state of the moment of the save.
#include <gtest/gtest.h>

#include <functional>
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

TEST(ExitSaveTest, TheExitSaveHoldsTheStateOfTheMomentTheSimulatorLastWroteIt) {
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

}  // namespace
