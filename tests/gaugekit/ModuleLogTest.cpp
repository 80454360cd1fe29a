// Every module's log reaches the host that loaded it, each line under the
// module that wrote it: the three modules loaded side by side in the stand-in
// host through Linkage and ImportTable, as the simulator loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "support/TestLocations.h"

namespace {

namespace fs = std::filesystem;

TEST(ModuleLogTest, EachModulesLinesReachTheHostUnderItsOwnName) {
  // A traffic display asking for far more vehicles than one refresh takes:
  // trafficscope's one warning.
  const char* kText =
      "duration 2\n"
      "display tcas TrafficMap tcas 64 64 1\n"
      "display-param tcas MaxVehAct 1000000\n";
  simhost::Scenario scenario;
  std::string error;
  ASSERT_TRUE(simhost::ParseScenario(kText, ".", &scenario, &error)) << error;
  const std::string out = std::string(test_locations::kScenarioOut) + "/module-log";
  fs::remove_all(out);
  fs::create_directories(out + "/sim/Flights");
  simhost::ScenarioRun run(scenario, out + "/sim/Flights");
  simhost::Simulation simulation(out + "/sim");
  run.Prepare(simulation);
  for (const char* module : {test_locations::kZentasysModule, test_locations::kNavcomplexModule,
                             test_locations::kTrafficscopeModule}) {
    ASSERT_TRUE(simulation.Load(module, &error)) << error;
  }
  run.OpenDisplays(simulation);
  simhost::ScenarioResult result = run.Run(simulation, 1.0 / 18.0);
  run.Finish(simulation, &result);

  size_t zentasysLines = 0;
  size_t capWarnings = 0;
  for (const simhost::SimOs::LogRecord& record : simulation.Os()->ModuleLog()) {
    if (record.module == "zentasys") ++zentasysLines;
    if (record.line.find("\"MaxVehAct\"") != std::string::npos) {
      EXPECT_EQ(record.module, "trafficscope") << record.line;
      EXPECT_EQ(record.line.rfind("warning: ", 0), 0u) << record.line;
      ++capWarnings;
    }
  }
  EXPECT_EQ(capWarnings, 1u);  // said once, not per draw
  EXPECT_GT(zentasysLines, 0u);
}

}  // namespace
