#include "zentasys/systems/CSystemFrontLeg.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include <cmath>
#include <cstring>

#include "tests/zentasys/FakeHost.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

constexpr double kUnwritten = -99.0;
const double k55DegRad = 55.0 * std::acos(-1.0) / 180.0;

class CSystemFrontLegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::Reset();
    fakehost::Install();
    m_handles = new CSystemSaveLoad();
    fakehost::WriteDouble(fakehost::Fake().noseLeg.data(), host::kNoseLegSteerLimitDouble, kUnwritten);
  }
  void TearDown() override {
    delete m_handles;
    fakehost::Uninstall();
  }

  static void SetHostFlag(bool set) { fakehost::Fake().hostData[host::kHostDataSteeringFlagByte] = set ? 1 : 0; }
  static double WrittenLimitRad() {
    return fakehost::ReadDouble(fakehost::Fake().noseLeg.data(), host::kNoseLegSteerLimitDouble);
  }

  CSystemSaveLoad* m_handles = nullptr;  // owns the named-variable handles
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
    fakehost::SetNamedValue("Wheel steer", c.wheelSteer);
    SetHostFlag(c.hostFlag);
    m_frontLeg.Update();
    EXPECT_NEAR(WrittenLimitRad(), c.limitRad, 1e-15) << c.wheelSteer << (c.hostFlag ? " flag set" : " flag clear");
  }
  EXPECT_EQ(kSteerLimitOnRad, 0.9599310885968813);
}

TEST_F(CSystemFrontLegTest, WithoutHostDataTheFlagCountsAsClear) {
  fakehost::InstallTable(host::kHostDataModule, nullptr);
  fakehost::SetNamedValue("Wheel steer", 0.0);
  m_frontLeg.Update();
  EXPECT_EQ(WrittenLimitRad(), kSteerLimitOnRad);
}

TEST_F(CSystemFrontLegTest, AMissingHostPieceSkipsTheWrite) {
  std::vector<fakehost::HostBreak> cases(std::begin(fakehost::kAircraftDataOutOfReach),
                                          std::end(fakehost::kAircraftDataOutOfReach));
  cases.push_back({"no nose-leg structure", [] {
                     unsigned char* none = nullptr;
                     std::memcpy(fakehost::Fake().aircraftBlock.data() + host::kAircraftNoseLegPointer, &none,
                                 sizeof(none));
                   }});
  cases.push_back({"no handle", [] {
                     delete g_namedVars[kWheelSteer];
                     g_namedVars[kWheelSteer] = nullptr;
                   }});
  for (const fakehost::HostBreak& c : cases) {
    TearDown();
    SetUp();
    c.apply();
    m_frontLeg.Update();
    EXPECT_EQ(WrittenLimitRad(), kUnwritten) << c.what;
  }
}

TEST_F(CSystemFrontLegTest, OnlyUpdateActs) {
  m_frontLeg.Start();
  m_frontLeg.LoadState(nullptr);
  m_frontLeg.SaveState(nullptr);
  EXPECT_EQ(WrittenLimitRad(), kUnwritten);
}

}  // namespace
