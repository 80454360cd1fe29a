// zentasys's units ids (the common units and "percent"), filled once by the
// first CNamedVar constructed; an id the host does not know stays -1.
#pragma once

#include "gaugekit/UnitIds.h"

using UnitsTable = gaugekit::UnitIds;

extern UnitsTable g_units;

// The units zentasys looks up, in the order it asks the host for them.
extern const gaugekit::UnitName kZentasysUnitNames[10];

// Fills g_units unless filled; without the host's table or slot it stays
// unfilled, to be tried again.
void FillUnitsTable();
