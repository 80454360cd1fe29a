#include "zentasys/frame/UnitsTable.h"

#include "zentasys/frame/HostServices.h"

UnitsTable g_units = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, false};

void FillUnitsTable() {
  if (g_units.filled) return;
  const host::PanelServicesTable* panels = HostPanels();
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
      {"percent", &g_units.percent},
  };
  for (const Row& row : rows) *row.id = panels->get_units_enum(row.name);
  g_units.filled = true;
}
