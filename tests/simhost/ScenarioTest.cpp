#include <gtest/gtest.h>

#include "simhost/Scenario.h"

namespace {

TEST(Scenario, ReadsStatementsWithQuotedNamesAndOrdersTheTimeline) {
  const std::string text =
      "# demo\n"
      "aircraft 55 37 60 200\r\n"
      "wind 90 20\n"
      "flight \"Demo start\"\n"
      "template flights/a.flt\n"
      "duration 30\n"
      "trace \"NAS1 LBU Controller\" kilometer\n"
      "trace display tcas ToolTip\n"
      "traffic-user-place 2\n"
      "registration-kept last\n"
      "at 10 save \"Saved one\"\n"
      "at 12 save two replace\n"
      "at 5 set \"KS8 Coord Button\" 1   # held\n"
      "at 5 set \"DISS Wspeed\" 3.5 meters per second\n"
      "at 20 pause\n";
  simhost::Scenario s;
  std::string error;
  ASSERT_TRUE(simhost::ParseScenario(text, "/base", &s, &error)) << error;
  EXPECT_TRUE(s.flightModel);
  EXPECT_EQ(s.aircraft.trueHeadingDeg, 60.0);
  EXPECT_EQ(s.aircraft.windFromDeg, 90.0);
  EXPECT_EQ(s.flight, "Demo start");
  EXPECT_EQ(s.templatePath, "/base/flights/a.flt");
  EXPECT_EQ(s.durationSec, 30.0);
  ASSERT_EQ(s.traced.size(), 1u);
  EXPECT_EQ(s.traced[0].units, "kilometer");
  ASSERT_EQ(s.tracedProperties.size(), 1u);
  EXPECT_EQ(s.tracedProperties[0].display, "tcas");
  EXPECT_EQ(s.tracedProperties[0].property, "ToolTip");
  EXPECT_EQ(s.tracedProperties[0].line, 8);
  EXPECT_EQ(s.trafficUserPlace, 2);
  EXPECT_TRUE(s.registrationKeepsLast);
  ASSERT_EQ(s.actions.size(), 5u);
  EXPECT_EQ(s.actions[0].name, "KS8 Coord Button");
  EXPECT_EQ(s.actions[0].units, "number");
  EXPECT_EQ(s.actions[1].units, "meters per second");  // same time: file order kept
  EXPECT_EQ(s.actions[2].kind, simhost::ScenarioAction::Kind::Save);
  EXPECT_FALSE(s.actions[2].ownSaveMode);  // the scenario's save-mode
  EXPECT_TRUE(s.actions[3].ownSaveMode);
  EXPECT_EQ(s.actions[3].saveMode, simhost::SaveMode::kReplace);
  EXPECT_EQ(s.actions[4].kind, simhost::ScenarioAction::Kind::Pause);
}

TEST(Scenario, ABadLineIsNamedAndNothingIsTaken) {
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {"duration 10\naircraft 55 37\n", "line 2: aircraft LAT LON HEADING TAS"},
      {"at -1 pause\n", "line 1: at SECONDS ..."},
      {"at 1 set \"unclosed 1\n", "line 1: unclosed quote"},
      {"at 1 save ../escape\n", "line 1: a flight name is a file name, without folders"},
      {"flight \"a\\b\"\n", "line 1: a flight name is a file name, without folders"},
      {"at 1 set X nan\n", "line 1: at SECONDS set NAME VALUE [UNITS] | save NAME | pause | resume"},
      {"fly away\n", "line 1: unknown statement 'fly'"},
      {"at 1 save a sideways\n", "line 1: at SECONDS save NAME [in-place | replace | in-place-stale]"},
      {"trace display tcas\n", "line 1: trace display NAME PROPERTY"},
      {"traffic-user-place 1.5\n", "line 1: traffic-user-place first | last | N"},
      {"traffic-user-place -1\n", "line 1: traffic-user-place first | last | N"},
      {"registration-kept newest\n", "line 1: registration-kept first | last"},
  };
  for (const auto& row : rows) {
    simhost::Scenario s;
    s.durationSec = 99.0;
    std::string error;
    EXPECT_FALSE(simhost::ParseScenario(row.text, "/", &s, &error)) << row.text;
    EXPECT_EQ(error, row.error) << row.text;
    EXPECT_EQ(s.durationSec, 99.0) << row.text;
  }
}

}  // namespace
