// The host tables zentasys received through its ImportTable. Each accessor
// gives null when the host did not fill that entry; callers skip the step.
#pragma once

#include "gaugekit/ModuleLink.h"
#include "host/HostTables.h"
#include "host/ImportTable.h"
#include "host/PanelServices.h"

// The module's import table, filled by the host before ModuleInit.
extern "C" host::ImportEntry ImportTable[];

// zentasys's link to the host through the gauge kit: ImportTable and the
// units table (its gauge routines do nothing, so it lists no gauges).
const gaugekit::ModuleLink& ZentasysLink();

const host::PanelServicesTable* HostPanels();
const host::EventHooksTable* HostEventHooks();
const host::FlightTable* HostFlight();
const host::SimStateTable* HostSimState();
const host::UserAircraftTable* HostUserAircraft();
const unsigned char* HostData();  // the host's data block (module 2)
