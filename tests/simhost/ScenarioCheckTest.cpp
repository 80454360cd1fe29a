// The scenario checks, frame names and report helpers that need no module:
// nearest names, statements after the duration, the exit save's default,
// a statement at the very end, frame names in time order, heading
// unwrapping, CSV fields, the report's tools run side by side, and the
// examples of docs/scenarios.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "simhost/Gnuplot.h"
#include "simhost/Report.h"
#include "simhost/ReportPlots.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioCheck.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#include "support/TestLocations.h"

namespace fs = std::filesystem;

namespace {

simhost::Scenario Parsed(const std::string& text) {
  simhost::Scenario s;
  std::string error;
  EXPECT_TRUE(simhost::ParseScenario(text, "/", &s, &error)) << error << " in:\n" << text;
  return s;
}

TEST(ScenarioCheck, NamesTheNearestRegisteredNamesOnlyWhenFewEditsAway) {
  const std::vector<std::string> registered = {"bat sw1", "bat sw2", "AP_BankH", "Range", "KS8 Coord Button"};
  const struct {
    const char* name;
    std::vector<std::string> nearest;
  } rows[] = {
      {"bat sw 1", {"bat sw1", "bat sw2"}},  // one insertion, then one more edit
      {"rnage", {"Range"}},                  // case ignored; a swap is two edits
      {"ap_bankh", {"AP_BankH"}},
      {"Light Bright", {}},  // nothing near: no guess
  };
  for (const auto& row : rows) {
    EXPECT_EQ(simhost::NearestNames(row.name, registered), row.nearest) << row.name;
  }
}

TEST(ScenarioCheck, AStatementAfterTheScenariosOwnDurationIsAnErrorNamingItsLine) {
  const struct {
    const char* text;
    double commandLineSec;  // -1: none given
    size_t errors;
  } rows[] = {
      {"duration 1\nat 5 save Late\n", -1, 1},
      {"duration 1\nat 1 save AtTheEnd\n", -1, 0},  // at the duration: done as the run ends
      {"duration 1\nat 5 save Late\n", 20, 1},      // --seconds does not move the scenario's own duration
      {"at 15 save Later\n", 20, 0},                // no duration line: --seconds is the duration
      {"at 15 save Later\n", -1, 1},                // no duration line: 10 s
  };
  for (const auto& row : rows) {
    const std::vector<std::string> errors = simhost::CheckTimeline(Parsed(row.text), row.commandLineSec);
    EXPECT_EQ(errors.size(), row.errors) << row.text;
  }
  const std::vector<std::string> errors = simhost::CheckTimeline(Parsed("duration 1\n\nat 5 save Late # too late\n"), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "line 3: 'at 5 save Late' comes after the scenario's duration (1 s) and would never be done");
  EXPECT_EQ(simhost::StatementsAfter(Parsed("duration 9\nat 1 pause\nat 5 resume\nat 8 pause\n"), 4), 2u);
}

TEST(ScenarioCheck, ThereIsAnExitSaveByDefaultOnlyWhenTheRunStartsFromAFlight) {
  using simhost::ExitFlight;
  EXPECT_EQ(Parsed("duration 1\n").exitFlight, ExitFlight::kNone);
  EXPECT_EQ(Parsed("flight start\n").exitFlight, ExitFlight::kBeforeUnload);
  EXPECT_EQ(Parsed("exit-flight before-unload\n").exitFlight, ExitFlight::kBeforeUnload);  // asked for: kept
  EXPECT_EQ(Parsed("flight start\nexit-flight none\n").exitFlight, ExitFlight::kNone);
}

TEST(ScenarioRun, DoesAStatementTimedAtTheVeryEndBeforeTheRunEnds) {
  const fs::path root = fs::temp_directory_path() / "simhost-end-statement";
  fs::remove_all(root);
  fs::create_directories(root / "Flights");
  simhost::Scenario scenario = Parsed("duration 1\nat 1 save AtTheEnd\n");
  simhost::ScenarioRun run(scenario, (root / "Flights").string());
  simhost::Simulation sim(root.string());
  run.Prepare(sim);
  simhost::ScenarioResult result = run.Run(sim, 1.0 / 30.0);
  run.Finish(sim, &result);
  ASSERT_EQ(result.savedFlights.size(), 1u);
  EXPECT_TRUE(fs::exists(root / "Flights" / "AtTheEnd.flt"));
  EXPECT_TRUE(result.failures.empty());
  EXPECT_TRUE(result.exitFlight.empty());  // no flight to leave
  fs::remove_all(root);
}

TEST(FrameFileName, IsTheSimulatedTimeZeroPaddedSoThatNameOrderIsTimeOrder) {
  EXPECT_EQ(simhost::FrameFileName("tcas", 12.3, 900), "tcas-0012.30s.png");
  EXPECT_EQ(simhost::FrameFileName("tcas", 1.0 / 30.0, 900), "tcas-0000.03s.png");
  EXPECT_EQ(simhost::FrameFileName("radar", 12.3, 20000), "radar-00012.30s.png");  // a longer run: more digits
  std::vector<std::string> names;
  for (double t : {0.03, 9.5, 10.0, 99.97, 100.0, 1000.0, 9999.99}) names.push_back(simhost::FrameFileName("t", t, 9999));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(ReportPlots, UnwrapsHeadingsTheShortWayRound) {
  const struct {
    std::vector<double> in;
    std::vector<double> out;
  } rows[] = {
      {{350, 10, 30}, {350, 370, 390}},       // a right turn through north
      {{10, 350, 330}, {10, -10, -30}},       // a left turn through north
      {{0, 179, 358, 177}, {0, 179, 358, 537}},  // steps under half a turn go on
  };
  for (const auto& row : rows) EXPECT_EQ(simhost::Unwrapped(row.in), row.out);
}

#if !defined(_WIN32)
// The report's tools run side by side: the first one here waits (at most five
// seconds) for a file the second one makes, so it succeeds only when both run
// at once. Each run's outcome is its own, in start order.
TEST(Report, ToolsRunSideBySideEachWithItsOwnOutcome) {
  const fs::path flag = fs::temp_directory_path() / ("simhost-tools-" + std::to_string(getpid()));
  fs::remove(flag);
  simhost::ToolRuns runs;
  const std::string waitForFlag =
      "i=0; while [ ! -e '" + flag.string() + "' ]; do i=$((i+1)); [ $i -gt 500 ] && exit 1; sleep 0.01; done";
  const size_t waiter = runs.Start({"sh", "-c", waitForFlag});
  const size_t maker = runs.Start({"sh", "-c", "touch '" + flag.string() + "'"});
  const size_t failing = runs.Start({"sh", "-c", "exit 3"});
  const size_t missing = runs.Start({"zenta-no-such-tool"});
  const size_t unprepared = runs.Failed();
  EXPECT_TRUE(runs.Wait(waiter));
  EXPECT_TRUE(runs.Wait(maker));
  EXPECT_FALSE(runs.Wait(failing));
  EXPECT_FALSE(runs.Wait(missing));
  EXPECT_FALSE(runs.Wait(unprepared));
  EXPECT_TRUE(runs.Wait(waiter)) << "a second wait tells the same";
  fs::remove(flag);
}
#endif

TEST(Report, ReadsCsvFieldsWithCommasQuotesAndEmptyOnes) {
  const fs::path path = fs::temp_directory_path() / "simhost-report-test.csv";
  std::ofstream(path, std::ios::binary) << "time_s,section,wave,action,level_cb,variables\r\n"
                                           "1.5,\"Hum, low\",hum.wav,play,-300,\n"
                                           "2,\"Say \"\"hi\"\"\",a.wav,level,0,\"A=1;B=2\"\n";
  const auto rows = simhost::ReadCsv(path.string());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1.5", "Hum, low", "hum.wav", "play", "-300", ""}));
  EXPECT_EQ(rows[2][1], "Say \"hi\"");
  EXPECT_EQ(rows[2][5], "A=1;B=2");
  fs::remove(path);
}

TEST(ScenarioDocs, EveryExampleInDocsScenariosMdParses) {
  std::ifstream in(std::string(test_locations::kSourceDir) + "/docs/scenarios.md");
  ASSERT_TRUE(in);
  // Table rows: | `form` | `example` | meaning |
  const std::regex row(R"(^\| `[^`]+` \| `([^`]+)` \|)");
  size_t examples = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    ++examples;
    simhost::Scenario s;
    std::string error;
    EXPECT_TRUE(simhost::ParseScenario("duration 1000\ndisplay tcas TrafficMap tcas 256 256\n" + m[1].str() + "\n", "/",
                                       &s, &error))
        << m[1] << ": " << error;
  }
  EXPECT_GE(examples, 24u);  // every statement has its example
}

}  // namespace
