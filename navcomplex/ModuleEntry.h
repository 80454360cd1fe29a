// navcomplex's exports and entry points: Linkage with the three invisible
// gauges "KS-8", "DISS-013", "ANU" (header version 0x320, bitmap 101, width
// 1 mm), whose routines forward to the host's element-list services with the
// first element of "KS-8"; and ImportTable.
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

constexpr uint32_t kNavGaugeHeaderVersion = 0x320;
constexpr int32_t kNavGaugeBitmapId = 101;
constexpr uint32_t kNavGaugeWidthMm = 1;

}  // namespace navcomplex
