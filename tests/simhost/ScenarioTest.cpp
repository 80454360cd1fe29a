/*
 * Feeds scenario text straight to ParseScenario and compares what comes back, without running a
 * simulation. Accepted text is checked through the Scenario's fields: settings and traces in
 * fields of their own, and the timed "at" statements in one actions list ordered by time. Refused
 * text sits in tables that pair the input with the whole expected message, so a changed usage line
 * or a different order of suggestions fails here too. Each parse gets a Scenario and an error
 * string of its own, so no row depends on an earlier one.
 */
#include <gtest/gtest.h>

#include "simhost/Scenario.h"

namespace {

TEST(Scenario, ReadsStatementsWithQuotedNamesAndOrdersTheTimeline) {
  // The timed statements are out of order on purpose, at 10, 12, 5, 5 and 20 s, so that the index
  // checks below prove the sorting. The aircraft line ends in CRLF and the others in LF, and both
  // must parse alike.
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
  // The base folder "/base" is what the template's relative path is resolved against:
  // "flights/a.flt" becomes "/base/flights/a.flt".
  ASSERT_TRUE(simhost::ParseScenario(text, "/base", &s, &error)) << error;
  EXPECT_TRUE(s.flightModel);
  EXPECT_EQ(s.aircraft.trueHeadingDeg, 60.0);
  EXPECT_EQ(s.aircraft.windFromDeg, 90.0);
  EXPECT_EQ(s.flight, "Demo start");
  EXPECT_EQ(s.templatePath, "/base/flights/a.flt");
  EXPECT_EQ(s.durationSec, 30.0);
  // An assertion, not an expectation: the next line indexes the list, so the test has to stop here
  // if it is empty. "trace NAME" and "trace display" fill separate lists, so each holds one entry.
  ASSERT_EQ(s.traced.size(), 1u);
  EXPECT_EQ(s.traced[0].units, "kilometer");
  ASSERT_EQ(s.tracedProperties.size(), 1u);
  EXPECT_EQ(s.tracedProperties[0].display, "tcas");
  EXPECT_EQ(s.tracedProperties[0].property, "ToolTip");
  EXPECT_EQ(s.tracedProperties[0].line, 8);
  EXPECT_EQ(s.trafficUserPlace, 2);
  EXPECT_TRUE(s.registrationKeepsLast);
  // Only the five "at" statements become actions; the settings and traces do not.
  ASSERT_EQ(s.actions.size(), 5u);
  // Written after the saves at 10 and 12 s, yet first in the list, since its time is 5 s.
  EXPECT_EQ(s.actions[0].name, "KS8 Coord Button");
  // No units were given, so they default to "number"; the "# held" after the value is dropped and
  // not read as units.
  EXPECT_EQ(s.actions[0].units, "number");
  EXPECT_EQ(s.actions[1].units, "meters per second");  // same time: file order kept
  EXPECT_EQ(s.actions[2].kind, simhost::ScenarioAction::Kind::Save);
  EXPECT_FALSE(s.actions[2].ownSaveMode);  // the scenario's save-mode
  // "replace" on the statement itself sets the flag, and the mode then comes from the action.
  EXPECT_TRUE(s.actions[3].ownSaveMode);
  EXPECT_EQ(s.actions[3].saveMode, simhost::SaveMode::kReplace);
  EXPECT_EQ(s.actions[4].kind, simhost::ScenarioAction::Kind::Pause);
}

// A failed parse must leave the caller's Scenario as it was, even when the lines before the bad
// one were good.
TEST(Scenario, ABadLineIsNamedAndNothingIsTaken) {
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {"duration 10\naircraft 55 37\n", "line 2: aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS"},
      {"at -1 pause\n", "line 1: at -1: a time is 0 or later"},
      {"at 1 set \"unclosed 1\n", "line 1: unclosed quote"},
      {"at 1 save ../escape\n", "line 1: a flight name is a file name, without folders"},
      {"flight \"a\\b\"\n", "line 1: a flight name is a file name, without folders"},
      {"fly away\n", "line 1: unknown statement 'fly'"},
      {"at 1 save a sideways\n",
       "line 1: at SECONDS save NAME [in-place | replace | in-place-stale]; a name with blanks goes in double quotes: "
       "\"a sideways\""},
      {"trace display tcas\n", "line 1: trace display NAME PROPERTY"},
      {"traffic-user-place 1.5\n", "line 1: traffic-user-place first | last | N"},
      {"traffic-user-place -1\n", "line 1: traffic-user-place first | last | N"},
      {"registration-kept newest\n", "line 1: registration-kept first | last"},
  };
  for (const auto& row : rows) {
    simhost::Scenario s;
    // A marker that no row's text sets. The first row has a valid "duration 10" before its bad
    // second line: a parser that wrote into the caller's Scenario as it went would leave 10 here
    // instead of 99.
    s.durationSec = 99.0;
    std::string error;
    // An expectation lets the remaining rows run after one fails; the row's text in the message
    // tells which one it was.
    EXPECT_FALSE(simhost::ParseScenario(row.text, "/", &s, &error)) << row.text;
    EXPECT_EQ(error, row.error) << row.text;
    EXPECT_EQ(s.durationSec, 99.0) << row.text;
  }
}

