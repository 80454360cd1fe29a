/*
 * Drives a KS-8 with two gyro units against a fake host and checks the courses it publishes. A
 * test writes tokens and named variables, lets Run advance the clock and step the object, then
 * reads the two signals or the gyro fields. A course is the true heading minus the unit's offset,
 * so heading 100 with offset 20 shows 80. The fixture's variation of 10 puts the magnetic heading
 * at 90, where magnetic slaving pulls a unit.
 */
#include "navcomplex/CSystemKS8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/Tokens.h"
#include "tests/navcomplex/NavHost.h"

namespace {

using navcomplex::CSystemKS8;

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

class CSystemKS8Test : public ::testing::Test {
 protected:
  // The draws must be set before the object is built, because the gyros take their starting values
  // from them. Zeroing the remaining drift afterwards lets the tests compare courses to 1e-9.
  void SetUp() override {
    m_host.Draws() = {0, 16383};  // offset 0; drift rate 1/1800 - 16383/32767/900, almost 0
    SetToken(host::PLANE_HEADING_DEGREES_TRUE, 100.0);
    SetToken(host::MAGNETIC_VAR, 10.0);
    SetLatitudeDeg(55.0);
    m_host.SetVar("KS8 Power Source Line", 1, "number");
    ks8 = std::make_unique<CSystemKS8>();
    ks8->gyro1->driftRateDegPerSec = 0.0;
    ks8->gyro2->driftRateDegPerSec = 0.0;
  }
  void TearDown() override { ks8.reset(); }

  void SetToken(int32_t id, double value) { m_host.SetToken(id, value); }
  // The token reaches 10001750 at the pole, so 55 degrees is stored as about 6112181.
  void SetLatitudeDeg(double deg) { SetToken(host::PLANE_LATITUDE, deg / 90.0 * 10001750.0); }
  // Advances the host's clock and steps the KS-8 `steps` times.
  void Run(double dtSec, int steps) {
    for (int i = 0; i < steps; ++i) {
      m_host.AdvanceClock(dtSec);
      ks8->Step();
    }
  }
  double Primary() { return m_host.Var("KS8 Primary Course Signal", "degree"); }
  double Secondary() { return m_host.Var("KS8 Secondary Course Signal", "degree"); }

