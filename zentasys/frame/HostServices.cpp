/*
 * Reaches each host table through one shared link over ImportTable, by module id or, for the
 * panels, through the link's own accessor.
 */
#include "zentasys/frame/HostServices.h"

#include "zentasys/frame/UnitsTable.h"

namespace {
gaugekit::ImportCache g_imports;
}

const gaugekit::ModuleLink& ZentasysLink() {
  // Being constexpr, the link is set before any code runs, so no caller can meet it half built.
  static constexpr gaugekit::ModuleLink link(ImportTable, &g_imports, nullptr, &g_units, kZentasysUnitNames);
  return link;
}

const host::PanelServicesTable* HostPanels() { return ZentasysLink().Panels(); }
const host::EventHooksTable* HostEventHooks() {
  // Table type and module id are given separately, so they must be kept matched.
  return ZentasysLink().Find<host::EventHooksTable>(host::kEventHooksModule);
}
const host::FlightTable* HostFlight() { return ZentasysLink().Find<host::FlightTable>(host::kFlightModule); }
const host::SimStateTable* HostSimState() { return ZentasysLink().Find<host::SimStateTable>(host::kSimStateModule); }
const host::UserAircraftTable* HostUserAircraft() {
  return ZentasysLink().Find<host::UserAircraftTable>(host::kUserAircraftModule);
}
const unsigned char* HostData() { return ZentasysLink().Find<unsigned char>(host::kHostDataModule); }
