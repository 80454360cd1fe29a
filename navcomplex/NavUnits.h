// The host's units ids for the units the navigation instruments read and
// write named variables in. Filled once per process by the first CNamedVar
// constructed; an id the host does not know stays -1.
#pragma once

#include "gaugekit/UnitIds.h"
#include "gaugekit/VariableUnits.h"

namespace navcomplex {

using NavUnits = gaugekit::UnitIds;

extern NavUnits g_units;

// The units navcomplex looks up, in the order it asks the host for them.
extern const gaugekit::UnitName kNavUnitNames[9];

// The units id to read or write variable V in: its own unit (NavNames.h),
// or another unit U of its kind.
template <const gaugekit::VariableUnit& V, const gaugekit::Unit& U = *V.unit>
inline int32_t UnitsOf() {
  return g_units.*gaugekit::UnitsFor<V, U>();
}

using gaugekit::kDegree;
using gaugekit::kKilometer;
using gaugekit::kKilometerPerHour;
using gaugekit::kMeters;
using gaugekit::kMetersPerSecond;
using gaugekit::kRadian;

}  // namespace navcomplex
