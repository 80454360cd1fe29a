// The host's units: ids handed out by get_units_enum and the typed
// conversion between units of one kind. Values are kept in one base unit per
// kind (number, degree, meters, meters per second); a read in a unit of
// another kind, or in an unknown unit, gives the stored number unconverted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

enum class UnitKind { Ratio, Angle, Length, Speed };

struct UnitInfo {
  int32_t id;
  const char* name;
  UnitKind kind;
  double toBase;  // base value = value * toBase
};

// The units id of `name` (exact host spelling), or -1 when unknown.
int32_t UnitsId(const char* name);
// Every unit name the host knows, in id order.
std::vector<std::string> UnitNames();
// Null for an unknown id.
const UnitInfo* FindUnit(int32_t id);

double ToBaseUnits(double value, int32_t units);
double FromBaseUnits(double base, int32_t units);

}  // namespace simhost
