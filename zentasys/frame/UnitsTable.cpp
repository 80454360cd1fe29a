/*
 * Defines the shared ids table and the list that pairs each unit name with the member for its id;
 * FillUnitsTable only hands the lookup to the host link.
 */
#include "zentasys/frame/UnitsTable.h"

#include "zentasys/frame/HostServices.h"

UnitsTable g_units;

const gaugekit::UnitName kZentasysUnitNames[10] = {
    {"bool", &UnitsTable::boolean},
    {"number", &UnitsTable::number},
    {"degree", &UnitsTable::degree},
    {"radian", &UnitsTable::radian},
    {"feet per second", &UnitsTable::feetPerSecond},
    {"kilometer per hour", &UnitsTable::kilometerPerHour},
    {"kilometer", &UnitsTable::kilometer},
    {"meters per second", &UnitsTable::metersPerSecond},
    {"meters", &UnitsTable::meters},
    {"percent", &UnitsTable::percent},
};

void FillUnitsTable() { ZentasysLink().FillUnits(); }
