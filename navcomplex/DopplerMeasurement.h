// What the DISS-013 measures of the ground velocity in normal work.
//
// Inputs are the host's ground velocity along and across the aircraft's axis
// in feet per second (side positive to the right). Between 50 and 361 m/s
// (164.04199475065616 and 1184.3832020997374 ft/s, both measured) the meter
// gives the speed with an error within +-0.4 percent and the drift angle
// asin(side / speed) with an error within +-pi/540 rad, and is valid. Below,
// the speed is 0; above, it is pinned at 361 m/s; neither is valid and the
// drift is 0. A non-finite velocity gives no measurement (0, 0, invalid).
//
// `draw` gives 0..32767; two draws are taken, speed error first, only when
// the speed is within range.
#pragma once

#include <cstdint>

namespace navcomplex {

struct DopplerMeasurement {
  double groundSpeedFtps;
  double driftRad;  // positive when the side velocity is positive
  bool valid;
};

constexpr double kDopplerMinSpeedFtps = 164.04199475065616;   // 50 m/s
constexpr double kDopplerMaxSpeedFtps = 1184.3832020997374;   // 361 m/s

DopplerMeasurement MeasureGroundVelocity(double forwardFtps, double sideFtps, int32_t (*draw)());

}  // namespace navcomplex
