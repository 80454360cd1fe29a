/*
 * Defines the units table the module shares and the ten names to look up, and leaves the filling
 * to the host link.
 */
#include "zentasys/frame/UnitsTable.h"

#include "gaugekit/VariableUnits.h"
#include "zentasys/frame/HostServices.h"

UnitsTable g_units;

// Each row pairs a unit's name with the pointer to the member of g_units that holds its id.
const gaugekit::UnitName kZentasysUnitNames[10] = {
    {gaugekit::kBool.name, gaugekit::kBool.id},
    {gaugekit::kNumber.name, gaugekit::kNumber.id},
    {gaugekit::kDegree.name, gaugekit::kDegree.id},
    {gaugekit::kRadian.name, gaugekit::kRadian.id},
    {gaugekit::kFeetPerSecond.name, gaugekit::kFeetPerSecond.id},
    {gaugekit::kKilometerPerHour.name, gaugekit::kKilometerPerHour.id},
    {gaugekit::kKilometer.name, gaugekit::kKilometer.id},
    {gaugekit::kMetersPerSecond.name, gaugekit::kMetersPerSecond.id},
    {gaugekit::kMeters.name, gaugekit::kMeters.id},
    {gaugekit::kPercent.name, gaugekit::kPercent.id},
};

void FillUnitsTable() { ZentasysLink().FillUnits(); }
