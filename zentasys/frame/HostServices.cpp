#include "zentasys/frame/HostServices.h"

namespace {
template <typename T>
const T* Table(int32_t moduleId) {
  return static_cast<const T*>(host::FindImport(ImportTable, moduleId));
}
}  // namespace

const host::PanelServicesTable* HostPanels() { return Table<host::PanelServicesTable>(host::kPanelsModule); }
const host::EventHooksTable* HostEventHooks() { return Table<host::EventHooksTable>(host::kEventHooksModule); }
const host::FlightTable* HostFlight() { return Table<host::FlightTable>(host::kFlightModule); }
const host::SimStateTable* HostSimState() { return Table<host::SimStateTable>(host::kSimStateModule); }
const host::UserAircraftTable* HostUserAircraft() {
  return Table<host::UserAircraftTable>(host::kUserAircraftModule);
}
const unsigned char* HostData() { return Table<unsigned char>(host::kHostDataModule); }
