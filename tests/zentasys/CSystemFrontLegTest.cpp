/*
 * Checks the nose-wheel steering limit that CSystemFrontLeg writes into the host on Update. The
 * limit is 0 only when the host's steering flag is set and the "Wheel steer" variable truncates to
 * zero; otherwise it is 55 degrees, in radians. Every test starts from a limit that no calculation
 * gives, so a skipped write can be told from a written 0. The CSystemSaveLoad is there for the
 * variable handles and must be built after the host fixture.
 */
#include "zentasys/systems/CSystemFrontLeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "tests/support/HostFixture.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

// Update writes 0 or about 0.96 rad, so a negative limit can only be the one set by SetUp. Zero
// would not do as a marker, since it is a real result.
constexpr double kUnwritten = -99.0;
const double k55DegRad = 55.0 * std::acos(-1.0) / 180.0;

class CSystemFrontLegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host = std::make_unique<testhost::HostFixture>(ImportTable);
    m_handles = std::make_unique<CSystemSaveLoad>(nullptr);
    // Belongs to the host just made, so it has to be set again whenever SetUp replaces the host.
    m_host->Host().SetNoseWheelSteerLimitRad(kUnwritten);
  }
  void TearDown() override {
    m_handles.reset();
    m_host.reset();
  }

  void SetHostFlag(bool set) { m_host->Host().SetSteeringFlag(set); }
  double WrittenLimitRad() const { return m_host->Host().NoseWheelSteerLimitRad(); }

  std::unique_ptr<testhost::HostFixture> m_host;
  std::unique_ptr<CSystemSaveLoad> m_handles;  // owns the named-variable handles
  CSystemFrontLeg m_frontLeg;
};

TEST_F(CSystemFrontLegTest, SteeringLimitFollowsSwitchAndHostFlag) {
  struct Case {
    double wheelSteer;
    bool hostFlag;
    double limitRad;
  };
  const Case cases[] = {
      {0.7, true, 0.0},         // truncates to 0: off
      {-0.9, true, 0.0},        // truncates toward zero, not down
      {0.0, true, 0.0},
      {1.0, true, k55DegRad},   // on
      {-1.0, true, k55DegRad},  // any non-zero whole part is on
      {1e12, true, k55DegRad},  // beyond int32, still on
      {0.0, false, k55DegRad},  // flag clear: 55 degrees whatever the switch holds
      {0.7, false, k55DegRad},
      {1.0, false, k55DegRad},
  };
  for (const Case& c : cases) {
    m_host->SetVar("Wheel steer", c.wheelSteer);
    SetHostFlag(c.hostFlag);
    m_frontLeg.Update();
    // The tolerance allows for rounding in the degree conversion: near 0.96 it spans about nine
    // steps of a double.
    EXPECT_NEAR(WrittenLimitRad(), c.limitRad, 1e-15) << c.wheelSteer << (c.hostFlag ? " flag set" : " flag clear");
  }
}

TEST_F(CSystemFrontLegTest, WithoutHostDataTheFlagCountsAsClear) {
  // With the flag readable, this set flag and a switch at 0 would give 0 rad. Getting 55 degrees
  // shows that the flag was taken as clear and that the limit was still written.
  SetHostFlag(true);
  m_host->Withhold(host::kHostDataModule);
  m_host->SetVar("Wheel steer", 0.0);
  m_frontLeg.Update();
  EXPECT_NEAR(WrittenLimitRad(), k55DegRad, 1e-15);
}

TEST_F(CSystemFrontLegTest, AMissingHostPieceSkipsTheWrite) {
  std::vector<testhost::HostGap> cases(std::begin(testhost::kAircraftDataOutOfReach),
                                       std::end(testhost::kAircraftDataOutOfReach));
  cases.push_back({"no nose-leg structure", [](testhost::HostFixture& f) {
                     f.Host().SetAircraftDataGap(simhost::AircraftDataGap::NoNoseLegData);
                   }});
  cases.push_back({"no handle", [](testhost::HostFixture&) {
                     delete g_namedVars[kWheelSteer];
                     g_namedVars[kWheelSteer] = nullptr;
                   }});
  for (const testhost::HostGap& c : cases) {
    TearDown();
    SetUp();
    c.apply(*m_host);
    m_frontLeg.Update();
    // Both possible limits differ from the marker, so this holds whatever flag and switch the
    // fresh host starts with.
    EXPECT_EQ(WrittenLimitRad(), kUnwritten) << c.what;
  }
}

TEST_F(CSystemFrontLegTest, OnlyUpdateActs) {
  // A state in which Update would write 0 rad, and a flight holding the switch.
  SetHostFlag(true);
  m_host->SetVar("Wheel steer", 0.0);
  TempFolder folder;
  const std::string flightText = "[Ralvi Zenta]\r\nWheel steer=1.000000\r\n";
  folder.Write("f.flt", flightText);
  CProfileFile flight(folder.HostPath("f.flt").c_str());
  m_frontLeg.Start();
  m_frontLeg.LoadState(&flight);
  m_frontLeg.SaveState(&flight);
  EXPECT_EQ(WrittenLimitRad(), kUnwritten);
  EXPECT_EQ(m_host->Var("Wheel steer"), 0.0);
  EXPECT_EQ(folder.Read("f.flt"), flightText);
}

}  // namespace
