/*
 * Defines the process-wide unit ids and the list of names they are looked up by.
 */
#include "navcomplex/NavUnits.h"

#include "gaugekit/VariableUnits.h"

namespace navcomplex {

NavUnits g_units;

// The bound 9 is repeated in the header: adding a row means raising both, while dropping one still
// compiles and leaves an empty row at the end.
const gaugekit::UnitName kNavUnitNames[9] = {
    {gaugekit::kBool.name, gaugekit::kBool.id},
    {gaugekit::kNumber.name, gaugekit::kNumber.id},
    {gaugekit::kDegree.name, gaugekit::kDegree.id},
    {gaugekit::kRadian.name, gaugekit::kRadian.id},
    {gaugekit::kFeetPerSecond.name, gaugekit::kFeetPerSecond.id},
    {gaugekit::kKilometerPerHour.name, gaugekit::kKilometerPerHour.id},
    {gaugekit::kKilometer.name, gaugekit::kKilometer.id},
    {gaugekit::kMetersPerSecond.name, gaugekit::kMetersPerSecond.id},
    {gaugekit::kMeters.name, gaugekit::kMeters.id},
};

}  // namespace navcomplex
