/*
 * Tests dead reckoning and steering at two levels: the free functions on plain numbers, then a
 * whole ANU object driven through the named variables of a fake host. At object level a test sets
 * switches, course, drift and wind on the host, calls Step with a time in seconds, and reads back
 * the S and V counters, the LBU deviation, the course signal and the key events. S and V
 * accumulate from step to step, and the deviation follows the change in V. The previous V is kept
 * in a global, not in the object, so it has to be brought into line when an object is replaced.
 */
#include "navcomplex/CSystemANU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/AircraftVars.h"
#include "host/KeyEvents.h"
#include "navcomplex/DeadReckoning.h"
#include "navcomplex/SteeringLaw.h"
#include "tests/navcomplex/NavHost.h"

namespace {

// MemoryModeIncrement takes course and wind direction in radians, while the tables below are in
// degrees.
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// The angle carries no sign: -1000 m gives 10 just as 1000 m does, so the side to turn to has to
// be settled by the caller. The rows at 2999 m and 3000 m show that the slope meets the limit
// without a jump.
TEST(SteeringLaw, InterceptAngleIsOneDegreePer100MetresUpToThirty) {
  struct Row {
    double deviationM, angleDeg;
  } rows[] = {{0.0, 0.0}, {1000.0, 10.0}, {-1000.0, 10.0}, {2999.0, 29.99}, {3000.0, 30.0}, {5000.0, 30.0}};
  for (const Row& r : rows) EXPECT_NEAR(navcomplex::InterceptAngleDeg(r.deviationM), r.angleDeg, 1e-12);
}

// Away from the line the result is map angle minus or plus the intercept angle, less drift: 1 km
// right of a 30-degree line gives 30 - 10 = 20, and 5 km left with 2 degrees of drift gives 30 +
// 30 - 2 = 58. Closing on the line, the distance to go is deviation / sin(offset), so 0.5 km at 30
// degrees leaves 1 km; once that is inside the turn lead, the line's own course is steered.
TEST(SteeringLaw, SteeringCourseForDeviationCourseAndSpeed) {
  struct Row {
    double deviationKm, mapDeg, courseDeg, driftDeg, speedMps, expectedDeg;
    const char* why;
  } rows[] = {
      {0.2, 30.0, 30.0, 5.0, 200.0, 25.0, "inside 0.3 km: the line less drift"},
      {1.0, 30.0, 30.0, 0.0, 200.0, 20.0, "1 km right, on the line's course: 10-degree intercept"},
      {-5.0, 30.0, 30.0, 2.0, 200.0, 58.0, "5 km left: 30-degree intercept, less drift"},
      {1.0, 0.0, 10.0, 0.0, 200.0, 350.0, "turned away from the line (offset 350): intercept"},
      {1.0, 0.0, 350.0, 0.0, 200.0, 350.0, "1 km out at 10 degrees: 5.8 km to go, 1.3 km lead: keep intercepting"},
      {0.5, 0.0, 330.0, 0.0, 200.0, 0.0, "0.5 km out at 30 degrees: 1 km to go inside a 4.1 km lead: turn on"},
      {0.5, 0.0, 330.0, 0.0, 0.0, 355.0, "no ground speed: no lead, keep intercepting"},
      {-0.5, 0.0, 30.0, 0.0, 200.0, 0.0, "mirror image on the left"},
  };
  for (const Row& r : rows) {
    // The deviation goes in twice, in kilometres and in metres, and both must describe the same
    // distance. The initializer is positional, so its order has to match the struct.
    navcomplex::SteeringInputs in{r.deviationKm, r.deviationKm * 1000.0, r.mapDeg, r.courseDeg, r.driftDeg,
                                  r.speedMps};
    EXPECT_NEAR(navcomplex::SteeringCourseDeg(in), r.expectedDeg, 1e-9) << r.why;
  }
}

TEST(SteeringLaw, DeviationFollowsVAndStopsAt25Km) {
  EXPECT_DOUBLE_EQ(navcomplex::NextLateralDeviationKm(1.0, 3.5, 3.0), 1.5);
  // The limit applies to the sum: 24.9 + (1.0 - 0.0) = 25.9 is held at 25.
  EXPECT_DOUBLE_EQ(navcomplex::NextLateralDeviationKm(24.9, 1.0, 0.0), 25.0);
  EXPECT_DOUBLE_EQ(navcomplex::NextLateralDeviationKm(-24.9, -1.0, 0.0), -25.0);
}

TEST(DeadReckoning, MemoryModeDriftIsTrackLessCourseWithinHalfATurn) {
  struct Row {
    double courseDeg, trackDeg, driftDeg;
    const char* why;
  } rows[] = {
      {10.0, 10.0, 0.0, "no wind"},
      {100.0, 100.0, 0.0, "no wind, beyond 90: the track keeps its quadrant"},
      {350.0, 345.0, -5.0, "wind from the right"},
      {5.0, 355.0, -10.0, "across north: 350 becomes -10"},
      {355.0, 5.0, 10.0, "across north the other way"},
  };
  for (const Row& r : rows) {
    const double tasMps = 200.0;
    const double groundMps = 190.0;
    // The wind is what turns the airspeed vector into the ground vector.
    const double wx = groundMps * std::cos(r.trackDeg * kRadPerDeg) - tasMps * std::cos(r.courseDeg * kRadPerDeg);
    const double wy = groundMps * std::sin(r.trackDeg * kRadPerDeg) - tasMps * std::sin(r.courseDeg * kRadPerDeg);
    // Airspeed and ground speed differ here (200 and 190), so equal course and track would still
    // give a 10 m/s headwind. Rows meant to have no wind therefore pass the ground speed as
    // airspeed with zero wind, which keeps the expected distance the same for every row.
    const bool calm = r.courseDeg == r.trackDeg;
    const double windMps = calm ? 0.0 : std::hypot(wx, wy);
    const double windRad = std::atan2(wy, wx);
    const navcomplex::MemoryIncrement inc =
        navcomplex::MemoryModeIncrement(r.courseDeg * kRadPerDeg, calm ? groundMps : tasMps, windRad, windMps,
                                        0.0, 2.0);
    ASSERT_TRUE(inc.integrated) << r.why;
    EXPECT_NEAR(inc.driftDeg, r.driftDeg, 1e-9) << r.why;
    // Two seconds at 190 m/s cover 380 m; on a track of 10 degrees that is about 374.2 m along and
    // 66.0 m across.
    EXPECT_NEAR(inc.step.alongM, groundMps * 2.0 * std::cos(r.trackDeg * kRadPerDeg), 1e-9) << r.why;
    EXPECT_NEAR(inc.step.acrossM, groundMps * 2.0 * std::sin(r.trackDeg * kRadPerDeg), 1e-9) << r.why;
  }
}

TEST(DeadReckoning, MemoryModeWithoutGroundSpeedIntegratesNothing) {
  // 100 m/s north into a 100 m/s wind blowing south.
  const navcomplex::MemoryIncrement inc = navcomplex::MemoryModeIncrement(0.0, 100.0, 180.0 * kRadPerDeg, 100.0, 0.0, 1.0);
  // In doubles the two vectors need not cancel completely, as the sine of 180 degrees comes out
  // near 1.2e-16. The exact comparisons require that such a remainder is neither integrated nor
  // turned into a drift angle.
  EXPECT_FALSE(inc.integrated);
  EXPECT_EQ(inc.step.alongM, 0.0);
  EXPECT_EQ(inc.step.acrossM, 0.0);
  EXPECT_EQ(inc.driftDeg, 0.0);
}

class CSystemANUTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the object exists, so that a later reading of 0 proves the constructor wrote it.
    m_host.SetVar("NAS1 S coordinate", 77.0, "meters");
    anu = std::make_unique<navcomplex::CSystemANU>();
    m_host.SetVar("NAS1 Counters Switch", 1, "number");
    m_host.SetVar("NAS1 Mode Switch", 1, "number");
  }
  void TearDown() override { anu.reset(); }
  void Set(const char* name, double value, const char* units) { m_host.SetVar(name, value, units); }
  double Get(const char* name, const char* units) { return m_host.Var(name, units); }
  const std::vector<simhost::KeyEventRecord>& KeyEvents() { return m_host.Host().KeyLog(); }

  // Declared before the ANU so that it outlives it: members are destroyed in reverse order, and
  // the ANU holds handles on this host's variables.
  navtest::NavHost m_host;
  std::unique_ptr<navcomplex::CSystemANU> anu;
};

