/*
 * Runs the whole module against the host fixture, from ModuleInit through one UpdateAll to
 * ModuleDeinit. It checks that the five systems exist with the expected types, that one frame
 * passes cockpit controls on to the aircraft data, and that after deinit neither handles nor
 * updates remain.
 */
#include "zentasys/frame/CSystems.h"

#include <gtest/gtest.h>

#include "tests/support/HostFixture.h"
#include "zentasys/autopilot/CSystemAutopilot.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/frame/ModuleEntry.h"
#include "zentasys/sound/CSystemSounder.h"
#include "zentasys/systems/CSystemDragChute.h"
#include "zentasys/systems/CSystemFrontLeg.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

TEST(CSystemsTest, ModuleInitBuildsTheFiveSystemsAndDeinitDestroysThemWithTheirHandles) {
  testhost::HostFixture fixture(ImportTable);
  simhost::PanelHost& host = fixture.Host();
  ModuleInit();
  ASSERT_NE(Global(), nullptr);
  const CSystems* systems = Global()->systems;
  ASSERT_NE(systems, nullptr);
  // dynamic_cast gives null both for an empty slot and for an object of another type, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<CSystemSaveLoad*>(systems->saveLoad), nullptr);
  EXPECT_NE(dynamic_cast<CSystemAutopilot*>(systems->autopilot), nullptr);
  EXPECT_NE(dynamic_cast<CSystemFrontLeg*>(systems->frontLeg), nullptr);
  EXPECT_NE(dynamic_cast<CSystemDragChute*>(systems->dragChute), nullptr);
  EXPECT_NE(dynamic_cast<CSystemSounder*>(systems->sounder), nullptr);
  EXPECT_STREQ(SystemName(systems->sounder), "CSystemSounder");
  // The save-load system comes first: the panel's hundred variables are the
  // first names the module registers, in index order.
  const auto& registered = fixture.Asked().registeredNames;
  // At least, not exactly: other systems may register names after these. The assertion also keeps
  // the index loop within the list.
  ASSERT_GE(registered.size(), kPanelVariableCount);
  for (size_t i = 0; i < kPanelVariableCount; ++i) EXPECT_EQ(registered[i], kPanelVariableNames[i]) << i;
  for (CNamedVar* var : g_namedVars) EXPECT_NE(var, nullptr);

  // One running frame carries both cockpit controls into the aircraft data.
  fixture.SetVar("DragChute", 0.75);
  host.SetSteeringFlag(true);
  fixture.SetVar("Wheel steer", 0.0);
  // Starts away from 0, so the 0 expected after the frame proves a write.
  host.SetNoseWheelSteerLimitRad(1.0);
  UpdateAll();
  EXPECT_EQ(host.DragChute(), 0.75);
  EXPECT_EQ(host.NoseWheelSteerLimitRad(), 0.0);

  ModuleDeinit();
  for (CNamedVar* var : g_namedVars) EXPECT_EQ(var, nullptr);
  // Differs from the 0.75 already in the host, so a system still being updated would change it.
  fixture.SetVar("DragChute", 0.5);
  UpdateAll();  // nothing left enrolled
  EXPECT_EQ(host.DragChute(), 0.75);
  // Null must be accepted; returning is the whole check.
  DestroySystems(nullptr);
}

}  // namespace
