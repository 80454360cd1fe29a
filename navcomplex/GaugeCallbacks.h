// The gauge callbacks of "KS-8", "DISS-013" and "ANU" and the instrument
// objects they own.
//
// Services (InstrumentGauge.h): 14 (connect) sets the gauge's may-create flag;
// 3 (post-install) creates the object if the flag is set and clears it; 7
// (post-update) steps an existing object; 15 (disconnect) destroys it and sets
// the flag. Others are ignored. The KS-8 steps on every post-update; the DISS
// when more than 0.333333 s of ELAPSED_SECONDS has passed since its last step
// (counting from 0 at creation), the ANU when more than 0.333 s has (counting
// from the clock's value at creation, and given that time).
#pragma once

#include <cstdint>

#include "host/GaugeFormats.h"

namespace navcomplex {

class CSystemKS8;
class CSystemDISS;
class CSystemANU;

void HOST_STDCALL KS8GaugeCallback(host::GAUGEHDR* gauge, int32_t serviceId, uint32_t extraData);
void HOST_STDCALL DISSGaugeCallback(host::GAUGEHDR* gauge, int32_t serviceId, uint32_t extraData);
void HOST_STDCALL ANUGaugeCallback(host::GAUGEHDR* gauge, int32_t serviceId, uint32_t extraData);

struct NavModuleState {
  CSystemKS8* ks8;
  CSystemDISS* diss;
  CSystemANU* anu;
  bool ks8MayCreate;
  bool dissMayCreate;
  bool anuMayCreate;
  host::MODULE_VAR dissClock;
  host::MODULE_VAR anuClock;
  double dissLastStepSec;
  double anuLastStepSec;
};

// The module's process-wide state; zero when the module is loaded.
NavModuleState& ModuleState();

constexpr double kDissStepIntervalSec = 0.333333;
constexpr double kAnuStepIntervalSec = 0.333;

}  // namespace navcomplex