TEST_F(CSystemANUTest, CreationClearsTheCounters) {
  EXPECT_EQ(Get("NAS1 S coordinate", "meters"), 0.0);
  EXPECT_EQ(Get("NAS1 V coordinate", "meters"), 0.0);
}

TEST_F(CSystemANUTest, CountersSwitchOffLeavesEverythingAsItIs) {
  Set("NAS1 Counters Switch", 0, "number");
  Set("NAS1 SAU mode", 1, "number");
  Set("DISS Wspeed", 200.0, "meters per second");
  Set("NAS1 LBU Controller", 2.0, "kilometer");
  // Counting writes is stricter than comparing values: rewriting a variable with the value it
  // already has would also fail.
  const size_t setsBefore = m_host.Asked().SetCount();
  anu->Step(1.0);
  EXPECT_EQ(m_host.Asked().SetCount(), setsBefore);
  EXPECT_TRUE(KeyEvents().empty());
}

TEST_F(CSystemANUTest, DopplerModeIntegratesAlongTheTrackRelativeToTheLine) {
  struct Row {
    int32_t mode;
    double courseDeg, mapDeg, driftDeg, dS, dV;
    const char* why;
  } rows[] = {
      {1, 40.0, 40.0, 0.0, 100.0, 0.0, "on the line's course"},
      {1, 130.0, 40.0, 0.0, 0.0, 100.0, "90 degrees right of the line"},
      {0, 80.0, 0.0, 10.0, 0.0, 100.0, "drift adds to the course; mode 0 is Doppler too"},
      {3, 40.0, 40.0, 0.0, 0.0, 0.0, "mode 3: no dead reckoning"},
  };
  for (const Row& r : rows) {
    // Step adds to the counters, so each row has to start from zero. Half a second at 200 m/s
    // gives the 100 m expected, split by course + drift - map angle: 80 + 10 - 0 = 90 puts all of
    // it in V.
    Set("NAS1 S coordinate", 0.0, "meters");
    Set("NAS1 V coordinate", 0.0, "meters");
    Set("NAS1 Mode Switch", r.mode, "number");
    Set("DISS Wspeed", 200.0, "meters per second");
    Set("DISS Drift Angle", r.driftDeg, "degree");
    Set("KS8 Primary Course Signal", r.courseDeg, "degree");
    Set("NAS1 Map Angle", r.mapDeg, "degree");
    anu->Step(0.5);
    EXPECT_NEAR(Get("NAS1 S coordinate", "meters"), r.dS, 1e-9) << r.why;
    EXPECT_NEAR(Get("NAS1 V coordinate", "meters"), r.dV, 1e-9) << r.why;
  }
}

