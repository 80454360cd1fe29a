// navcomplex's link to the host through the gauge kit: its ImportTable, the
// gauge list of its Linkage (the element-list routines act on the first
// gauge's element) and its units table.
#pragma once

#include "gaugekit/ModuleLink.h"
#include "host/PanelServices.h"

namespace navcomplex {

const gaugekit::ModuleLink& NavLink();

// The panel services, or null before the host filled ImportTable.
inline const host::PanelServicesTable* Panels() { return NavLink().Panels(); }

using gaugekit::TokenValue;

}  // namespace navcomplex
