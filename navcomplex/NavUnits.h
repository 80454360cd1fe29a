// The host's units ids for the units the navigation instruments read and
// write named variables in. Filled once per process by the first CNamedVar
// constructed; an id the host does not know stays -1.
#pragma once

#include <cstdint>

namespace navcomplex {

struct NavUnits {
  int32_t boolean;
  int32_t number;
  int32_t degree;
  int32_t radian;
  int32_t feetPerSecond;
  int32_t kilometerPerHour;
  int32_t kilometer;
  int32_t metersPerSecond;
  int32_t meters;
  bool filled;
};

extern NavUnits g_units;

// Looks the ids up with get_units_enum in field order, unless already filled.
// Without the host's table or slot the table stays unfilled, to be tried again.
void FillNavUnits();

}  // namespace navcomplex
