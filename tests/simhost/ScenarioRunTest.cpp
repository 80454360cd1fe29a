// A scenario's timeline as the stand-in host carries it out, without
// modules: the starting state in force before anything loads, and the
// scenario's key events reaching the flight model as the modules' do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/HostNames.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"

namespace {

constexpr double kFrameSec = 1.0 / 30.0;

template <size_t N>
int32_t IdIn(const char* const (&table)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i] != nullptr && name == table[i]) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

simhost::Scenario Parsed(const std::string& text) {
  simhost::Scenario scenario;
  std::string error;
  EXPECT_TRUE(simhost::ParseScenario(text, "/", &scenario, &error)) << error;
  return scenario;
}

TEST(ScenarioRun, TheStatementsAtZeroAreInForceBeforeAnyModuleLoads) {
  const simhost::Scenario scenario = Parsed(
      "aircraft 55 37 60 200\n"
      "altitude 3000\n"
      "at 0 view 1\n"
      "at 0 token LANDING_LIGHTS 1\n"
      "at 0 aircraft-var XML_FLAPS_HANDLE_PERCENT 50\n"
      "at 0 set \"bat sw1\" 1\n"
      "at 0 sim-rate 2\n"
      "at 1 token PANEL_LIGHTS 1\n");
  const std::string flights = (std::filesystem::temp_directory_path() / "simhost-start-state").string();
  simhost::ScenarioRun run(scenario, flights);
  simhost::Simulation sim(std::filesystem::temp_directory_path().string());
  EXPECT_EQ(sim.Host().ViewState(), 0.0) << "the simulator starts in the cockpit";
  run.Prepare(sim);
  simhost::PanelHost& host = sim.Host();
  EXPECT_EQ(host.ViewState(), 1.0);
  EXPECT_EQ(host.Token(IdIn(host::kTokenNames, "LANDING_LIGHTS")), 1.0);
  EXPECT_EQ(host.AircraftVarGet(IdIn(host::kAircraftVarNames, "XML_FLAPS_HANDLE_PERCENT"), simhost::UnitsId("number"), 0),
            50.0);
  EXPECT_EQ(sim.SimRate(), 2.0);
  // The flight model's state is there too: a module's first read finds the aircraft.
  EXPECT_NEAR(host.Token(host::PLANE_ALTITUDE), 3000.0 / 0.3048, 1e-6);
  // The panel's value waits, unregistered, for the module that registers it.
  EXPECT_EQ(host.NamedVars().Check("bat sw1"), -1);
  const int32_t id = host.NamedVars().Register("bat sw1");
  EXPECT_EQ(host.NamedVars().Get(id, simhost::UnitsId("number")), 1.0);
  // A later statement is not.
  EXPECT_EQ(host.Token(IdIn(host::kTokenNames, "PANEL_LIGHTS")), 0.0);
}

TEST(ScenarioRun, AScenariosKeyEventMovesTheFlightModelsHeadingBug) {
  const simhost::Scenario scenario = Parsed(
      "aircraft 55 37 60 200\n"
      "duration 20\n"
      "at 1 key KEY_HEADING_BUG_SET 120\n");
  const std::string flights = (std::filesystem::temp_directory_path() / "simhost-key-event").string();
  simhost::ScenarioRun run(scenario, flights);
  simhost::Simulation sim(std::filesystem::temp_directory_path().string());
  run.Prepare(sim);
  const simhost::ScenarioResult result = run.Run(sim, kFrameSec);
  const auto& rows = result.trace.Rows();
  ASSERT_GT(rows.size(), 30u);
  // Columns: time, east, north, true heading, bank, heading bug, the modules' key events.
  EXPECT_EQ(rows[1][5], 0.0);           // 0.5 s: no bug yet
  EXPECT_EQ(rows[4][5], 120.0);         // 2 s: the bug the scenario set
  EXPECT_GT(rows.back()[3], 75.0);      // the heading hold turned right toward it, from 60
  EXPECT_EQ(rows.back()[6], 0.0);       // not counted as the modules' events
  EXPECT_EQ(sim.Host().UserKeyEventsSent(), 1u);
}

}  // namespace
