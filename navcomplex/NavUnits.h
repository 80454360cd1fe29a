// The host's units ids for the units the navigation instruments read and
// write named variables in. Filled once per process by the first CNamedVar
// constructed; an id the host does not know stays -1.
#pragma once

#include "host/UnitIds.h"

namespace navcomplex {

using NavUnits = host::UnitIds;

extern NavUnits g_units;

// Without the host's table or slot the table stays unfilled, to be tried again.
void FillNavUnits();

}  // namespace navcomplex
