#include "navcomplex/NavUnits.h"

#include "navcomplex/HostPanels.h"

namespace navcomplex {

NavUnits g_units = {-1, -1, -1, -1, -1, -1, -1, -1, -1, false};

void FillNavUnits() {
  if (g_units.filled) return;
  const host::PanelServicesTable* panels = Panels();
  if (panels == nullptr || panels->get_units_enum == nullptr) return;
  struct Row {
    const char* name;
    int32_t* id;
  };
  const Row rows[] = {
      {"bool", &g_units.boolean},
      {"number", &g_units.number},
      {"degree", &g_units.degree},
      {"radian", &g_units.radian},
      {"feet per second", &g_units.feetPerSecond},
      {"kilometer per hour", &g_units.kilometerPerHour},
      {"kilometer", &g_units.kilometer},
      {"meters per second", &g_units.metersPerSecond},
      {"meters", &g_units.meters},
  };
  for (const Row& row : rows) *row.id = panels->get_units_enum(row.name);
  g_units.filled = true;
}

}  // namespace navcomplex
