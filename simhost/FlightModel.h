// A small, deterministic point-mass flight model for the stand-in host:
// constant true airspeed and height, a heading hold that follows the heading
// bug with a coordinated turn, and a steady wind. Enough to fly navigation
// instruments honestly, not a flight simulator.
//
// Conventions (the host's): headings in degrees true, 0..360; bank positive
// left wing down; pitch positive nose down; magnetic variation positive east
// (magnetic = true - variation); ground velocities in feet per second,
// forward along the aircraft's axis and side positive to the right.
#pragma once

#include <cstdint>

namespace simhost {

struct FlightState {
  double latitudeDeg = 0.0;   // positive north
  double longitudeDeg = 0.0;  // positive east, -180..180
  double trueHeadingDeg = 0.0;
  double trueAirspeedMps = 0.0;
  double windFromDeg = 0.0;  // true direction the wind blows from
  double windSpeedMps = 0.0;
  double magneticVariationDeg = 0.0;
  double bankDeg = 0.0;   // host sign: positive left wing down
  double pitchDeg = 0.0;  // host sign: positive nose down
};

class FlightModel {
 public:
  // Heading hold: bank toward the bug in proportion to the heading error
  // (2 degrees of bank per degree, at most maxBankDeg), rolling at 10 deg/s.
  static constexpr double kBankPerErrorDeg = 2.0;
  static constexpr double kRollRateDegPerSec = 10.0;

  FlightState state;
  double maxBankDeg = 25.0;

  // The bug is a magnetic heading, as the host's heading hold takes it. The
  // hold engages at the first bug value and stays engaged.
  void SetHeadingBug(double headingDeg);
  bool HeadingHoldEngaged() const { return m_holdEngaged; }
  double HeadingBugDeg() const { return m_bugDeg; }

  // Advances the state by dtSec (nothing for dtSec <= 0 or not finite).
  void Step(double dtSec);

  // Ground velocity, m/s: north and east components, and along/across the
  // aircraft's axis (across positive right).
  double GroundNorthMps() const;
  double GroundEastMps() const;
  double ForwardGroundMps() const;
  double SideGroundMps() const;

  // Writes PLANE_LATITUDE and PLANE_LONGITUDE (raw host units),
  // PLANE_HEADING_DEGREES_TRUE, PLANE_HEADING_DEGREES_MAGNETIC, MAGNETIC_VAR,
  // FORWARD_GROUND_VELOCITY, SIDE_GROUND_VELOCITY (ft/s), PLANE_BANK_DEGREES
  // and PLANE_PITCH_DEGREES into `tokens`, indexed by token id (at least 909
  // entries).
  void WriteTokens(double* tokens) const;

 private:
  bool m_holdEngaged = false;
  double m_bugDeg = 0.0;
};

// Signed difference b - a wrapped into -180..180 degrees.
double HeadingErrorDeg(double fromDeg, double toDeg);

}  // namespace simhost
