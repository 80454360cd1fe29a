/*
 * Flies a simple aircraft over a spherical earth. The setters only store inputs; Step turns them
 * into bank and pitch, and from these works out path angle, altitude, heading and position, each
 * stage using what the one before it has just computed. WriteTokens converts the state to the
 * host's units without changing it. kWrittenTokens has to name the same tokens as WriteTokens,
 * since AttachFlightModel passes on only those listed and the statement lookup reads the same
 * table.
 */
#include "simhost/FlightModel.h"

#include <algorithm>
#include <cmath>

#include "host/AircraftVars.h"
#include "host/Tokens.h"

namespace simhost {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kEarthRadiusM = 6371000.0;
constexpr double kGravityMps2 = 9.80665;
constexpr double kFeetPerMeter = 1.0 / 0.3048;

double Wrap360(double deg) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below.
  double wrapped = std::fmod(deg, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  // A tiny negative angle plus 360 rounds to exactly 360.0, which would fall outside the range [0,
  // 360).
  return wrapped >= 360.0 ? 0.0 : wrapped;
}
}  // namespace

double HeadingErrorDeg(double fromDeg, double toDeg) {
  // The short way round, positive to the right: from 350 to 10 the difference of -340 becomes +20,
  // from 10 to 350 it becomes -20. Exactly opposite headings keep the sign of the difference.
  double error = std::fmod(toDeg - fromDeg, 360.0);
  if (error > 180.0) error -= 360.0;
  if (error < -180.0) error += 360.0;
  return error;
}

void FlightModel::SetHeadingBug(double headingDeg) {
  m_bugDeg = Wrap360(headingDeg);
  m_holdEngaged = true;
}

double FlightModel::GroundNorthMps() const {
  // The wind blows toward the opposite of where it comes from.
  return state.trueAirspeedMps * std::cos(state.trueHeadingDeg * kRadPerDeg) -
         state.windSpeedMps * std::cos(state.windFromDeg * kRadPerDeg);
}

double FlightModel::GroundEastMps() const {
  return state.trueAirspeedMps * std::sin(state.trueHeadingDeg * kRadPerDeg) -
         state.windSpeedMps * std::sin(state.windFromDeg * kRadPerDeg);
}

double FlightModel::ForwardGroundMps() const {
  const double h = state.trueHeadingDeg * kRadPerDeg;
  // The ground velocity projected on the nose direction: heading 90 at 100 m/s with 10 m/s of wind
  // from 90 gives 90.
  return GroundNorthMps() * std::cos(h) + GroundEastMps() * std::sin(h);
}

double FlightModel::SideGroundMps() const {
  const double h = state.trueHeadingDeg * kRadPerDeg;
  // Positive to the right: heading 90 with 10 m/s of wind from the north drifts south, which gives
  // +10.
  return -GroundNorthMps() * std::sin(h) + GroundEastMps() * std::cos(h);
}

void FlightModel::SetAileron(int32_t value) {
  m_aileron = std::clamp(static_cast<double>(value), -kFullSurface, kFullSurface);
  // Every call restarts the time for which the ailerons have priority over the heading hold, a
  // call with 0 included.
  m_lastAileronSec = m_timeSec;
}

void FlightModel::SetElevator(int32_t value) {
  // No time is noted here, since the heading hold leaves pitch alone; the deflection acts until
  // the next call changes it.
  m_elevator = std::clamp(static_cast<double>(value), -kFullSurface, kFullSurface);
}

double FlightModel::VerticalSpeedMps() const {
  return state.trueAirspeedMps * std::sin(state.pathAngleDeg * kRadPerDeg);
}

namespace {
// One step of a first-order lag toward `target`; exact for a held target, so
// the response does not depend on the frame rate.
double Follow(double value, double target, double timeConstantSec, double dtSec) {
  // Two half steps multiply the remaining distance by the same factor as one whole step, because
  // the exponents add up.
  return target + (value - target) * std::exp(-dtSec / timeConstantSec);
}
}  // namespace

