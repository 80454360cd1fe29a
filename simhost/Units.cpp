/*
 * Converts numbers between units by way of one base unit per kind, using a constant table of ids,
 * names and factors. ToBaseUnits multiplies by a unit's factor and FromBaseUnits divides by it,
 * both finding the row through FindUnit. Neither compares kinds, so a caller that mixes them gets
 * a meaningless number.
 */
#include "simhost/Units.h"

#include <cmath>
#include <cstring>

namespace simhost {
namespace {

const double kPi = 3.14159265358979323846;

// Ids must stay unique and run from 1 without gaps, or FindUnit loses its direct index.
const UnitInfo kUnits[] = {
    {1, "bool", UnitKind::Ratio, 1.0},
    {2, "number", UnitKind::Ratio, 1.0},
    {3, "percent", UnitKind::Ratio, 0.01},
    {4, "degree", UnitKind::Angle, 1.0},
    {5, "radian", UnitKind::Angle, 180.0 / kPi},
    {6, "feet", UnitKind::Length, 0.3048},
    {7, "meters", UnitKind::Length, 1.0},
    {8, "kilometer", UnitKind::Length, 1000.0},
    {9, "feet per second", UnitKind::Speed, 0.3048},
    {10, "meters per second", UnitKind::Speed, 1.0},
    {11, "kilometer per hour", UnitKind::Speed, 1000.0 / 3600.0},
    // Traffic variables' units, as the traffic interface names them.
    {12, "knots", UnitKind::Speed, 1852.0 / 3600.0},
    {13, "feet per minute", UnitKind::Speed, 0.3048 / 60.0},
    {14, "degrees", UnitKind::Angle, 1.0},
};


}  // namespace

int32_t UnitsId(const char* name) {
  if (name == nullptr) return -1;
  for (const UnitInfo& unit : kUnits) {
    // Case and plural count: "degree" gives 4, "degrees" 14.
    if (std::strcmp(unit.name, name) == 0) return unit.id;
  }
  return -1;
}

std::vector<std::string> UnitNames() {
  std::vector<std::string> names;
  for (const UnitInfo& unit : kUnits) names.push_back(unit.name);
  return names;
}

const UnitInfo* FindUnit(int32_t id) {
  // The table lists the ids in order from 1: found by index, as every typed
  // read and write asks for it.
  constexpr int32_t kCount = static_cast<int32_t>(sizeof(kUnits) / sizeof(kUnits[0]));
  // The range test keeps the index inside the table; a row out of place falls through to the scan.
  if (id >= 1 && id <= kCount && kUnits[id - 1].id == id) return &kUnits[id - 1];
  for (const UnitInfo& unit : kUnits) {
    if (unit.id == id) return &unit;
  }
  return nullptr;
}

double ToBaseUnits(double value, int32_t units) {
  const UnitInfo* unit = FindUnit(units);
  // 100 in unit 6 becomes 30.48; a bool is not normalised here, so 5 stays 5.
  return unit != nullptr ? value * unit->toBase : value;
}

double FromBaseUnits(double base, int32_t units) {
  const UnitInfo* unit = FindUnit(units);
  if (unit == nullptr) return base;
  if (unit->id == 1) return base != 0.0 ? 1.0 : 0.0;  // bool reads as 0 or 1
  // No factor in the table is zero, so the division is defined: 0.508 in unit 13 gives 100.
  return base / unit->toBase;
}

}  // namespace simhost
