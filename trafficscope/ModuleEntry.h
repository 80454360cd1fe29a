// trafficscope's exports and entry points: Linkage with no classic gauges,
// ImportTable (the panel services), and the module's two panel callbacks,
// registered with the host as "TrafficMap" and "ITrafficInfo" by init and
// withdrawn by deinit.
#pragma once

#include "host/GaugeFormats.h"
#include "host/ImportTable.h"

extern "C" {
extern host::ImportEntry ImportTable[];
extern host::GaugesLinkage<1> Linkage;
}

namespace trafficscope {

class MyPanelCCallback;

// Creates and registers each callback whose pointer is still null (a failed
// allocation registers null and leaves the pointer null).
void HOST_STDCALL ModuleInit();
// Releases both callbacks and withdraws both names, whatever init achieved.
void HOST_STDCALL ModuleDeinit();

// The registered callbacks, null outside init..deinit.
MyPanelCCallback* TrafficMapCallback();
MyPanelCCallback* TrafficInfoCallback();

}  // namespace trafficscope