void FlightModel::Step(double dtSec) {
  // A NaN step would spread through the whole state and stay there, as each value is built on its
  // last one.
  if (!std::isfinite(dtSec) || dtSec <= 0.0) return;
  m_timeSec += dtSec;

  const bool surfacesFly = m_timeSec - m_lastAileronSec <= kAileronHoldoffSec;
  if (OnGround()) {
    state.rollRateDegPerSec = 0.0;
    state.pitchRateDegPerSec = 0.0;
  } else if (m_holdEngaged && !surfacesFly) {
    // Right turns are negative bank in the host's sign.
    const double errorDeg = HeadingErrorDeg(state.trueHeadingDeg, m_bugDeg + state.magneticVariationDeg);
    // The bug is a magnetic heading, so the variation was added before the comparison with the
    // true heading. A bug 10 degrees to the right gives a positive error and thus a negative
    // target, a right bank.
    const double targetBankDeg = -std::clamp(kBankPerErrorDeg * errorDeg, -maxBankDeg, maxBankDeg);
    const double maxRollDeg = kRollRateDegPerSec * dtSec;
    // The change is the remaining difference or the roll limit, whichever is smaller, so the bank
    // lands on its target without overshoot.
    state.bankDeg += std::clamp(targetBankDeg - state.bankDeg, -maxRollDeg, maxRollDeg);
    // The hold moves the bank directly; with the rate at 0 the ailerons start from rest when they
    // take over again.
    state.rollRateDegPerSec = 0.0;
    m_aileron = 0.0;  // the hold flies the ailerons now
  } else {
    const double askedRollRate = kFullAileronRollRateDegPerSec * m_aileron / kFullSurface;
    state.rollRateDegPerSec = Follow(state.rollRateDegPerSec, askedRollRate, kRollTimeConstantSec, dtSec);
    state.bankDeg += state.rollRateDegPerSec * dtSec;
    // Rolling on past inverted continues from the other side: 190 becomes -170.
    if (state.bankDeg > 180.0) state.bankDeg -= 360.0;
    if (state.bankDeg < -180.0) state.bankDeg += 360.0;
  }
  if (!OnGround()) {
    const double askedPitchRate = kFullElevatorPitchRateDegPerSec * m_elevator / kFullSurface;
    state.pitchRateDegPerSec = Follow(state.pitchRateDegPerSec, askedPitchRate, kPitchTimeConstantSec, dtSec);
    state.pitchDeg = std::clamp(state.pitchDeg + state.pitchRateDegPerSec * dtSec, -90.0, 90.0);
  }
  // Nose up (negative pitch) climbs.
  state.pathAngleDeg = Follow(state.pathAngleDeg, -state.pitchDeg, kPathTimeConstantSec, dtSec);
  state.altitudeM += VerticalSpeedMps() * dtSec;
  if (state.altitudeM <= 0.0) {
    state.altitudeM = 0.0;
    // At ground level a descending path is flattened, while a climbing one is kept so that the
    // aircraft can leave the ground.
    state.pathAngleDeg = std::max(state.pathAngleDeg, 0.0);
  }

  // The turn rate divides by the airspeed, so at zero speed the heading is left as it is.
  if (state.trueAirspeedMps > 0.0) {
    // The rate of a coordinated turn, g * tan(bank) / speed, negated because right bank is
    // negative. A bank of -45 degrees at 98.0665 m/s gives 0.1 rad/s, about 5.7 degrees per second
    // to the right.
    const double turnRateDegPerSec =
        -kGravityMps2 * std::tan(state.bankDeg * kRadPerDeg) / state.trueAirspeedMps / kRadPerDeg;
    state.trueHeadingDeg = Wrap360(state.trueHeadingDeg + turnRateDegPerSec * dtSec);
  }

  const double north = GroundNorthMps();
  const double east = GroundEastMps();
  // Distance over radius is an angle in radians; about 111195 m north makes one degree.
  state.latitudeDeg += north * dtSec / kEarthRadiusM / kRadPerDeg;
  const double cosLat = std::cos(state.latitudeDeg * kRadPerDeg);
  // A degree of longitude shrinks with the cosine of the latitude. At the poles that reaches 0, so
  // the longitude is held there to avoid the division.
  if (std::fabs(cosLat) > 1e-9) state.longitudeDeg += east * dtSec / (kEarthRadiusM * cosLat) / kRadPerDeg;
  if (state.longitudeDeg > 180.0) state.longitudeDeg -= 360.0;
  if (state.longitudeDeg < -180.0) state.longitudeDeg += 360.0;
}

