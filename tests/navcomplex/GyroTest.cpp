#include <gtest/gtest.h>

#include <cmath>

#include "navcomplex/CGyroUnit.h"
#include "navcomplex/IsClockwiseOf.h"
#include "navcomplex/Normalize360.h"
#include "host/HostEntry.h"
#include "support/X87ControlWord.h"
#include "tests/navcomplex/NavHost.h"

namespace {

using navcomplex::CGyroUnit;
using navcomplex::GyroInputs;

TEST(Normalize360, WrapsIntoOneTurnAndLeavesInRangeValuesAlone) {
  struct Row {
    double in, out;
  } rows[] = {
      {0.0, 0.0},        // lower bound is in range
      {359.9, 359.9},    // in range, unchanged
      {360.0, 0.0},      // upper bound wraps
      {725.0, 5.0},      // two turns
      {-10.0, 350.0},    // negative: one turn added
      {-360.0, 0.0},     // whole negative turn
      {-725.0, 355.0},   // truncation toward zero, then one turn
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(navcomplex::Normalize360(r.in), r.out) << r.in;
  EXPECT_LT(navcomplex::Normalize360(-1e-14), 360.0);
}

// Whatever x87 precision the host process set, inside an entry: -1e-14 + 360
// rounds to 360 in doubles and wraps to 0; a 64-bit intermediate would keep
// it below 360.
TEST(Normalize360, HostX87PrecisionChangesNoResult) {
  if (!x87::kPresent) GTEST_SKIP() << "no x87 unit";
  for (uint16_t precision : {x87::kPrecision24, x87::kPrecision53, x87::kPrecision64}) {
    if (x87::Emulated() && precision == x87::kPrecision24) continue;  // see x87::Emulated
    x87::ScopedPrecision host(precision);
    const auto normalized = [](double angle) {
      return host::HostEntryOr(-1.0, [angle] { return navcomplex::Normalize360(angle); });
    };
    EXPECT_EQ(normalized(-1e-14), 0.0) << "precision field " << precision;
    EXPECT_EQ(normalized(-10.0), 350.0) << "precision field " << precision;
    EXPECT_EQ(x87::Precision(), precision) << "the host's precision not given back";
  }
}

TEST(IsClockwiseOf, TellsWhichWayTheCourseMustTurnToReachTheReference) {
  struct Row {
    double reference, course;
    bool expected;
  } rows[] = {
      {350.0, 10.0, false},   // across north: turn the course down through 0
      {10.0, 350.0, true},    // across north the other way: turn up
      {350.0, 340.0, true},   // just below: turn up
      {350.0, 350.0, true},   // equal counts as clockwise-of for references above 180
      {200.0, 20.0, false},   // exactly opposite, reference above 180
      {200.0, 20.1, true},
      {90.0, 80.0, true},
      {90.0, 100.0, false},
      {90.0, 270.0, true},    // course >= reference + 180
      {90.0, 90.0, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(navcomplex::IsClockwiseOf(r.reference, r.course), r.expected) << r.reference << " " << r.course;
  }
}

class GyroUnitTest : public ::testing::Test {
 protected:
  void SetUp() override { m_host.Draws() = {0, 0}; }

  // A unit whose course is `courseDeg` at true heading `headingDeg`.
  static void PlaceCourse(CGyroUnit& gyro, double headingDeg, double courseDeg) {
    gyro.transportDeg = 0.0;
    gyro.offsetDeg = headingDeg - courseDeg;
  }
  static double CourseAt(const CGyroUnit& gyro, double headingDeg) {
    return navcomplex::Normalize360(headingDeg - (gyro.transportDeg + gyro.offsetDeg));
  }

  navtest::NavHost m_host;
};

TEST_F(GyroUnitTest, ConstructionDrawsOffsetAndDriftRateFromTheGenerator) {
  m_host.Draws() = {32767, 32767, 0, 0};
  CGyroUnit first(nullptr);
  EXPECT_DOUBLE_EQ(first.offsetDeg, 360.0);
  EXPECT_DOUBLE_EQ(first.driftRateDegPerSec, -1.0 / 1800.0);
  CGyroUnit second(nullptr);
  EXPECT_DOUBLE_EQ(second.offsetDeg, 0.0);
  EXPECT_DOUBLE_EQ(second.driftRateDegPerSec, 1.0 / 1800.0);
  EXPECT_EQ(m_host.SeedCalls(), 1);
}

TEST_F(GyroUnitTest, ASlavedUnitClosesAtItsRateAndStopsWithinItsBand) {
  struct Row {
    bool fast;
    double rateDegPerSec, bandDeg;
  } rows[] = {{false, 0.5, 0.1}, {true, 3.0, 0.8}};
  for (const Row& r : rows) {
    CGyroUnit gyro(nullptr);
    const double headingDeg = 100.0;
    PlaceCourse(gyro, headingDeg, 90.0);  // 10 degrees low of the magnetic reference
    const GyroInputs in{headingDeg, 0.0, 50.0, 0.0, 0.05};
    gyro.Step(in, 0, r.fast, 0, 50.0);
    EXPECT_NEAR(CourseAt(gyro, headingDeg), 90.0 + r.rateDegPerSec * 0.05, 1e-9) << r.fast;
    for (int i = 0; i < 2000; ++i) gyro.Step(in, 0, r.fast, 0, 50.0);
    const double errorDeg = std::fabs(CourseAt(gyro, headingDeg) - headingDeg);
    EXPECT_LE(errorDeg, r.bandDeg) << r.fast;
    EXPECT_GT(errorDeg + r.rateDegPerSec * 0.05, r.bandDeg - 1e-9) << "stopped at the band's edge, not beyond";
  }
}

TEST_F(GyroUnitTest, MagneticModeAimsAtTrueHeadingLessVariation) {
  CGyroUnit gyro(nullptr);
  PlaceCourse(gyro, 100.0, 95.0);
  const GyroInputs in{100.0, 10.0, 50.0, 0.0, 0.1};  // magnetic heading 90
  for (int i = 0; i < 300; ++i) gyro.Step(in, 0, true, 0, 50.0);
  EXPECT_NEAR(CourseAt(gyro, 100.0), 90.0, 0.8);
  // Mode 2 and any other value aim at true heading.
  for (int32_t mode : {2, 7}) {
    PlaceCourse(gyro, 100.0, 95.0);
    for (int i = 0; i < 300; ++i) gyro.Step(in, mode, true, 0, 50.0);
    EXPECT_NEAR(CourseAt(gyro, 100.0), 100.0, 0.8) << mode;
  }
}

TEST_F(GyroUnitTest, ReferenceJustWestOfNorthTurnsTheCourseDownThroughZero) {
  CGyroUnit gyro(nullptr);
  PlaceCourse(gyro, 350.0, 10.0);
  const GyroInputs in{350.0, 0.0, 50.0, 0.0, 1.0};
  gyro.Step(in, 2, false, 0, 50.0);
  EXPECT_NEAR(CourseAt(gyro, 350.0), 9.5, 1e-9);
  for (int i = 0; i < 60; ++i) gyro.Step(in, 2, false, 0, 50.0);
  EXPECT_NEAR(CourseAt(gyro, 350.0), 350.0, 0.1);
}

TEST_F(GyroUnitTest, SlewingAFreeUnitTurnsItsCourseAtThreeDegreesPerSecond) {
  struct Row {
    int32_t slew;
    double courseChangeDeg;
  } rows[] = {{1, -6.0}, {2, 6.0}, {3, 0.0}};
  for (const Row& r : rows) {
    CGyroUnit gyro(nullptr);
    PlaceCourse(gyro, 100.0, 50.0);
    const GyroInputs in{100.0, 0.0, 50.0, 0.0, 0.5};
    for (int i = 0; i < 4; ++i) gyro.Step(in, 1, false, r.slew, 50.0);  // 2 s
    EXPECT_NEAR(CourseAt(gyro, 100.0), 50.0 + r.courseChangeDeg, 1e-9) << r.slew;
  }
}

TEST_F(GyroUnitTest, AFreeUnitWandersWithEarthRateDriftAndMeridianConvergence) {
  CGyroUnit gyro(nullptr);
  gyro.offsetDeg = 10.0;
  gyro.driftRateDegPerSec = 0.0;
  // Latitude 90 with the setting at 0: the full 15 degrees per hour.
  gyro.Step({0.0, 0.0, 90.0, 0.0, 240.0}, 1, false, 0, 0.0);
  EXPECT_NEAR(gyro.offsetDeg, 11.0, 1e-9);
  // Setting equal to the latitude cancels the Earth's rotation; the drift rate is left.
  gyro.driftRateDegPerSec = 1.0 / 1800.0;
  gyro.Step({0.0, 0.0, 55.0, 0.0, 1800.0}, 1, false, 0, 55.0);
  EXPECT_NEAR(gyro.offsetDeg, 12.0, 1e-9);
  // Eastward motion at latitude 30 adds half the longitude change to the transport.
  gyro.Step({0.0, 0.0, 30.0, 2.0, 1.0}, 1, false, 0, 30.0);
  EXPECT_NEAR(gyro.transportDeg, 1.0, 1e-12);
}

TEST_F(GyroUnitTest, NoTimeStepMovesNothing) {
  CGyroUnit gyro(nullptr);
  PlaceCourse(gyro, 100.0, 50.0);
  const double before = gyro.offsetDeg;
  for (double dt : {0.0, -1.0, std::nan("")}) {
    for (int32_t mode : {0, 1, 2}) gyro.Step({100.0, 0.0, 80.0, 1.0, dt}, mode, false, mode == 1 ? 1 : 0, 0.0);
  }
  EXPECT_EQ(gyro.offsetDeg, before);
  EXPECT_EQ(gyro.transportDeg, 0.0);
}

}  // namespace
