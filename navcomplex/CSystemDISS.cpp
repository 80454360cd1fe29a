/*
 * Turns the host's ground velocity into a speed, a drift angle and a validity flag, through a
 * chain of early returns. Power is tested first, then bank and pitch, then check mode, and a
 * measurement is made when none of these applies. Each token is refreshed just before its use, so
 * a step that returns early leaves the later records stale.
 */
#include "navcomplex/CSystemDISS.h"

#include <cmath>

#include "host/Tokens.h"
#include "navcomplex/DopplerMeasurement.h"
#include "navcomplex/NavLink.h"
#include "navcomplex/NavUnits.h"
#include "navcomplex/Normalize360.h"
#include "navcomplex/RandomSource.h"

namespace navcomplex {
namespace {
constexpr double kSignalLimitDeg = 30.0;
}  // namespace

bool BankLosesSignal(double bankDeg) {
  // A bank given as -45 (right wing down) is the same attitude as 315; both lose the ground.
  const double wrappedDeg = Normalize360(bankDeg);
  // After wrapping, level flight lies at both ends of the circle: -20 becomes 340, above 330, and
  // keeps the signal.
  return wrappedDeg > kSignalLimitDeg && wrappedDeg < 360.0 - kSignalLimitDeg;
}

CSystemDISS::CSystemDISS() {
  NavLink().BindToken(forwardVelocityRecord, host::FORWARD_GROUND_VELOCITY);
  NavLink().BindToken(sideVelocityRecord, host::SIDE_GROUND_VELOCITY);
  NavLink().BindToken(bankRecord, host::PLANE_BANK_DEGREES);
  NavLink().BindToken(pitchRecord, host::PLANE_PITCH_DEGREES);
}

void CSystemDISS::Step() {
  if (power.GetSwitch() == 0) {
    signalGood.Set(1.0, UnitsOf<kDissSignalGood>());
    groundSpeed.Set(0.0, UnitsOf<kDissGroundSpeed, kKilometerPerHour>());
    driftAngle.Set(0.0, UnitsOf<kDissDriftAngle>());
    return;
  }
  NavLink().RefreshToken(bankRecord);
  if (BankLosesSignal(TokenValue(bankRecord))) {
    signalGood.Set(0.0, UnitsOf<kDissSignalGood>());
    return;
  }
  NavLink().RefreshToken(pitchRecord);
  if (std::fabs(TokenValue(pitchRecord)) > kSignalLimitDeg) {
    signalGood.Set(0.0, UnitsOf<kDissSignalGood>());
    return;
  }
  // Tested after the attitude, so check mode also loses its signal in a steep bank or pitch.
  if (modeSwitch.GetSwitch() == 0) {
    groundSpeed.Set(kDopplerCheckSpeedKph, UnitsOf<kDissGroundSpeed, kKilometerPerHour>());
    driftAngle.Set(0.0, UnitsOf<kDissDriftAngle>());
    signalGood.Set(1.0, UnitsOf<kDissSignalGood>());
    return;
  }
  NavLink().RefreshToken(forwardVelocityRecord);
  NavLink().RefreshToken(sideVelocityRecord);
  const DopplerMeasurement m =
      MeasureGroundVelocity(TokenValue(forwardVelocityRecord), TokenValue(sideVelocityRecord), DrawRandom);
  // An out-of-range speed is written too, unlike an attitude loss: 100 ft/s gives speed 0, drift 0
  // and signal 0.
  groundSpeed.Set(m.groundSpeedFtps, UnitsOf<kDissGroundSpeed>());
  driftAngle.Set(m.driftRad, UnitsOf<kDissDriftAngle>());
  signalGood.Set(m.valid ? 1.0 : 0.0, UnitsOf<kDissSignalGood>());
}

}  // namespace navcomplex
