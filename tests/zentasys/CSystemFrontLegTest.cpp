#include "zentasys/systems/CSystemFrontLeg.h"

#include <gtest/gtest.h>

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
  struct Case {
    const char* what;
    void (*breakHost)();
  };
  const Case cases[] = {
      {"no aircraft table", [] { fakehost::InstallTable(host::kUserAircraftModule, nullptr); }},
      {"no aircraft function", [] { fakehost::UserAircraft().get_user_aircraft_data = nullptr; }},
      {"function gives null", [] { fakehost::Fake().aircraftDataNull = true; }},
      {"no aircraft block", [] { fakehost::Fake().aircraftSlot = nullptr; }},
      {"no nose-leg structure", [] {
         unsigned char* none = nullptr;
         std::memcpy(fakehost::Fake().aircraftBlock.data() + host::kAircraftNoseLegPointer, &none, sizeof(none));
       }},
      {"no handle", [] {
         delete g_namedVars[kWheelSteer];
         g_namedVars[kWheelSteer] = nullptr;
       }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.breakHost();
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
