// The host's units ids for the units zentasys reads and writes named
// variables in; looked up once, by the first CNamedVar constructed.
#pragma once

#include <cstdint>

struct UnitsTable {
  int32_t boolean;
  int32_t number;
  int32_t degree;
  int32_t radian;
  int32_t feetPerSecond;
  int32_t kilometerPerHour;
  int32_t kilometer;
  int32_t metersPerSecond;
  int32_t meters;
  int32_t percent;
  bool filled;
};

extern UnitsTable g_units;

// Looks the ids up with get_units_enum, in the order of the fields above,
// unless the table is already filled.
void FillUnitsTable();
