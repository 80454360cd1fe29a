// Scenarios: navcomplex.so loaded by the stand-in host, flown by its flight
// model. Each writes scenario-out/<name>/trace.csv and, where gnuplot is
// installed, PNG plots; the outcomes are asserted on the numbers either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ScenarioRig.h"

namespace {

using navscenario::kFrameSec;
using navscenario::ScenarioRig;
using simhost::HeadingErrorDeg;

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

void StartKs8(ScenarioRig& rig, int mode) {
  rig.SetVar("KS8 Power Source Line", 1, "number");
  rig.SetVar("KS8 Mode Selector", mode, "number");
  rig.SetVar("KS8 Latitude Selector", rig.model.state.latitudeDeg, "degree");
}

// Aligns the KS-8's main gyro to magnetic heading on the ground: coordination
// button held, then released, so the error ends within 0.1 degree.
void AlignOnGround(ScenarioRig& rig) {
  StartKs8(rig, 0);
  rig.SetVar("KS8 Coord Button", 1, "number");
  rig.Run(130.0);
  rig.SetVar("KS8 Coord Button", 0, "number");
  rig.Run(10.0);
}

double MagneticHeading(const ScenarioRig& rig) {
  const double m = std::fmod(rig.model.state.trueHeadingDeg - rig.model.state.magneticVariationDeg + 360.0, 360.0);
  return m;
}

TEST(NavScenario, Ks8SlavedGyroClosesItsErrorAtItsRateAndStopsInsideItsBand) {
  ScenarioRig rig("ks8-slaving");
  ASSERT_TRUE(rig.Loaded()) << rig.LoadError();
  rig.model.state = {55.0, 37.0, 45.0, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0};
  rig.Columns({"time_s", "primary_deg", "secondary_deg", "magnetic_heading_deg", "error_deg", "phase"});
  StartKs8(rig, 0);

  struct Phase {
    double rateDegPerSec, bandDeg;
  };
  double phase = 0;
  double previousError = NAN;
  int checkedFrames = 0;
  int badRateFrames = 0;
  auto sample = [&](const Phase& p) {
    const double primary = rig.GetVar("KS8 Primary Course Signal", "degree");
    const double error = HeadingErrorDeg(MagneticHeading(rig), primary);  // course less reference
    rig.Record({rig.TimeSec(), primary, rig.GetVar("KS8 Secondary Course Signal", "degree"), MagneticHeading(rig),
                error, phase});
    // While well outside the band, every frame closes exactly rate x frame.
    if (std::isfinite(previousError) && std::fabs(previousError) > p.bandDeg + p.rateDegPerSec * kFrameSec) {
      ++checkedFrames;
      if (std::fabs(std::fabs(previousError) - std::fabs(error) - p.rateDegPerSec * kFrameSec) > 1e-6) {
        ++badRateFrames;
      }
    }
    previousError = error;
  };

  // From the gyro's random starting error (at most 180 degrees: 360 s).
  const Phase slow{0.5, 0.1};
  rig.Run(400.0, [&] { sample(slow); });
  EXPECT_LE(std::fabs(previousError), 0.1);
  rig.Run(60.0, [&] { sample(slow); });
  EXPECT_LE(std::fabs(previousError), 0.1) << "stays inside the band";

  // A known error: slew the main gyro free by 30 degrees, then slave it with the button held.
  phase = 1;
  rig.SetVar("KS8 Mode Selector", 1, "number");
  rig.SetVar("KS8 Course Selector", 2, "number");
  rig.Run(10.0);
  rig.SetVar("KS8 Course Selector", 0, "number");
  rig.SetVar("KS8 Mode Selector", 0, "number");
  rig.SetVar("KS8 Coord Button", 1, "number");
  previousError = NAN;
  const int slowChecked = checkedFrames;
  const Phase fast{3.0, 0.8};
  rig.Run(15.0, [&] { sample(fast); });
  EXPECT_GT(checkedFrames - slowChecked, 150) << "about 9.7 s of closing at 3 deg/s";
  EXPECT_LE(std::fabs(previousError), 0.8);
  EXPECT_GT(std::fabs(previousError), 0.8 - 3.0 * kFrameSec) << "stops at the band's edge";
  EXPECT_EQ(badRateFrames, 0) << "of " << checkedFrames << " frames";

  rig.WriteCsv();
  rig.PlotTimeSeries("course.png", {{2, 3, 4}, {5}});
}

TEST(NavScenario, Ks8FreeGyroDriftsNoMoreThanItsDriftRateWhenTheLatitudeSettingMatches) {
  ScenarioRig rig("ks8-free-gyro");
  ASSERT_TRUE(rig.Loaded()) << rig.LoadError();
  // Flying due north: no eastward motion, so no meridian convergence.
  rig.model.state = {55.0, 37.0, 0.0, 200.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  rig.Columns({"time_s", "primary_deg", "gyro_error_deg", "latitude_deg", "east_km", "north_km"});
  StartKs8(rig, 1);
  rig.Run(1.0);
  const double start = rig.GetVar("KS8 Primary Course Signal", "degree");
  auto sample = [&] {
    const double primary = rig.GetVar("KS8 Primary Course Signal", "degree");
    rig.Record({rig.TimeSec(), primary, HeadingErrorDeg(start, primary), rig.model.state.latitudeDeg,
                rig.EastM() / 1000.0, rig.NorthM() / 1000.0});
  };
  rig.Run(600.0, sample);
  const double wanderDeg = std::fabs(HeadingErrorDeg(start, rig.GetVar("KS8 Primary Course Signal", "degree")));
  // 2 degrees per hour, plus the Earth-rate term of the 1.1 degrees of latitude flown since the setting.
  const double latitudeTermDeg =
      600.0 / 240.0 * std::fabs(std::sin(rig.model.state.latitudeDeg * kRadPerDeg) - std::sin(55.0 * kRadPerDeg));
  EXPECT_LE(wanderDeg, 600.0 / 1800.0 + latitudeTermDeg + 1e-9);

  // With the setting at the equator the Earth's rotation shows: 15 sin(56) deg/h, 2.1 in 10 min.
  rig.SetVar("KS8 Latitude Selector", 0.0, "degree");
  const double before = rig.GetVar("KS8 Primary Course Signal", "degree");
  rig.Run(600.0, sample);
  const double earthDeg = std::fabs(HeadingErrorDeg(before, rig.GetVar("KS8 Primary Course Signal", "degree")));
  EXPECT_NEAR(earthDeg, 2.5 * std::sin(56.0 * kRadPerDeg), 600.0 / 1800.0 + 0.05);

  rig.WriteCsv();
  rig.PlotTimeSeries("gyro.png", {{3}, {4}});
}

TEST(NavScenario, DissMeasuresInFlightShowsCheckValuesAndLosesTheGroundBankedOrSlow) {
  ScenarioRig rig("diss");
  ASSERT_TRUE(rig.Loaded()) << rig.LoadError();
  // Heading north at 200 m/s in a 20 m/s wind from the east: drifting left.
  rig.model.state = {55.0, 37.0, 0.0, 200.0, 90.0, 20.0, 0.0, 0.0, 0.0};
  rig.model.maxBankDeg = 45.0;
  rig.SetVar("DISS Power Source Line", 1, "number");
  rig.SetVar("NAS1 Mode Switch", 1, "number");
  rig.Columns({"time_s", "true_speed_mps", "diss_speed_mps", "true_drift_deg", "diss_drift_deg", "signal_good",
               "bank_deg", "phase"});
  double phase = 0;
  auto sample = [&] {
    const double f = rig.model.ForwardGroundMps();
    const double s = rig.model.SideGroundMps();
    rig.Record({rig.TimeSec(), std::hypot(f, s), rig.GetVar("DISS Wspeed", "meters per second"),
                std::asin(s / std::hypot(f, s)) / kRadPerDeg, rig.GetVar("DISS Drift Angle", "degree"),
                rig.GetVar("DISS Signal Good", "number"), rig.model.state.bankDeg, phase});
  };
  rig.Run(30.0, sample);
  int checked = 0;
  for (const auto& row : rig.Rows()) {
    if (row[0] < 1.0) continue;
    ++checked;
    EXPECT_LE(std::fabs(row[2] - row[1]), 0.004 * row[1] + 1e-9);
    EXPECT_LE(std::fabs(row[4] - row[3]), 1.0 / 3.0 + 1e-9);
    EXPECT_EQ(row[5], 1.0);
  }
  ASSERT_GT(checked, 500);
  EXPECT_NEAR(rig.Rows().back()[3], -std::asin(20.0 / std::hypot(200.0, 20.0)) / kRadPerDeg, 1e-9);

  phase = 1;  // check mode
  rig.SetVar("NAS1 Mode Switch", 0, "number");
  rig.Run(2.0, sample);
  EXPECT_NEAR(rig.GetVar("DISS Wspeed", "kilometer per hour"), 689.0, 1e-9);
  EXPECT_EQ(rig.GetVar("DISS Drift Angle", "radian"), 0.0);
  EXPECT_EQ(rig.GetVar("DISS Signal Good", "number"), 1.0);

  phase = 2;  // a steep right turn: bank -45 in the host's sign
  rig.SetVar("NAS1 Mode Switch", 1, "number");
  rig.model.SetHeadingBug(170.0);
  rig.Run(8.0, sample);
  EXPECT_LT(rig.model.state.bankDeg, -30.0);
  EXPECT_EQ(rig.GetVar("DISS Signal Good", "number"), 0.0);
  int lostRows = 0;
  const std::vector<double>* previous = nullptr;
  for (const auto& row : rig.Rows()) {
    if (row[7] == 2 && row[5] == 0.0) {
      ++lostRows;
      EXPECT_LT(row[6], -30.0) << "lost only beyond 30 degrees, at " << row[0];
      // Speed and drift keep the values of the last good measurement.
      EXPECT_EQ(row[2], (*previous)[2]);
      EXPECT_EQ(row[4], (*previous)[4]);
    }
    previous = &row;
  }
  EXPECT_GT(lostRows, 18 * 4);

  phase = 3;  // slow: 40 m/s, no wind, level
  rig.model = simhost::FlightModel{};
  rig.model.state = {55.0, 37.0, 0.0, 40.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  rig.Run(2.0, sample);
  EXPECT_EQ(rig.GetVar("DISS Wspeed", "meters per second"), 0.0);
  EXPECT_EQ(rig.GetVar("DISS Drift Angle", "radian"), 0.0);
  EXPECT_EQ(rig.GetVar("DISS Signal Good", "number"), 0.0);

  rig.WriteCsv();
  rig.PlotTimeSeries("diss.png", {{2, 3}, {4, 5}, {6, 7}});
}

struct SteeringRun {
  double firstInsideSec = NAN;   // first time |deviation| < 0.3 km
  double worstAfterKm = 0.0;     // largest |deviation| from 60 s after that on
  double worstTruthAfterKm = 0.0;
  size_t bugEvents = 0;
};

// 5 km right of an eastbound line, heading 60: a 30-degree intercept.
SteeringRun FlySteering(ScenarioRig& rig, int navMode, double windFromDeg, double windSpeedMps) {
  // Parked, in calm air, while the gyro aligns; then airborne in the wind.
  rig.model.state = {55.0, 37.0, 60.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  AlignOnGround(rig);
  rig.model.state.trueAirspeedMps = 200.0;
  rig.model.state.windFromDeg = windFromDeg;
  rig.model.state.windSpeedMps = windSpeedMps;

  rig.SetVar("DISS Power Source Line", 1, "number");
  rig.SetVar("NAS1 Mode Switch", navMode, "number");
  rig.SetVar("NAS1 Map Angle", 90.0, "degree");
  // The panel's wind is the direction it carries the aircraft.
  rig.SetVar("NAS1 WC NavWind Angle", std::fmod(windFromDeg + 180.0, 360.0) * kRadPerDeg, "radian");
  rig.SetVar("NAS1 WC NavWind Speed", windSpeedMps, "meters per second");
  rig.SetVar("NAS1 LBU Controller", 5.0, "kilometer");
  rig.SetVar("NAS1 ANU Vprev reset", 1, "number");
  rig.SetVar("NAS1 Counters Switch", 1, "number");
  rig.SetVar("NAS1 SAU mode", 1, "number");

  const double startNorthM = rig.NorthM();
  const double startEastM = rig.EastM();
  const double startSec = rig.TimeSec();
  rig.Columns({"time_s", "deviation_km", "true_deviation_km", "steering_course_deg", "true_heading_deg",
               "east_km", "north_km", "s_km", "v_km"});
  rig.Run(1500.0, [&] {
    // Right of an eastbound line is south of it; the line lies 5 km north of the start.
    const double truthKm = 5.0 - (rig.NorthM() - startNorthM) / 1000.0;
    rig.Record({rig.TimeSec() - startSec, rig.GetVar("NAS1 LBU Controller", "kilometer"), truthKm,
                rig.GetVar("ANU Course Signal", "degree"), rig.model.state.trueHeadingDeg,
                (rig.EastM() - startEastM) / 1000.0, (rig.NorthM() - startNorthM) / 1000.0, rig.GetVar("NAS1 S coordinate", "kilometer"),
                rig.GetVar("NAS1 V coordinate", "kilometer")});
  });
  SteeringRun run;
  for (const auto& row : rig.Rows()) {
    if (std::isnan(run.firstInsideSec) && std::fabs(row[1]) < 0.3) run.firstInsideSec = row[0];
    if (!std::isnan(run.firstInsideSec) && row[0] > run.firstInsideSec + 60.0) {
      run.worstAfterKm = std::max(run.worstAfterKm, std::fabs(row[1]));
      run.worstTruthAfterKm = std::max(run.worstTruthAfterKm, std::fabs(row[2]));
    }
  }
  run.bugEvents = rig.HeadingBugEvents();
  rig.WriteCsv();
  rig.PlotTimeSeries("deviation-course.png", {{2, 3}, {4, 5}});
  rig.PlotTrack("ground-track.png", 6, 7, "ground track (north exaggerated)", "5.0");
  return run;
}

// Inside 0.3 km the law flies the line's direction with no correction, and the
// heading bug takes whole degrees, so the deviation comes to rest at the band's
// edge; each step beyond it is met by a 3-degree intercept within seconds.
// The truth may wander further: a course anywhere within the gyro's
// 0.1-degree band (0.12 with the Doppler meter's small errors) dead-reckons up
// to 200 sin(0.12 deg) = 0.42 m/s off, over the 1500 s flown.
void ExpectHeld(const SteeringRun& run) {
  EXPECT_LT(run.worstAfterKm, 0.35);
  EXPECT_LT(run.worstTruthAfterKm, 0.3 + 200.0 * std::sin(0.12 * kRadPerDeg) * 1500.0 / 1000.0);
}

TEST(NavScenario, AnuInDopplerModeSteersOntoTheLineAndHoldsIt) {
  ScenarioRig rig("anu-doppler");
  ASSERT_TRUE(rig.Loaded()) << rig.LoadError();
  const SteeringRun run = FlySteering(rig, 1, 0.0, 0.0);
  ASSERT_FALSE(std::isnan(run.firstInsideSec));
  EXPECT_LT(run.firstInsideSec, 300.0);
  ExpectHeld(run);
  EXPECT_GT(run.bugEvents, 1000u);
}

TEST(NavScenario, AnuInMemoryModeSteersOntoTheLineInACrosswind) {
  ScenarioRig rig("anu-memory");
  ASSERT_TRUE(rig.Loaded()) << rig.LoadError();
  const SteeringRun run = FlySteering(rig, 2, 0.0, 25.0);  // 25 m/s from the north
  ASSERT_FALSE(std::isnan(run.firstInsideSec));
  EXPECT_LT(run.firstInsideSec, 300.0);
  ExpectHeld(run);
  EXPECT_GT(run.bugEvents, 1000u);
}

}  // namespace
