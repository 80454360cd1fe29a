// The host's units ids for the units the navigation instruments read and
// write named variables in. Filled once per process by the first CNamedVar
// constructed; an id the host does not know stays -1.
#pragma once

#include "gaugekit/UnitIds.h"

namespace navcomplex {

using NavUnits = gaugekit::UnitIds;

extern NavUnits g_units;

// The units navcomplex looks up, in the order it asks the host for them.
extern const gaugekit::UnitName kNavUnitNames[9];

}  // namespace navcomplex
