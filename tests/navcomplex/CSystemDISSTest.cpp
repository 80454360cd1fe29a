/*
 * Checks the Doppler ground-speed and drift measurement on plain numbers, then the DISS system
 * through a simulated host. The measurement takes its random draws from a function passed in, so
 * fixed draws make its small errors predictable. The system tests set velocities and attitude as
 * host tokens, switches as host variables, call Step, and read back speed, drift and the signal
 * flag. Results stay in the host variables between steps, and several tests step twice to tell a
 * kept value from a new one.
 */
#include "navcomplex/CSystemDISS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/Tokens.h"
#include "navcomplex/DopplerMeasurement.h"
#include "tests/navcomplex/NavHost.h"

namespace {

using navcomplex::kDopplerMaxSpeedFtps;
using navcomplex::kDopplerMinSpeedFtps;
using navcomplex::MeasureGroundVelocity;

int g_drawCount = 0;
int32_t g_drawValue = 0;
// A plain function has no state of its own, so the value to return and the number of calls are
// kept in the two globals.
int32_t CountingDraw() {
  ++g_drawCount;
  return g_drawValue;
}

// A measured row takes two draws, one for speed and one for drift, and a rejected row takes none.
// For 400 and 300 ft/s the speed is 500 and the drift asin(300/500); draw 32767 then takes 0.4 %
// off the speed and pi/540 off the drift.
TEST(DopplerMeasurement, LimitsCompareExactlyAndDrawsComeOnlyWithinRange) {
  constexpr double kDriftHalfRad = 0.005817764173314431;
  struct Row {
    double forwardFtps, sideFtps;
    int32_t draw;
    double speedFtps, driftRad;
    bool valid;
    int draws;
  } rows[] = {
      // exactly 50 m/s is measured; draw 0 gives +0.4 % and +pi/540
      {kDopplerMinSpeedFtps, 0.0, 0, kDopplerMinSpeedFtps * 1.004, kDriftHalfRad, true, 2},
      // just below: no speed
      {164.04, 0.0, 0, 0.0, 0.0, false, 0},
      // exactly 361 m/s is measured; draw 32767 gives -0.4 % and -pi/540
      {kDopplerMaxSpeedFtps, 0.0, 32767, kDopplerMaxSpeedFtps * 0.996, -kDriftHalfRad, true, 2},
      // 400 m/s: pinned at 361 m/s, not valid
      {1312.3359580052493, 0.0, 0, kDopplerMaxSpeedFtps, 0.0, false, 0},
      // 3-4-5 triangle: drift asin(0.6), speed from the true 500 ft/s
      {400.0, 300.0, 32767, 500.0 * 0.996, std::asin(0.6) - kDriftHalfRad, true, 2},
      // drifting left
      {400.0, -300.0, 32767, 500.0 * 0.996, -std::asin(0.6) - kDriftHalfRad, true, 2},
      // a garbled velocity gives nothing
      {NAN, 0.0, 0, 0.0, 0.0, false, 0},
  };
  for (const Row& r : rows) {
    // Reset for each row, so the count belongs to one measurement.
    g_drawCount = 0;
    g_drawValue = r.draw;
    const navcomplex::DopplerMeasurement m = MeasureGroundVelocity(r.forwardFtps, r.sideFtps, CountingDraw);
    EXPECT_NEAR(m.groundSpeedFtps, r.speedFtps, 1e-9) << r.forwardFtps;
    EXPECT_NEAR(m.driftRad, r.driftRad, 1e-12) << r.forwardFtps;
    EXPECT_EQ(m.valid, r.valid) << r.forwardFtps;
    EXPECT_EQ(g_drawCount, r.draws) << r.forwardFtps;
  }
}

// Bank may come as 0 to 360 or as a signed angle: 330 and -30 are the same 30 degrees and keep the
// signal, while 329.9 is 30.1 degrees and loses it.
TEST(BankLosesSignal, BeyondThirtyDegreesEitherWayOnly) {
  struct Row {
    double bankDeg;
    bool lost;
  } rows[] = {{0.0, false},   {30.0, false}, {330.0, false}, {30.001, true}, {45.0, true},
              {315.0, true},  {329.9, true}, {-30.0, false}, {-45.0, true},  {180.0, true}};
  for (const Row& r : rows) EXPECT_EQ(navcomplex::BankLosesSignal(r.bankDeg), r.lost) << r.bankDeg;
}

class CSystemDISSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The draws are used in order across steps: the first measured step takes 0 and 32767, the
    // second 16383 and 100.
    m_host.Draws() = {0, 32767, 16383, 100};
    diss = std::make_unique<navcomplex::CSystemDISS>();
    m_host.SetVar("DISS Power Source Line", 1, "number");
    m_host.SetVar("NAS1 Mode Switch", 1, "number");
  }
  void TearDown() override { diss.reset(); }
  void Fly(double forwardMps, double sideMps, double bankDeg = 0.0, double pitchDeg = 0.0) {
    // The tokens are in feet per second: 200 m/s / 0.3048 is about 656.2.
    m_host.SetToken(host::FORWARD_GROUND_VELOCITY, forwardMps / 0.3048);
    m_host.SetToken(host::SIDE_GROUND_VELOCITY, sideMps / 0.3048);
    m_host.SetToken(host::PLANE_BANK_DEGREES, bankDeg);
    m_host.SetToken(host::PLANE_PITCH_DEGREES, pitchDeg);
  }
  double SpeedMps() { return m_host.Var("DISS Wspeed", "meters per second"); }
  double DriftRad() { return m_host.Var("DISS Drift Angle", "radian"); }
  double Good() { return m_host.Var("DISS Signal Good", "number"); }

  navtest::NavHost m_host;
  std::unique_ptr<navcomplex::CSystemDISS> diss;
};