// Each mistake an author makes is refused as the file is read, on its line,
// with the nearest right word where there is one.
TEST(Scenario, MistakesAreNamedWithTheirLineAndTheNearestRightWord) {
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      // Units the host does not know.
      {"duration 5\nat 1 set \"AP Alt hold\" 3000 metres\n",
       "line 2: unknown units 'metres'; nearest: \"meters\" (at SECONDS set NAME VALUE [UNITS])"},
      {"trace \"NAS1 S coordinate\" kilometre\n",
       "line 1: unknown units 'kilometre'; nearest: \"kilometer\" (trace NAME [UNITS])"},
      {"trace bat sw1\n",
       "line 1: unknown units 'sw1'; a name with blanks goes in double quotes: \"bat sw1\" (trace NAME [UNITS])"},
      // Coordinates and angles out of range, and numbers no double holds.
      {"aircraft 95 37 60 200\n",
       "line 1: latitude 95 is outside -90..90 (aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS)"},
      {"aircraft 1e300 37 60 200\n",
       "line 1: latitude 1e+300 is outside -90..90 (aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS)"},
      {"aircraft 55 200 60 200\n",
       "line 1: longitude 200 is outside -180..180 (aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS)"},
      {"aircraft 55 37 400 200\n",
       "line 1: true heading 400 is outside 0..360 (aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS)"},
      {"attitude 0 270\n", "line 1: bank 270 is outside -180..180 (attitude PITCH_DEG BANK_DEG)"},
      {"at 1 set X nan\n", "line 1: 'nan' is not a number (at SECONDS set NAME VALUE [UNITS])"},
      {"aircraft 55 37 60 1e999\n",
       "line 1: '1e999' is beyond the range of a number (overflows) (aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG "
       "TAS_MPS)"},
      {"duration 1e300\n", "line 1: duration 1e+300 is outside 0..1e+07 (duration SECONDS)"},
      // A decimal comma, as a Russian keyboard writes it.
      {"altitude 2800,5\n", "line 1: '2800,5': decimals take a point here (2800.5) (altitude METRES)"},
      // Two displays of one name would write each other's frames.
      {"display tcas TrafficMap tcas 64 64\ndisplay tcas TrafficMap radar 64 64\n",
       "line 2: a second display named \"tcas\" (the first is on line 1): each display needs a name of its own"},
      // Names with blanks, unquoted.
      {"at 1 set bat sw1 1\n",
       "line 1: at SECONDS set NAME VALUE [UNITS]; a name with blanks goes in double quotes: \"bat sw1\""},
      {"flight Demo start\n", "line 1: flight NAME; a name with blanks goes in double quotes: \"Demo start\""},
      // Unknown verbs, with the nearest known one.
      {"aircarft 55 37 60 200\n", "line 1: unknown statement 'aircarft'; nearest: \"aircraft\""},
      {"at 1 kee KEY_GEAR_TOGGLE\n",
       "line 1: unknown timed statement 'kee'; nearest: \"key\", \"set\" (at SECONDS set | save | pause | "
       "resume | sound | token | view | display | key | aircraft-var | sim-rate | window ...)"},
      // Key events, aircraft variables, simulation rates and windows the host does not have.
      {"at 1 key KEY_GEAR_TOGLE\n", "line 1: no key event named 'KEY_GEAR_TOGLE'; nearest: \"KEY_GEAR_TOGGLE\", \"KEY_GEAR_DOWN\""},
      {"at 1 key KEY_GEAR_TOGGLE 1.5\n",
       "line 1: a key event's value is a whole number from -2147483648 to 4294967295 (at SECONDS key NAME [VALUE])"},
      {"at 1 aircraft-var XML_AIRSPEED_TRU 1\n",
       "line 1: no aircraft variable named 'XML_AIRSPEED_TRU'; nearest: \"XML_AIRSPEED_TRUE\", \"XML_AIRSPEED_MACH\""},
      {"at 1 sim-rate 3\n", "line 1: at SECONDS sim-rate 1 | 2 | 4 | 8 | 16"},
      {"at 1 window shut\n", "line 1: at SECONDS window close | open [post-install]"},
      // What the host writes every frame: the statement that sets it instead.
      {"aircraft 55 37 60 200\naltitude 3000\nat 1 token PLANE_ALTITUDE 5000\n",
       "line 3: 'at 1 token PLANE_ALTITUDE 5000': the flight model (the aircraft of line 1) writes PLANE_ALTITUDE "
       "every frame; set it with altitude METRES"},
      {"at 1 aircraft-var XML_AIRSPEED_TRUE 100\naircraft 55 37 60 200\n",
       "line 1: 'at 1 aircraft-var XML_AIRSPEED_TRUE 100': the flight model (the aircraft of line 2) writes "
       "XML_AIRSPEED_TRUE every frame; set it with aircraft (its TAS_MPS)"},
      {"at 2 token ELAPSED_SECONDS 100\n",
       "line 1: 'at 2 token ELAPSED_SECONDS 100': the host's clock writes ELAPSED_SECONDS every frame; set it with "
       "duration, pause, resume or sim-rate"},
  };
  for (const auto& row : rows) {
    simhost::Scenario s;
    std::string error;
    EXPECT_FALSE(simhost::ParseScenario(row.text, "/", &s, &error)) << row.text;
    EXPECT_EQ(error, row.error) << row.text;
  }
}

