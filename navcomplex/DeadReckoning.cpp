#include "navcomplex/DeadReckoning.h"

#include <cmath>

#include "navcomplex/Normalize360.h"

namespace navcomplex {
namespace {
constexpr double kDegPerRad = 57.29577951308232;
// Below this the sum of airspeed and wind is rounding noise, and so is its direction.
constexpr double kMinGroundSpeedMps = 1e-3;
}

TrackIncrement DopplerIncrement(double driftRad, double courseRad, double mapAngleRad, double groundSpeedMps,
                                double dtSec) {
  const double trackRad = driftRad + courseRad - mapAngleRad;
  return {groundSpeedMps * std::cos(trackRad) * dtSec, groundSpeedMps * std::sin(trackRad) * dtSec};
}

MemoryIncrement MemoryModeIncrement(double courseRad, double trueAirspeedMps, double windAngleRad,
                                    double windSpeedMps, double mapAngleRad, double dtSec) {
  const double x = trueAirspeedMps * std::cos(courseRad) + windSpeedMps * std::cos(windAngleRad);
  const double y = trueAirspeedMps * std::sin(courseRad) + windSpeedMps * std::sin(windAngleRad);
  const double groundSpeedMps = std::sqrt(x * x + y * y);
  // Without ground speed the track has no direction; nothing moves this step.
  if (!(groundSpeedMps >= kMinGroundSpeedMps) || !std::isfinite(groundSpeedMps)) return {{0.0, 0.0}, 0.0, false};

  // Both components decide the quadrant: an arcsine of y alone would fold a
  // track of 100 degrees onto 80.
  const double trackRad = std::atan2(y, x);
  double driftDeg = Normalize360(trackRad * kDegPerRad) - Normalize360(courseRad * kDegPerRad);
  if (driftDeg > 180.0) driftDeg -= 360.0;
  if (driftDeg < -180.0) driftDeg += 360.0;

  const double relativeRad = trackRad - mapAngleRad;
  return {{groundSpeedMps * std::cos(relativeRad) * dtSec, groundSpeedMps * std::sin(relativeRad) * dtSec},
          driftDeg,
          true};
}

}  // namespace navcomplex