TEST_F(CSystemDISSTest, BindsItsFourTokens) {
  // Comparing the whole list pins the order of the bindings and shows that no token is bound
  // twice.
  EXPECT_EQ(m_host.Asked().initializedTokens, (std::vector<int32_t>{551, 552, 79, 77}));
}

TEST_F(CSystemDISSTest, UnpoweredItShowsZeroSpeedAndAValidSignal) {
  Fly(200.0, 10.0);
  // One powered step first leaves a speed and a drift in the variables, so the zeros below must
  // have been written by the unpowered steps.
  diss->Step();
  m_host.SetVar("DISS Power Source Line", 0, "number");
  for (int i = 0; i < 3; ++i) {
    diss->Step();
    EXPECT_EQ(SpeedMps(), 0.0);
    EXPECT_EQ(DriftRad(), 0.0);
    EXPECT_EQ(Good(), 1.0);
  }
}

TEST_F(CSystemDISSTest, LosingTheGroundDropsTheSignalAndKeepsTheLastValues) {
  struct Row {
    double bankDeg, pitchDeg;
  } rows[] = {{45.0, 0.0}, {315.0, 0.0}, {-45.0, 0.0}, {0.0, -31.0}, {0.0, 31.0}};
  for (const Row& r : rows) {
    Fly(200.0, 20.0);
    diss->Step();
    ASSERT_EQ(Good(), 1.0);
    const double speed = SpeedMps();
    const double drift = DriftRad();
    // Speed and drift both change along with the attitude, so a step that still measured would
    // show different values from the ones saved.
    Fly(150.0, -20.0, r.bankDeg, r.pitchDeg);
    diss->Step();
    EXPECT_EQ(Good(), 0.0) << r.bankDeg << " " << r.pitchDeg;
    EXPECT_EQ(SpeedMps(), speed);
    EXPECT_EQ(DriftRad(), drift);
  }
  // Exactly 30 degrees either way, and a pitch of 30, keep the signal.
  for (double bank : {30.0, 330.0}) {
    // Bank and pitch are both at their limits here, so neither limit may count as lost.
    Fly(200.0, 0.0, bank, 30.0);
    diss->Step();
    EXPECT_EQ(Good(), 1.0) << bank;
  }
}

TEST_F(CSystemDISSTest, CheckModeShowsFixedValuesWhateverTheAircraftDoes) {
  m_host.SetVar("NAS1 Mode Switch", 0, "number");
  // 0 and 500 m/s lie outside the measured range and 120 inside it, so the fixed 689 km/h cannot
  // come from a measurement.
  for (double forwardMps : {0.0, 120.0, 500.0}) {
    Fly(forwardMps, 30.0);
    diss->Step();
    EXPECT_NEAR(m_host.Var("DISS Wspeed", "kilometer per hour"), 689.0, 1e-9);
    EXPECT_EQ(DriftRad(), 0.0);
    EXPECT_EQ(Good(), 1.0);
  }
}

TEST_F(CSystemDISSTest, OutsideItsSpeedRangeTheSignalIsNotValid) {
  Fly(40.0, 0.0);  // taxiing
  diss->Step();
  EXPECT_EQ(SpeedMps(), 0.0);
  EXPECT_EQ(DriftRad(), 0.0);
  EXPECT_EQ(Good(), 0.0);
  Fly(400.0, 0.0);
  diss->Step();
  // The speed is held at the upper limit: 361 m/s times 3.6 is 1299.6 km/h.
  EXPECT_NEAR(m_host.Var("DISS Wspeed", "kilometer per hour"), 1299.6, 1e-9);
  EXPECT_EQ(Good(), 0.0);
}

TEST_F(CSystemDISSTest, InFlightTheMeasurementCarriesASmallErrorThatChangesFromStepToStep) {
  Fly(200.0, 0.0);
  diss->Step();
  const double first = SpeedMps();
  // Draw 0 adds the full 0.4 %, giving 200.8 m/s; draw 32767 then gives the full negative drift
  // error, pi/540, with no side speed to add to it.
  EXPECT_NEAR(first, 200.0 * 1.004, 1e-9);            // draws 0, 32767
  EXPECT_NEAR(DriftRad(), -0.005817764173314431, 1e-12);
  EXPECT_EQ(Good(), 1.0);
  diss->Step();                                        // draws 16383, 100
  EXPECT_NE(SpeedMps(), first);
  // The error can be at most 0.4 % of 200, which is 0.8 m/s. The drift bound is pi/540 rounded up
  // a little.
  EXPECT_LE(std::fabs(SpeedMps() - 200.0), 0.8);
  EXPECT_LE(std::fabs(DriftRad()), 0.00582);
}

}  // namespace
