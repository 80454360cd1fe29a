#include "zentasys/frame/CSystems.h"

#include <gtest/gtest.h>

#include "tests/zentasys/FakeHost.h"
#include "zentasys/systems/CSystemDragChute.h"
#include "zentasys/systems/CSystemFrontLeg.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

TEST(CSystemsTest, CreateSystemsFillsTheSlotsOfTheBuiltSystemsAndDestroyReleasesTheHandles) {
  fakehost::Reset();
  fakehost::Install();
  CSystems* systems = CreateSystems();
  ASSERT_NE(systems, nullptr);
  EXPECT_NE(dynamic_cast<CSystemSaveLoad*>(systems->saveLoad), nullptr);
  EXPECT_EQ(systems->autopilot, nullptr);
  EXPECT_NE(dynamic_cast<CSystemFrontLeg*>(systems->frontLeg), nullptr);
  EXPECT_NE(dynamic_cast<CSystemDragChute*>(systems->dragChute), nullptr);
  EXPECT_EQ(systems->sounder, nullptr);
  for (CNamedVar* var : g_namedVars) EXPECT_NE(var, nullptr);

  // One running frame carries both cockpit controls into the aircraft data.
  fakehost::SetNamedValue("DragChute", 0.75);
  fakehost::Fake().hostData[host::kHostDataSteeringFlagByte] = 1;
  fakehost::SetNamedValue("Wheel steer", 0.0);
  fakehost::WriteDouble(fakehost::Fake().noseLeg.data(), host::kNoseLegSteerLimitDouble, 1.0);
  UpdateAll();
  EXPECT_EQ(fakehost::ReadDouble(fakehost::Fake().aircraftBlock.data(), host::kAircraftDragChuteDouble), 0.75);
  EXPECT_EQ(fakehost::ReadDouble(fakehost::Fake().noseLeg.data(), host::kNoseLegSteerLimitDouble), 0.0);

  DestroySystems(systems);
  for (CNamedVar* var : g_namedVars) EXPECT_EQ(var, nullptr);
  UpdateAll();  // nothing left enrolled
  DestroySystems(nullptr);
  fakehost::Uninstall();
}

}  // namespace
