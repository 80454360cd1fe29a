/*
 * Builds the full set of systems on a test host, runs frames through UpdateAll and destroys the
 * set, showing that handles and enrolment last exactly as long as the set does.
 */
#include "zentasys/frame/CSystems.h"

#include <gtest/gtest.h>

#include "tests/support/HostFixture.h"
#include "zentasys/systems/CSystemDragChute.h"
#include "zentasys/systems/CSystemFrontLeg.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

TEST(CSystemsTest, CreateSystemsFillsTheSlotsOfTheBuiltSystemsAndDestroyReleasesTheHandles) {
  testhost::HostFixture fixture(ImportTable);
  simhost::PanelHost& host = fixture.Host();
  CSystems* systems = CreateSystems();
  ASSERT_NE(systems, nullptr);
  EXPECT_NE(dynamic_cast<CSystemSaveLoad*>(systems->saveLoad), nullptr);
  EXPECT_NE(dynamic_cast<CSystemFrontLeg*>(systems->frontLeg), nullptr);
  EXPECT_NE(dynamic_cast<CSystemDragChute*>(systems->dragChute), nullptr);
  for (CNamedVar* var : g_namedVars) EXPECT_NE(var, nullptr);

  // One running frame carries both cockpit controls into the aircraft data.
  fixture.SetVar("DragChute", 0.75);
  host.SetSteeringFlag(true);
  fixture.SetVar("Wheel steer", 0.0);
  // Starts away from the expected 0, so the frame must have written the limit.
  host.SetNoseWheelSteerLimitRad(1.0);
  UpdateAll();
  EXPECT_EQ(host.DragChute(), 0.75);
  EXPECT_EQ(host.NoseWheelSteerLimitRad(), 0.0);

  DestroySystems(systems);
  for (CNamedVar* var : g_namedVars) EXPECT_EQ(var, nullptr);
  // No system is left to carry this value, so the aircraft must keep the 0.75 of the earlier
  // frame.
  fixture.SetVar("DragChute", 0.5);
  UpdateAll();  // nothing left enrolled
  EXPECT_EQ(host.DragChute(), 0.75);
  // Null must be accepted as nothing to destroy.
  DestroySystems(nullptr);
}

}  // namespace