// Also the counterpart of the refusals above: PLANE_ALTITUDE and XML_AIRSPEED_TRUE may be set here
// because no aircraft statement brings in a flight model.
TEST(Scenario, ReadsKeyEventsAircraftVariablesRatesAndWindows) {
  const std::string text =
      "at 5 key KEY_GEAR_TOGGLE\n"
      "at 6 key KEY_AILERON_SET -16383\n"
      "at 0 aircraft-var XML_AIRSPEED_TRUE 250 knots\n"  // no flight model: the scenario's to set
      "at 7 sim-rate 4\n"
      "at 8 window close\n"
      "at 9 window open post-install\n"
      "at 0 token PLANE_ALTITUDE 3000\n";  // no flight model: nothing else writes it
  simhost::Scenario s;
  std::string error;
  ASSERT_TRUE(simhost::ParseScenario(text, "/", &s, &error)) << error;
  ASSERT_EQ(s.actions.size(), 7u);
  using Kind = simhost::ScenarioAction::Kind;
  // Both statements at 0 s move to the front and keep their file order, the aircraft variable
  // before the token; the rest follow from 5 to 9 s.
  EXPECT_EQ(s.actions[0].kind, Kind::AircraftVar);
  // An aircraft variable's id is carried in tokenId; the kind tells which table it belongs to.
  EXPECT_EQ(s.actions[0].tokenId, 24);
  EXPECT_EQ(s.actions[0].units, "knots");
  EXPECT_TRUE(simhost::StartingState(s.actions[0]));
  EXPECT_TRUE(simhost::StartingState(s.actions[1]));  // the token at 0
  EXPECT_EQ(s.actions[2].kind, Kind::Key);
  EXPECT_EQ(s.actions[2].eventId, 0x10000u + 34u);  // KEY_GEAR_TOGGLE, the host's event 34
  // A key event without a value is sent with 0.
  EXPECT_EQ(s.actions[2].keyValue, 0u);
  // The value is kept as unsigned 32 bits, so a negative one wraps: 4294967296 - 16383 =
  // 4294950913, which is 0xFFFFC001.
  EXPECT_EQ(s.actions[3].keyValue, 0xFFFFC001u);  // -16383 as the host passes it
  EXPECT_EQ(s.actions[4].kind, Kind::SimRate);
  EXPECT_EQ(s.actions[4].value, 4.0);
  // For a window statement the value is the state asked for, 0 for close and 1 for open, with
  // post-install kept apart in its own flag.
  EXPECT_EQ(s.actions[5].value, 0.0);
  EXPECT_FALSE(s.actions[5].postInstall);
  EXPECT_EQ(s.actions[6].value, 1.0);
  EXPECT_TRUE(s.actions[6].postInstall);
  // At 9 s it belongs to the running timeline, not to the state the run starts from.
  EXPECT_FALSE(simhost::StartingState(s.actions[6]));
}

}  // namespace
