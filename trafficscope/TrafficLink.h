// trafficscope's link to the host through the gauge kit: its ImportTable
// (the panel services), and the start of a token record. The records
// themselves belong to their users (the drawable's TICK18, the traffic
// source's ELAPSED_SECONDS).
#pragma once

#include "gaugekit/ModuleLink.h"
#include "host/PanelServices.h"

namespace trafficscope {

const gaugekit::ModuleLink& TrafficLink();

// The panel services, or null before the host filled ImportTable.
inline const host::PanelServicesTable* Panels() { return TrafficLink().Panels(); }

// A token record of `tokenId` refreshed with lookup_var (skipped without the
// slot), its previous value made equal to the value: a fresh reference point.
void StartToken(host::MODULE_VAR& record, int32_t tokenId);

}  // namespace trafficscope
