// A small, deterministic point-mass flight model for the stand-in host:
// constant true airspeed; roll and pitch that answer the aileron and
// elevator key events; a flight path, vertical speed and barometric altitude
// that follow pitch; heading that follows bank in a coordinated turn; a
// heading hold that follows the heading bug; a steady wind. Enough to fly
// navigation instruments and the autopilot honestly, not a flight simulator.
//
// Conventions (the host's): headings in degrees true, 0..360; bank positive
// left wing down; pitch positive nose down; magnetic variation positive east
// (magnetic = true - variation); ground velocities in feet per second,
// forward along the aircraft's axis and side positive to the right.
// Surface commands run -16383..+16384 (full deflection): a negative aileron
// rolls toward negative bank (right wing down), a negative elevator pitches
// toward negative pitch (nose up).
//
// Response, fixed before the autopilot first flew it and not tuned to it:
// the figures of a medium twin-jet airliner in clean cruise near 200 m/s, as
// transport-aircraft handling texts give them:
//   roll:  full aileron asks for 15 deg/s of roll rate; the roll rate follows
//          with the roll-subsidence time constant of 0.6 s;
//   pitch: full elevator asks for 5 deg/s of pitch rate; the pitch rate
//          follows with the short-period time constant of 0.8 s;
//   path:  the flight-path angle follows the pitch attitude with 2.0 s (the
//          path lag of such an aircraft at cruise speed); trimmed, it flies
//          level at pitch 0; vertical speed = airspeed x sin(path angle).
// On the ground (height 0) the wheels hold bank and pitch, and the height
// does not go below 0. A surface keeps the last command the host received.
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
  double altitudeM = 1000.0;       // barometric, above the ground (which is at 0)
  double pathAngleDeg = 0.0;       // flight path, positive climbing
  double rollRateDegPerSec = 0.0;  // d(bank)/dt, host sign
  double pitchRateDegPerSec = 0.0; // d(pitch)/dt, host sign
  int32_t displayUnits = 0;        // DISPLAY_UNITS: 0 English, 1 metric/feet, 2 metric/metres
};

class FlightModel {
 public:
  // Heading hold: bank toward the bug in proportion to the heading error
  // (2 degrees of bank per degree, at most maxBankDeg), rolling at 10 deg/s.
  static constexpr double kBankPerErrorDeg = 2.0;
  static constexpr double kRollRateDegPerSec = 10.0;
  // The airliner's response (see above).
  static constexpr double kFullSurface = 16384.0;
  static constexpr double kFullAileronRollRateDegPerSec = 15.0;
  static constexpr double kRollTimeConstantSec = 0.6;
  static constexpr double kFullElevatorPitchRateDegPerSec = 5.0;
  static constexpr double kPitchTimeConstantSec = 0.8;
  static constexpr double kPathTimeConstantSec = 2.0;
  // Aileron events this recent suspend the heading hold: the host cannot see
  // whether the module's roll channel is on, only that it is flying.
  static constexpr double kAileronHoldoffSec = 0.5;

  FlightState state;
  double maxBankDeg = 25.0;

  // The bug is a magnetic heading, as the host's heading hold takes it. The
  // hold engages at the first bug value and stays engaged.
  void SetHeadingBug(double headingDeg);
  bool HeadingHoldEngaged() const { return m_holdEngaged; }
  double HeadingBugDeg() const { return m_bugDeg; }
  // KEY_AILERON_SET and KEY_ELEVATOR_SET values (two's complement), limited
  // to the surfaces' travel.
  void SetAileron(int32_t value);
  void SetElevator(int32_t value);
  double Aileron() const { return m_aileron; }
  double Elevator() const { return m_elevator; }
  bool OnGround() const { return state.altitudeM <= 0.0; }
  double VerticalSpeedMps() const;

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
  // FORWARD_GROUND_VELOCITY, SIDE_GROUND_VELOCITY, VERTICAL_VELOCITY (ft/s),
  // PLANE_BANK_DEGREES, PLANE_PITCH_DEGREES, PLANE_ALTITUDE (feet),
  // ALT_FROM_BAROMETRIC_PRESSURE (feet; metres with display units 2),
  // DISPLAY_UNITS and AIRCRAFT_ON_GROUND (1 or 0) into `tokens`, indexed by
  // token id (at least 909 entries).
  void WriteTokens(double* tokens) const;

  // The tokens WriteTokens writes, each with the scenario statement that
  // sets what the model writes there (docs/scenarios.md).
  struct WrittenToken {
    int32_t id;
    const char* statement;
  };
  static const WrittenToken kWrittenTokens[14];

 private:
  bool m_holdEngaged = false;
  double m_bugDeg = 0.0;
  double m_aileron = 0.0;
  double m_elevator = 0.0;
  double m_timeSec = 0.0;
  double m_lastAileronSec = -1e9;
};

// The scenario statement that sets what the flight model writes into token
// `tokenId` every frame (e.g. "altitude METRES" for PLANE_ALTITUDE), or null
// for a token the model leaves alone; likewise for the aircraft variables
// it writes.
const char* FlightModelStatementForToken(int32_t tokenId);
const char* FlightModelStatementForAircraftVar(int32_t variableId);

// Signed difference b - a wrapped into -180..180 degrees.
double HeadingErrorDeg(double fromDeg, double toDeg);

}  // namespace simhost
