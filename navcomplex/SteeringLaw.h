// The ANU's steering law: the heading to fly to regain and hold the map line.
//
// Deviation L is positive to the right of the line. Inside 0.3 km the heading
// is the line's direction corrected for drift. Further out the aircraft
// intercepts at 1 degree per 100 m of deviation, at most 30 degrees, and
// begins the turn onto the line when the distance to it along the present
// course is no longer greater than the lead of a 15-degree-bank turn at the
// present ground speed. Angles in degrees, result 0..360.
#pragma once

namespace navcomplex {

struct SteeringInputs {
  double deviationKm;  // the same deviation, read in kilometres ...
  double deviationM;   // ... and in metres
  double mapAngleDeg;
  double courseDeg;
  double driftDeg;  // track less course
  double groundSpeedMps;
};

double SteeringCourseDeg(const SteeringInputs& in);

// 0.01 degree per metre of deviation (either side), 30 from 3000 m out.
double InterceptAngleDeg(double deviationM);

// The deviation after V moved from previousVKm to vKm, held to +-25 km.
double NextLateralDeviationKm(double deviationKm, double vKm, double previousVKm);

constexpr double kSteeringInnerBandKm = 0.3;
constexpr double kDeviationLimitKm = 25.0;

}  // namespace navcomplex
