// The host's units ids of the units a module reads and writes named variables
// in. A module lists the names it needs, in the order it asks the host for
// them (UnitName rows); the first named-variable handle it constructs looks
// them up once (ModuleLink::FillUnits). An id the host does not know, or one
// the module does not list, stays -1.
#pragma once

#include <cstdint>

namespace gaugekit {

struct UnitIds {
  int32_t boolean = -1;
  int32_t number = -1;
  int32_t degree = -1;
  int32_t radian = -1;
  int32_t feetPerSecond = -1;
  int32_t kilometerPerHour = -1;
  int32_t kilometer = -1;
  int32_t metersPerSecond = -1;
  int32_t meters = -1;
  int32_t percent = -1;
  bool filled = false;  // the lookup ran; it is not repeated
};

// One unit a module looks up: the host's name for it and the field its id goes to.
struct UnitName {
  const char* name;
  int32_t UnitIds::*id;
};

}  // namespace gaugekit
