// The DISS-013 Doppler meter. Publishes "DISS Wspeed", "DISS Drift Angle"
// (radians, positive when drifting right) and "DISS Signal Good" (1 valid).
//   unpowered:            speed 0, drift 0, signal good 1 (the meter shows
//                         valid while off);
//   bank beyond 30 deg either way, or pitch beyond 30 deg: signal good 0,
//                         speed and drift keep their last values;
//   check mode ("NAS1 Mode Switch" 0): 689 km/h, drift 0, signal good 1;
//   otherwise the measurement of DopplerMeasurement.h.
#pragma once

#include "host/GaugeFormats.h"
#include "navcomplex/CNamedVar.h"
#include "navcomplex/NavNames.h"

namespace navcomplex {

class CSystemDISS {
 public:
  // Creates the handles and binds the four token records.
  CSystemDISS();
  CSystemDISS(const CSystemDISS&) = delete;
  CSystemDISS& operator=(const CSystemDISS&) = delete;

  // One measurement; the gauge paces it (about three a second of simulation
  // time). Makes no heap allocation.
  void Step();

  CNamedVar power{kDissPower, false};
  CNamedVar signalGood{kDissSignalGood, false};
  CNamedVar groundSpeed{kDissGroundSpeed, false};
  CNamedVar driftAngle{kDissDriftAngle, false};
  CNamedVar modeSwitch{kNasModeSwitch, false};
  host::MODULE_VAR forwardVelocityRecord{};
  host::MODULE_VAR sideVelocityRecord{};
  host::MODULE_VAR bankRecord{};
  host::MODULE_VAR pitchRecord{};
};

constexpr double kDopplerCheckSpeedKph = 689.0;

// Whether the antenna loses the ground at this bank, in degrees as the host
// gives them: beyond 30 degrees either way. Exactly 30 keeps the signal.
bool BankLosesSignal(double bankDeg);

}  // namespace navcomplex