  navtest::NavHost m_host;
  std::unique_ptr<CSystemKS8> ks8;
};

TEST_F(CSystemKS8Test, UnpoweredItRefreshesTheSensorsButWritesNothing) {
  m_host.SetVar("KS8 Power Source Line", 0, "number");
  m_host.SetVar("KS8 Primary Course Signal", 123.0, "degree");
  const size_t setsBefore = m_host.Asked().SetCount();
  const double offsetBefore = ks8->gyro1->offsetDeg;
  Run(1.0, 5);
  EXPECT_EQ(m_host.Asked().SetCount(), setsBefore);
  EXPECT_EQ(Primary(), 123.0);
  EXPECT_EQ(ks8->gyro1->offsetDeg, offsetBefore);
  // No time builds up while off: the first powered step sees one frame's time.
  m_host.SetVar("KS8 Power Source Line", 1, "number");
  Run(1.0, 1);
  EXPECT_NEAR(ks8->sensors->dtSec, 1.0, 1e-12);
}

TEST_F(CSystemKS8Test, TheStandbyUnitRunsInTheModeComplementingTheMain) {
  // Both units start with course 100 (offset 0 at heading 100): 10 above the magnetic heading.
  struct Row {
    int32_t mode;
    double primaryAfter2SecDeg, secondaryAfter2SecDeg;
  } rows[] = {
      {0, 99.0, 100.0},   // main slaved magnetic, standby free
      {1, 100.0, 99.0},   // main free, standby slaved magnetic
      {2, 100.0, 99.0},   // main slaved true (already there), standby slaved magnetic
      {5, 100.0, 100.0},  // other values: main as true, standby free
  };
  // Offsets go back to 0 because a row would otherwise start where the last one ended. The
  // latitude setting matches the real 55 degrees, so a free unit holds still, while four steps of
  // 0.5 s take a magnetically slaved one from 100 to 99, or 0.5 degrees per second.
  for (const Row& r : rows) {
    ks8->gyro1->offsetDeg = ks8->gyro2->offsetDeg = 0.0;
    ks8->gyro1->transportDeg = ks8->gyro2->transportDeg = 0.0;
    m_host.SetVar("KS8 Latitude Selector", 55.0, "degree");
    m_host.SetVar("KS8 Mode Selector", r.mode, "number");
    Run(0.5, 4);
    EXPECT_NEAR(Primary(), r.primaryAfter2SecDeg, 1e-9) << r.mode;
    EXPECT_NEAR(Secondary(), r.secondaryAfter2SecDeg, 1e-9) << r.mode;
  }
}

TEST_F(CSystemKS8Test, ASlewActsOnTheFreeUnitOnly) {
  m_host.SetVar("KS8 Mode Selector", 1, "number");
  m_host.SetVar("KS8 Course Selector", 1, "number");
  ks8->gyro2->offsetDeg = 10.0;  // standby already on the magnetic heading, 90
  // Eight steps of 0.25 s make 2 s, so the main unit slews from 100 to 94 at 3 degrees per second.
  Run(0.25, 8);
  EXPECT_NEAR(Primary(), 94.0, 1e-9);
  EXPECT_NEAR(Secondary(), 90.0, 1e-9);
}

TEST_F(CSystemKS8Test, TheUnitSwitchSwapsWhichGyroFeedsThePrimarySignal) {
  m_host.SetVar("KS8 Mode Selector", 1, "number");
  ks8->gyro1->offsetDeg = 20.0;  // course 80
  ks8->gyro2->offsetDeg = 30.0;  // course 70
  // A step of zero seconds publishes the courses without moving a unit, so the switch alone
  // explains the swap below.
  Run(0.0, 1);
  EXPECT_NEAR(Primary(), 80.0, 1e-9);
  EXPECT_NEAR(Secondary(), 70.0, 1e-9);
  m_host.SetVar("KS8 GyroUnit Switch", 1, "number");
  Run(0.0, 1);
  EXPECT_NEAR(Primary(), 70.0, 1e-9);
  EXPECT_NEAR(Secondary(), 80.0, 1e-9);
  EXPECT_EQ(ks8->gyro1->offsetDeg, 20.0);
  EXPECT_EQ(ks8->gyro2->offsetDeg, 30.0);
}

TEST_F(CSystemKS8Test, TheHemisphereSwitchNegatesTheLatitudeSetting) {
  SetLatitudeDeg(-55.0);
  m_host.SetVar("KS8 Mode Selector", 1, "number");
  m_host.SetVar("KS8 Latitude Selector", 55.0, "degree");
  struct Row {
    int32_t hemisphere;
    double offsetChangeDeg;
  } rows[] = {
      {1, 0.0},                                           // -55 against -55: cancelled
      {0, -2.0 * std::sin(55.0 * kRadPerDeg) * 1.0},   // -55 against +55 for 240 s
  };
  // Ten steps of 24 s make 240 s, in which the Earth turns 1 degree. With the switch at 0 the
  // change is sin(-55) - sin(55), about -1.638 degrees.
  for (const Row& r : rows) {
    m_host.SetVar("KS8 Hemisphere Switch", r.hemisphere, "number");
    ks8->gyro1->offsetDeg = 100.0;
    Run(24.0, 10);
    EXPECT_NEAR(ks8->gyro1->offsetDeg - 100.0, r.offsetChangeDeg, 1e-9) << r.hemisphere;
  }
}

TEST_F(CSystemKS8Test, WhileTheClockStandsStillNoUnitMoves) {
  ks8->gyro1->offsetDeg = 40.0;
  m_host.SetVar("KS8 Mode Selector", 0, "number");
  // Slaving would pull this unit from 60 towards 90, but over zero seconds it adds nothing,
  // however many steps run.
  Run(0.0, 20);
  EXPECT_EQ(ks8->gyro1->offsetDeg, 40.0);
  EXPECT_NEAR(Primary(), 60.0, 1e-9);
}

TEST_F(CSystemKS8Test, CrossingTheDateLineIsASmallLongitudeChange) {
  const double rawPerDeg = 281474976710656.0 / 360.0;
  SetToken(host::PLANE_LONGITUDE, 179.99 * rawPerDeg);
  // This step stores 179.99 as the previous longitude, so the next one must find a change of 0.02
  // degrees and not -359.98.
  Run(1.0, 1);
  SetToken(host::PLANE_LONGITUDE, -179.99 * rawPerDeg);
  Run(1.0, 1);
  EXPECT_NEAR(ks8->sensors->longitudeChangeDeg, 0.02, 1e-6);
}

TEST_F(CSystemKS8Test, DestructionRemovesOnlyTheTwoCourseSignals) {
  ks8.reset();
  const auto& unregistered = m_host.Asked().unregisteredNames;
  ASSERT_EQ(unregistered.size(), 2u);
  EXPECT_EQ(unregistered[0], "KS8 Secondary Course Signal");
  EXPECT_EQ(unregistered[1], "KS8 Primary Course Signal");
  EXPECT_FALSE(m_host.HasVar("KS8 Primary Course Signal"));
  EXPECT_TRUE(m_host.HasVar("KS8 Mode Selector"));
}

}  // namespace
