#include "zentasys/frame/UnitsTable.h"

#include "zentasys/frame/HostServices.h"

UnitsTable g_units;

void FillUnitsTable() { host::FillUnitIds(HostPanels(), true, &g_units); }
