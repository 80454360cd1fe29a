// zentasys's entry points: what the host calls through Linkage and the gauge
// callback of the invisible "logic" gauge.
#pragma once

#include <cstdint>

#include "host/GaugeFormats.h"

void HOST_STDCALL ModuleInit();
void HOST_STDCALL ModuleDeinit();
void HOST_STDCALL LogicGaugeCallback(host::GAUGEHDR* gauge, int32_t serviceId, uint32_t extraData);

// One frame: refresh the tokens, then CGlobal::Update.
void ModuleUpdate();

// The module's exported list of gauges: "logic", then the end mark.
extern "C" {
extern host::GaugesLinkage<2> Linkage;
}
