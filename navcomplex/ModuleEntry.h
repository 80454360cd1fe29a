// navcomplex's exports and entry points: Linkage with the three invisible
// gauges "KS-8", "DISS-013", "ANU", ImportTable, and the gauge routines that
// forward to the host's element-list services.
#pragma once

#include <cstdint>

#include "host/GaugeFormats.h"
#include "host/ImportTable.h"

extern "C" {
// The host fills the table pointers before module init.
extern host::ImportEntry ImportTable[];
extern host::GaugesLinkage<4> Linkage;
}

namespace navcomplex {

// Init and deinit do nothing: the gauges create and destroy their objects.
void HOST_STDCALL ModuleInit();
void HOST_STDCALL ModuleDeinit();

// Each routine forwards to the host's element-list service of the same name
// with the first element of the first gauge in Linkage; missing slots skip.
void HOST_STDCALL GaugeQuery();
void HOST_STDCALL GaugeInstall(void* resourceHandle);
void HOST_STDCALL GaugeInitialize();
void HOST_STDCALL GaugeUpdate();
void HOST_STDCALL GaugeGenerate(uint32_t phase);
void HOST_STDCALL GaugeDraw();
void HOST_STDCALL GaugeKill();

constexpr uint32_t kNavGaugeHeaderVersion = 0x320;
constexpr int32_t kNavGaugeBitmapId = 101;

}  // namespace navcomplex