namespace {
constexpr const char* kAircraftLine = "aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS";
}  // namespace

// Pairs each token with the scenario statement that sets its value; several tokens can share one
// statement.
const FlightModel::WrittenToken FlightModel::kWrittenTokens[14] = {
    {host::PLANE_LATITUDE, kAircraftLine},
    {host::PLANE_LONGITUDE, kAircraftLine},
    {host::PLANE_HEADING_DEGREES_TRUE, kAircraftLine},
    {host::PLANE_HEADING_DEGREES_MAGNETIC, "aircraft (true heading) and magvar DEG"},
    {host::MAGNETIC_VAR, "magvar DEG"},
    {host::FORWARD_GROUND_VELOCITY, "aircraft (TAS_MPS) and wind FROM_DEG SPEED_MPS"},
    {host::SIDE_GROUND_VELOCITY, "aircraft (TAS_MPS) and wind FROM_DEG SPEED_MPS"},
    {host::PLANE_BANK_DEGREES, "attitude PITCH_DEG BANK_DEG"},
    {host::PLANE_PITCH_DEGREES, "attitude PITCH_DEG BANK_DEG"},
    {host::VERTICAL_VELOCITY, "attitude PITCH_DEG BANK_DEG (the flight path follows the pitch)"},
    {host::PLANE_ALTITUDE, "altitude METRES"},
    {host::ALT_FROM_BAROMETRIC_PRESSURE, "altitude METRES"},
    {host::DISPLAY_UNITS, "display-units 0 | 1 | 2"},
    {host::AIRCRAFT_ON_GROUND, "altitude 0 (on the ground)"},
};

const char* FlightModelStatementForToken(int32_t tokenId) {
  for (const FlightModel::WrittenToken& token : FlightModel::kWrittenTokens) {
    if (token.id == tokenId) return token.statement;
  }
  return nullptr;
}

const char* FlightModelStatementForAircraftVar(int32_t variableId) {
  return variableId == host::XML_AIRSPEED_TRUE ? "aircraft (its TAS_MPS)" : nullptr;
}

void FlightModel::WriteTokens(double* tokens) const {
  if (tokens == nullptr) return;
  // The array is indexed by token id and has to reach the highest id used here. Latitude is scaled
  // as a share of 90 degrees, so 45 gives half the raw constant; longitude is a share of the full
  // circle.
  tokens[host::PLANE_LATITUDE] = state.latitudeDeg / 90.0 * host::kLatitudeRawPer90Deg;
  tokens[host::PLANE_LONGITUDE] = state.longitudeDeg / 360.0 * host::kLongitudeRawPer360Deg;
  tokens[host::PLANE_HEADING_DEGREES_TRUE] = state.trueHeadingDeg;
  // The reverse of the sum in Step: true heading 10 with variation 15 wraps to 355.
  tokens[host::PLANE_HEADING_DEGREES_MAGNETIC] = Wrap360(state.trueHeadingDeg - state.magneticVariationDeg);
  tokens[host::MAGNETIC_VAR] = state.magneticVariationDeg;
  tokens[host::FORWARD_GROUND_VELOCITY] = ForwardGroundMps() * kFeetPerMeter;
  tokens[host::SIDE_GROUND_VELOCITY] = SideGroundMps() * kFeetPerMeter;
  tokens[host::PLANE_BANK_DEGREES] = state.bankDeg;
  tokens[host::PLANE_PITCH_DEGREES] = state.pitchDeg;
  tokens[host::VERTICAL_VELOCITY] = VerticalSpeedMps() * kFeetPerMeter;
  tokens[host::PLANE_ALTITUDE] = state.altitudeM * kFeetPerMeter;
  // Display units 2 turns only this altitude into meters; PLANE_ALTITUDE stays in feet.
  tokens[host::ALT_FROM_BAROMETRIC_PRESSURE] = state.displayUnits == 2 ? state.altitudeM : state.altitudeM * kFeetPerMeter;
  tokens[host::DISPLAY_UNITS] = state.displayUnits;
  tokens[host::AIRCRAFT_ON_GROUND] = OnGround() ? 1.0 : 0.0;
}

}  // namespace simhost
