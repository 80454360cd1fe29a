// trafficscope.dll loaded by the stand-in host under wine: a head-on
// intruder raises the TCAS alerts, and the display is drawn through GDI+ on a
// memory device context and written as PNG, as on Linux through Cairo.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/CCallbacks.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(TrafficscopeUnderWine, AHeadOnIntruderIsDrawnThroughGdiPlusAndAlerts) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folders.
  const fs::path root = fs::temp_directory_path() / ("trafficscope-wine-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(root / "sim" / "Flights");
  simhost::Scenario scenario;
  std::string error;
  ASSERT_TRUE(simhost::ParseScenario(R"(
traffic-user 5000 0 0
traffic 2 N451ZT 4 0 5000 180 300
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
  // Collects the bits of many pixels by OR, so one pixel with any red in it is enough to leave a
  // bit under the 0x00FF0000 mask checked below.
  uint32_t centreRow = 0;
  {
    simhost::Simulation sim((root / "sim").string());
    run.Prepare(sim);
    ASSERT_TRUE(sim.Load(wintest::ProgramFolder() + "trafficscope.dll", &error)) << error;
    result = run.Run(sim, 1.0 / 18.0);
    simhost::TrafficDisplay* display = run.Display("tcas");
    ASSERT_NE(display, nullptr);
    // Scans two full rows of the 256-pixel display, 127 just above the middle and 98 further up.
    // This has to happen while the simulation is alive, before Finish and the end of the block.
    for (int x = 0; x < 256; ++x) centreRow |= display->Pixel(x, 128 - 1) | display->Pixel(x, 128 - 30);
    run.Finish(sim, &result);
  }
  EXPECT_TRUE(result.failures.empty());
  // Folds runs of equal values into one step: records 0, 0, 1, 1, 2 give {0, 1, 2}. Falling back
  // to an earlier level would add a further entry and fail the comparison.
  std::vector<int> steps;
  for (const simhost::DisplayRecord& r : result.displayRecords) {
    if (steps.empty() || steps.back() != static_cast<int>(r.selected)) steps.push_back(static_cast<int>(r.selected));
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
  // Without this stop, back() on an empty list would be undefined.
  ASSERT_FALSE(result.displayRecords.empty());
  EXPECT_TRUE(fs::exists(result.displayRecords.back().png)) << result.displayRecords.back().png;
  EXPECT_NE(centreRow & 0x00FF0000, 0u) << "the red square ahead of the user";
  // The error_code overload reports a failed removal without throwing, so cleanup cannot fail the
  // test.
  std::error_code ec;
  fs::remove_all(root, ec);
}

// The slots of the module's interfaces that no display of the host needs
// (the displays call the others), each called once from this 32-bit host as
// the simulator calls them: thiscall, through the vtable.
TEST(TrafficscopeUnderWine, EveryInterfaceSlotAnswersWhenCalledByTheHost) {
  const fs::path root = fs::temp_directory_path() / ("trafficscope-slots-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(root / "sim" / "Flights");
  std::string error;
  simhost::Simulation sim((root / "sim").string());
  ASSERT_TRUE(sim.Load(wintest::ProgramFolder() + "trafficscope.dll", &error)) << error;
  auto* panel = static_cast<host::IPanelCCallback*>(sim.Host().RegisteredCCallback("TrafficMap"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetVersion(), 0x20001u);
  // The name differs in case from the registered "TrafficMap", yet must lead to the same object.
  EXPECT_EQ(panel->QueryInterface("trafficmap"), static_cast<void*>(panel));
  EXPECT_EQ(panel->QueryInterface("IUnknown"), nullptr);
  // The pair is balanced, so the panel's count ends where it began; only the difference is
  // checked, not the starting count.
  const uint32_t references = panel->AddRef();
  EXPECT_EQ(panel->Release(), references - 1);
  int32_t range = -1;
  ASSERT_TRUE(panel->ConvertStringToProperty("range", &range));
  char name[32] = {};
  // The cast hands over the array itself: the callee must write the characters into these 32
  // bytes, not store a pointer there.
  ASSERT_TRUE(panel->ConvertPropertyToString(range, reinterpret_cast<const char**>(name)));
  EXPECT_EQ(_stricmp(name, "range"), 0) << name;
  int32_t units = 0;
  EXPECT_TRUE(panel->GetPropertyUnits(range, &units));
  EXPECT_EQ(units, host::kPropertyUnitsUnknown);
  EXPECT_FALSE(panel->GetPropertyUnits(999, &units));

  host::IAircraftCCallback* aircraft = panel->CreateAircraftCCallback(0);
  ASSERT_NE(aircraft, nullptr);
  aircraft->Update();
  EXPECT_EQ(aircraft->QueryInterface("TrafficMap"), static_cast<void*>(aircraft));
  host::IGaugeCCallback* gauge = aircraft->CreateGaugeCCallback();
  ASSERT_NE(gauge, nullptr);
  gauge->Update();
  EXPECT_EQ(gauge->QueryInterface("TrafficMap"), static_cast<void*>(gauge));
  // The same property refuses text but takes a double, and the value read back below must be the
  // 12.0 from the second call.
  EXPECT_FALSE(gauge->SetPropertyValueString(range, "12"));
  EXPECT_TRUE(gauge->SetPropertyValueDouble(range, 12.0));
  double value = 0.0;
  EXPECT_TRUE(gauge->GetPropertyValueDouble(range, &value));
  EXPECT_EQ(value, 12.0);
  int32_t tcas = -1;
  ASSERT_TRUE(panel->ConvertStringToProperty("tcas", &tcas));
  host::IGaugeCDrawable* drawable = gauge->CreateGaugeCDrawable(tcas, nullptr);
  ASSERT_NE(drawable, nullptr);
  // A new drawable starts with one reference, so AddRef gives 2 and the two Release calls further
  // down give 1 and then 0, after which the pointer is dead.
  EXPECT_EQ(drawable->AddRef(), 2u);
  EXPECT_EQ(drawable->GetFlags(), 1u);
  drawable->Show(true);
  EXPECT_FALSE(drawable->SetupDraw(host::PIXPOINT{64, 64}, nullptr, nullptr));
  EXPECT_FALSE(drawable->GetDraw(nullptr));
  EXPECT_EQ(drawable->Release(), 1u);
  EXPECT_EQ(drawable->Release(), 0u);
  // Objects are released from the innermost outwards. Reaching 0 at the first Release shows that
  // the drawable left no reference behind on the gauge, nor the gauge on the aircraft.
  EXPECT_EQ(gauge->Release(), 0u);
  EXPECT_EQ(aircraft->Release(), 0u);
  // The module goes before its folder is deleted; the panel pointer must not be used past this
  // point.
  sim.UnloadAll();
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
