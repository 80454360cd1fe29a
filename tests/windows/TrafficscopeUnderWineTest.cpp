// trafficscope.dll loaded by the stand-in host under wine: a head-on
// intruder raises the TCAS alerts, and the display is drawn through GDI+ on a
// memory device context and written as PNG, as on Linux through Cairo.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(TrafficscopeUnderWine, AHeadOnIntruderIsDrawnThroughGdiPlusAndAlerts) {
  const fs::path root = fs::temp_directory_path() / ("trafficscope-wine-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(root / "sim" / "Flights");
  simhost::Scenario scenario;
  std::string error;
  ASSERT_TRUE(simhost::ParseScenario(R"(
traffic-user 5000 0 0
traffic 2 N737AB 4 0 5000 180 300
display tcas TrafficMap tcas 256 256
display-param tcas Range 6
display-param tcas SymbolSize 5
exit-flight none
duration 36
)",
                                     ".", &scenario, &error))
      << error;
  simhost::ScenarioRun run(scenario, (root / "sim" / "Flights").string());
  run.SetFramesFolder(root.string());
  simhost::ScenarioResult result;
  uint32_t centreRow = 0;
  {
    simhost::Simulation sim((root / "sim").string());
    run.Prepare(sim);
    ASSERT_TRUE(sim.Load(wintest::ProgramFolder() + "trafficscope.dll", &error)) << error;
    result = run.Run(sim, 1.0 / 18.0);
    simhost::TrafficDisplay* display = run.Display("tcas");
    ASSERT_NE(display, nullptr);
    for (int x = 0; x < 256; ++x) centreRow |= display->Pixel(x, 128 - 1) | display->Pixel(x, 128 - 30);
    run.Finish(sim, &result);
  }
  EXPECT_TRUE(result.failures.empty());
  std::vector<int> steps;
  for (const simhost::DisplayRecord& r : result.displayRecords) {
    if (steps.empty() || steps.back() != static_cast<int>(r.selected)) steps.push_back(static_cast<int>(r.selected));
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
  ASSERT_FALSE(result.displayRecords.empty());
  EXPECT_TRUE(fs::exists(result.displayRecords.back().png)) << result.displayRecords.back().png;
  EXPECT_NE(centreRow & 0x00FF0000, 0u) << "the red square ahead of the user";
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