TEST_F(CSystemANUTest, MemoryModeFliesTheTrueAirspeedAlongTheCoursePlusTheWind) {
  Set("NAS1 Mode Switch", 2, "number");
  m_host.Host().SetAircraftVar(host::XML_AIRSPEED_TRUE, 200.0);  // m/s
  Set("KS8 Primary Course Signal", 100.0, "degree");
  Set("NAS1 Map Angle", 100.0, "degree");
  Set("NAS1 WC NavWind Speed", 0.0, "meters per second");
  anu->Step(1.0);
  // Course 100 with no wind tracks 100: straight along the line.
  EXPECT_NEAR(Get("NAS1 S coordinate", "meters"), 200.0, 1e-9);
  EXPECT_NEAR(Get("NAS1 V coordinate", "meters"), 0.0, 1e-9);
  // A 20 m/s wind blowing toward 190 (from the left of the line) pushes V right.
  Set("NAS1 WC NavWind Angle", 190.0 * kRadPerDeg, "radian");
  Set("NAS1 WC NavWind Speed", 20.0, "meters per second");
  anu->Step(1.0);
  // Both counters continue from the first step: S goes from 200 to 400, and V gains the 20 m the
  // wind adds in one second.
  EXPECT_NEAR(Get("NAS1 S coordinate", "meters"), 400.0, 1e-9);
  EXPECT_NEAR(Get("NAS1 V coordinate", "meters"), 20.0, 1e-9);
}

