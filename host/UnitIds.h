// The host's units ids of the units the modules read and write named
// variables in, looked up by name with get_units_enum in field order. An id
// the host does not know stays -1.
#pragma once

#include <cstdint>

#include "host/PanelServices.h"

namespace host {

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
  int32_t percent = -1;  // looked up only when asked for
  bool filled = false;
};

// Fills `ids` unless it is filled already: the nine common units, then
// "percent" when `withPercent`. Without the host's table or slot it stays
// unfilled, to be tried again by the next caller.
inline void FillUnitIds(const PanelServicesTable* panels, bool withPercent, UnitIds* ids) {
  if (ids == nullptr || ids->filled) return;
  if (panels == nullptr || panels->get_units_enum == nullptr) return;
  struct Row {
    const char* name;
    int32_t* id;
  };
  const Row rows[] = {
      {"bool", &ids->boolean},
      {"number", &ids->number},
      {"degree", &ids->degree},
      {"radian", &ids->radian},
      {"feet per second", &ids->feetPerSecond},
      {"kilometer per hour", &ids->kilometerPerHour},
      {"kilometer", &ids->kilometer},
      {"meters per second", &ids->metersPerSecond},
      {"meters", &ids->meters},
      {"percent", &ids->percent},
  };
  const size_t count = withPercent ? sizeof(rows) / sizeof(rows[0]) : sizeof(rows) / sizeof(rows[0]) - 1;
  for (size_t i = 0; i < count; ++i) *rows[i].id = panels->get_units_enum(rows[i].name);
  ids->filled = true;
}

}  // namespace host
