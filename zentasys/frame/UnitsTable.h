// zentasys's units ids (the common units and "percent"), filled once by the
// first CNamedVar constructed.
#pragma once

#include "host/UnitIds.h"

using UnitsTable = host::UnitIds;

extern UnitsTable g_units;

void FillUnitsTable();
