/*
 * Turns two positions into range and bearing, then grades a vehicle by where it is and how fast it
 * closes. ClassifyVehicle takes rates from the previous record and calls GreatCircle only in
 * positions-only mode. SelectVehicle reads the category stored there, so it must run afterwards.
 * Nothing is kept between calls.
 */
#include "trafficscope/TrafficMath.h"

#include <algorithm>
#include <cmath>

namespace trafficscope {

RangeBearing GreatCircle(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
  const double phi1 = lat1Deg / kDegPerRad;
  const double lambda1 = lon1Deg / kDegPerRad;
  const double phi2 = lat2Deg / kDegPerRad;
  const double lambda2 = lon2Deg / kDegPerRad;
  const double sinHalfPhi = std::sin((phi1 - phi2) / 2.0);
  const double sinHalfLambda = std::sin((lambda1 - lambda2) / 2.0);
  const double a = sinHalfPhi * sinHalfPhi + std::cos(phi2) * std::cos(phi1) * sinHalfLambda * sinHalfLambda;
  RangeBearing out{a, 180.0};
  // A NaN fails this test and is returned as the distance, with bearing 180.
  if (a > 0.0) {
    const double s = std::sqrt(a);
    out.distanceNm = s < 1.0 ? 2.0 * std::asin(s) * kEarthRadiusNm : kHalfCircumferenceNm;
    const double delta = out.distanceNm / kEarthRadiusNm;
    const double cosine =
        (std::sin(phi2) - std::sin(phi1) * std::cos(delta)) / (std::cos(phi1) * std::sin(delta));
    out.bearingDeg = std::acos(std::clamp(cosine, -1.0, 1.0)) * kDegPerRad;
  }
  // West of the user: the arc cosine gives the angle the other way round.
  if (std::sin(lambda1 - lambda2) > 0.0) out.bearingDeg = 360.0 - out.bearingDeg;
  return out;
}

namespace {

// Time-based alert: closing fast enough that the closest approach comes
// within `timeSec`, and the altitude difference projected to it within `altFt`.
bool AlertByTime(double q, double tau, double diffFt, double relVsFpm, double timeSec, double altFt) {
  const double t = timeSec > 0.001 ? timeSec : 0.001;
  if (!(q >= 1.0 / t)) return false;
  // Feet per minute times seconds over 60: 2000 ft above, closing vertically at -3000 fpm with tau
  // 30 s, projects to 500 ft, within 1200 but not 300.
  const double projected = diffFt + relVsFpm * tau / 60.0;
  return (diffFt >= 0.0 && projected < altFt) || (diffFt < 0.0 && projected > -altFt);
}

}  // namespace

// The rates are divided by dtSec, so it must be above zero.
void ClassifyVehicle(VehicleRecord& v, const VehicleRecord& previous, double dtSec, double userVsFpm,
                     bool positionsOnly, const TrafficWindows& w, const AlertThresholds& t) {
  double heightFt = v.heightAboveGroundFt;
  if (positionsOnly) {
    const RangeBearing moved =
        GreatCircle(previous.latitudeDeg, previous.longitudeDeg, v.latitudeDeg, v.longitudeDeg);
    v.groundSpeedKt = std::max(1.0, moved.distanceNm * 3600.0 / dtSec);
    v.verticalSpeedFpm = (v.altitudeFt - previous.altitudeFt) / dtSec * 60.0;
    // The record's own height is not used in this mode; 100 passes the 50 ft gate below.
    heightFt = 100.0;
  }
  const double relVsFpm = v.verticalSpeedFpm - userVsFpm;
  v.closureRateFtps = (previous.slantRangeFt - v.slantRangeFt) / dtSec;
  const double diff = v.altitudeDiffFt;
  int32_t category = v.category;
  if (heightFt >= w.otherMinRAltFt && diff <= w.otherAboveFt && -diff <= w.otherBelowFt) category = kOther;
  if (heightFt >= 50.0) {
    if (v.distanceNm <= w.listedRangeNm && diff <= w.listedAboveFt && -diff <= w.listedBelowFt) {
      category = std::max<int32_t>(category, kListed);
    }
    // Closure over range is the inverse of the time to contact: 1000 ft/s at 30000 ft gives tau 30
    // s. The floors avoid dividing by zero when the range is zero or the vehicle is not closing.
    const double q = v.closureRateFtps / std::max(v.slantRangeFt, 0.0001);
    const double tau = 1.0 / std::max(q, 1e-10);
    if (AlertByTime(q, tau, diff, relVsFpm, t.timeMaxSec, t.altMaxFt)) category = std::max<int32_t>(category, kMaxAlert);
    if (v.distanceNm <= t.distMaxNm && std::fabs(diff) < t.altMaxFt) category = std::max<int32_t>(category, kMaxAlert);
    if (AlertByTime(q, tau, diff, relVsFpm, t.timeMinSec, t.altMinFt)) category = kMinAlert;
    if (v.distanceNm <= t.distMinNm && std::fabs(diff) < t.altMinFt) category = kMinAlert;
  }
  v.category = category;
}

void SelectVehicle(const VehicleRecord& v, VehicleRecord& selected) {
  if (v.category != kMaxAlert && v.category != kMinAlert) return;
  // A zero-filled selection has distance 0, so the distance test below would shut out a first
  // alert at any real range; it is taken outright.
  if (selected.category <= 0) selected = v;
  if (v.category >= selected.category && selected.distanceNm >= v.distanceNm) selected = v;
}

}  // namespace trafficscope
