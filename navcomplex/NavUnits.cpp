#include "navcomplex/NavUnits.h"

#include "navcomplex/HostPanels.h"

namespace navcomplex {

NavUnits g_units;

void FillNavUnits() { host::FillUnitIds(Panels(), false, &g_units); }

}  // namespace navcomplex
