/*
 * Picks one of two headings, the drift-corrected line direction or an intercept, by weighing the
 * distance left to the line against the room the turn needs. Offsets are mirrored by side, so one
 * geometry serves both.
 */
#include "navcomplex/SteeringLaw.h"

#include <algorithm>
#include <cmath>

#include "navcomplex/Normalize360.h"

namespace navcomplex {
namespace {
constexpr double kGravityMps2 = 9.81;
constexpr double kTurnBankRad = 0.2617993877991494;  // 15 degrees
constexpr double kHalfDegInRad = 0.008726646259971648;
constexpr double kRadPerDeg = 0.017453292519943295;
}  // namespace

double InterceptAngleDeg(double deviationM) {
  const double distanceM = std::fabs(deviationM);
  return distanceM < 3000.0 ? 0.01 * distanceM : 30.0;
}

double NextLateralDeviationKm(double deviationKm, double vKm, double previousVKm) {
  // Excess beyond the limit is dropped: 24.5 km plus a 1 km move gives 25, and a later move back
  // counts from 25.
  return std::clamp(deviationKm + (vKm - previousVKm), -kDeviationLimitKm, kDeviationLimitKm);
}

double SteeringCourseDeg(const SteeringInputs& in) {
  const double alongLineDeg = Normalize360(in.mapAngleDeg - in.driftDeg);
  if (std::fabs(in.deviationKm) < kSteeringInnerBandKm) return alongLineDeg;

  const double lm = in.deviationM;
  const double k = InterceptAngleDeg(lm);
  const double interceptDeg =
      lm >= 0.0 ? Normalize360(in.mapAngleDeg - k - in.driftDeg) : Normalize360(in.mapAngleDeg + k - in.driftDeg);
  // How far the present course already turns toward the line.
  const double offsetDeg =
      lm >= 0.0 ? Normalize360(in.mapAngleDeg - in.courseDeg) : Normalize360(in.courseDeg - in.mapAngleDeg);
  // At 0 the course is parallel to the line and the sine below would be zero; above 180 it leads
  // away. Neither closes on the line, so intercept.
  if (offsetDeg == 0.0 || offsetDeg > 180.0) return interceptDeg;

  // At 100 m/s the radius is about 3804 m, and a 30 degree offset needs a lead of about 1019 m. A
  // 600 m deviation leaves 1200 m to run, so the intercept holds; 500 m leaves 1000 m, so the turn
  // begins.
  const double w = in.groundSpeedMps;
  const double turnRadiusM = w * w / (kGravityMps2 * std::tan(kTurnBankRad));
  const double leadM = turnRadiusM * std::tan(offsetDeg * kHalfDegInRad);
  const double distanceM = std::fabs(lm / std::sin(offsetDeg * kRadPerDeg));
  return distanceM > leadM ? interceptDeg : alongLineDeg;
}

}  // namespace navcomplex
