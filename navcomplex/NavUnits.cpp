/*
 * Holds the module's shared unit ids and the table pairing each unit name with the field for its
 * id.
 */
#include "navcomplex/NavUnits.h"

namespace navcomplex {

NavUnits g_units;

// Each row names its own field, so reordering rows changes the lookup order but not where an id
// belongs.
const gaugekit::UnitName kNavUnitNames[9] = {
    {"bool", &NavUnits::boolean},
    {"number", &NavUnits::number},
    {"degree", &NavUnits::degree},
    {"radian", &NavUnits::radian},
    {"feet per second", &NavUnits::feetPerSecond},
    {"kilometer per hour", &NavUnits::kilometerPerHour},
    {"kilometer", &NavUnits::kilometer},
    {"meters per second", &NavUnits::metersPerSecond},
    {"meters", &NavUnits::meters},
};

}  // namespace navcomplex
