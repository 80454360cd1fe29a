#include "navcomplex/GaugeCallbacks.h"

#include "navcomplex/CSystemANU.h"
#include "navcomplex/CSystemDISS.h"
#include "navcomplex/CSystemKS8.h"
#include "navcomplex/InstrumentGauge.h"

namespace navcomplex {
namespace {
NavModuleState g_state{};
}  // namespace

NavModuleState& ModuleState() { return g_state; }

void HOST_STDCALL KS8GaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  ServeInstrumentGauge(serviceId, g_state.ks8, g_state.ks8MayCreate, EveryUpdate(),
                       [](CSystemKS8& ks8, double) { ks8.Step(); });
}

void HOST_STDCALL DISSGaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  // Counting from 0: the first post-update after creation measures at once.
  ElapsedPacing pacing(g_state.dissClock, g_state.dissLastStepSec, kDissStepIntervalSec, ClockStart::kZero);
  ServeInstrumentGauge(serviceId, g_state.diss, g_state.dissMayCreate, pacing,
                       [](CSystemDISS& diss, double) { diss.Step(); });
}

void HOST_STDCALL ANUGaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  // Counting from the clock's present value: the ANU cannot have travelled
  // while it did not exist, and S and V were just cleared.
  ElapsedPacing pacing(g_state.anuClock, g_state.anuLastStepSec, kAnuStepIntervalSec, ClockStart::kPresent);
  ServeInstrumentGauge(serviceId, g_state.anu, g_state.anuMayCreate, pacing,
                       [](CSystemANU& anu, double dtSec) { anu.Step(dtSec); });
}

}  // namespace navcomplex
