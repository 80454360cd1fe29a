// Dead reckoning of the ANU in the map frame: S along the map line, V across
// it (positive to the right of the line), metres. Angles in radians, counted
// clockwise from the course origin; speeds in m/s; dtSec > 0.
#pragma once

namespace navcomplex {

struct TrackIncrement {
  double alongM;
  double acrossM;
};

// Doppler mode: the track angle relative to the line is drift + course - map angle.
TrackIncrement DopplerIncrement(double driftRad, double courseRad, double mapAngleRad, double groundSpeedMps,
                                double dtSec);

struct MemoryIncrement {
  TrackIncrement step;
  double driftDeg;  // track less course, -180..180
  bool integrated;  // false: no ground speed (under 1 mm/s, or not finite): nothing added, drift 0
};

// Memory mode: the ground velocity is the true-airspeed vector along the
// course plus the wind vector (`windAngleRad` is the direction the wind
// carries the aircraft). The track is the full-circle direction of that sum.
MemoryIncrement MemoryModeIncrement(double courseRad, double trueAirspeedMps, double windAngleRad,
                                    double windSpeedMps, double mapAngleRad, double dtSec);

}  // namespace navcomplex