TEST_F(CSystemANUTest, TheDeviationResetResynchronisesWithoutMovingTheDeviation) {
  Set("NAS1 SAU mode", 1, "number");
  Set("NAS1 Mode Switch", 3, "number");  // V moved by hand only
  Set("NAS1 LBU Controller", 1.0, "kilometer");
  Set("NAS1 V coordinate", 3.0, "kilometer");
  Set("NAS1 ANU Vprev reset", 1, "number");
  // With the flag set, the step stores V = 3 as the previous V and leaves the deviation alone;
  // otherwise 1 + (3 - 0) would make it 4. The step also clears the flag, so the next one follows
  // V again: 1 + (3.5 - 3) = 1.5.
  anu->Step(0.5);
  EXPECT_EQ(Get("NAS1 ANU Vprev reset", "number"), 0.0);
  EXPECT_NEAR(Get("NAS1 LBU Controller", "kilometer"), 1.0, 1e-12);
  EXPECT_NEAR(navcomplex::g_previousVKm, 3.0, 1e-12);
  Set("NAS1 V coordinate", 3.5, "kilometer");
  anu->Step(0.5);
  EXPECT_NEAR(Get("NAS1 LBU Controller", "kilometer"), 1.5, 1e-12);
  Set("NAS1 V coordinate", 30.0, "kilometer");
  anu->Step(0.5);
  EXPECT_NEAR(Get("NAS1 LBU Controller", "kilometer"), 25.0, 1e-12);
}

TEST_F(CSystemANUTest, AFreshAnuDoesNotCarryTheOldPreviousVIntoTheDeviation) {
  Set("NAS1 SAU mode", 1, "number");
  Set("NAS1 Mode Switch", 3, "number");
  Set("NAS1 V coordinate", 4.0, "kilometer");
  anu->Step(0.5);
  ASSERT_NEAR(Get("NAS1 LBU Controller", "kilometer"), 4.0, 1e-12);
  anu.reset();
  anu = std::make_unique<navcomplex::CSystemANU>();  // clears V
  // Creation set V back to 0 but left the deviation at 4 km. A previous V still at 4 would make
  // this step add 0 - 4 and pull the deviation to 0.
  anu->Step(0.5);
  EXPECT_NEAR(Get("NAS1 LBU Controller", "kilometer"), 4.0, 1e-12);
}

TEST_F(CSystemANUTest, SteeringSendsTheWholeDegreesOfTheCourseToTheHeadingBug) {
  Set("NAS1 SAU mode", 1, "number");
  Set("NAS1 LBU Controller", 0.2, "kilometer");
  Set("NAS1 Map Angle", 0.0, "degree");
  Set("DISS Drift Angle", 0.1, "degree");
  anu->Step(0.5);
  EXPECT_NEAR(Get("ANU Course Signal", "degree"), 359.9, 1e-9);
  ASSERT_EQ(KeyEvents().size(), 1u);
  EXPECT_EQ(KeyEvents()[0].eventId, host::KEY_HEADING_BUG_SET);
  // The fraction is dropped, not rounded: 359.9 rounded would give 360, outside the 0 to 359 range
  // of whole degrees.
  EXPECT_EQ(KeyEvents()[0].value, 359u);
  // Mode 3 steers with no drift correction.
  Set("NAS1 Mode Switch", 3, "number");
  anu->Step(0.5);
  // The drift of 0.1 degrees is still set on the host, so applying it would give 359.9 again.
  EXPECT_EQ(Get("ANU Course Signal", "degree"), 0.0);
  ASSERT_FALSE(KeyEvents().empty());
  EXPECT_EQ(KeyEvents().back().value, 0u);
}

TEST_F(CSystemANUTest, AGarbledInputNeverReachesTheHeadingBug) {
  Set("NAS1 SAU mode", 1, "number");
  Set("NAS1 Map Angle", NAN, "degree");
  // NaN makes every ordered comparison false, so a range test that only looks for values too low
  // or too high would let it pass.
  anu->Step(0.5);
  EXPECT_TRUE(KeyEvents().empty());
}

}  // namespace
