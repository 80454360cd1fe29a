#include "navcomplex/DopplerMeasurement.h"

#include <cmath>

#include "navcomplex/RandomSource.h"

namespace navcomplex {
namespace {
constexpr double kDriftErrorHalfRad = 0.005817764173314431;      // pi/540
constexpr double kDriftErrorPerDraw = 3.5509898210482685e-07;    // (pi/270) / 32767
}  // namespace

DopplerMeasurement MeasureGroundVelocity(double forwardFtps, double sideFtps, int32_t (*draw)()) {
  const double speedFtps = std::sqrt(forwardFtps * forwardFtps + sideFtps * sideFtps);
  // NaN would slip past both limits into a "valid" measurement.
  if (!std::isfinite(speedFtps)) return {0.0, 0.0, false};
  if (speedFtps < kDopplerMinSpeedFtps) return {0.0, 0.0, false};
  if (speedFtps > kDopplerMaxSpeedFtps) return {kDopplerMaxSpeedFtps, 0.0, false};

  const double r1 = draw != nullptr ? draw() : 0;
  const double r2 = draw != nullptr ? draw() : 0;
  // The drift is taken from the true speed, before the speed error is added.
  double driftRad = std::asin(sideFtps / speedFtps);
  const double measuredFtps = speedFtps + 0.004 * speedFtps * (1.0 - 2.0 * r1 / kRandomMax);
  driftRad = driftRad + kDriftErrorHalfRad - r2 * kDriftErrorPerDraw;
  return {measuredFtps, driftRad, true};
}

}  // namespace navcomplex
