/*
 * Looks the panel-services table up again on each call and caches nothing, so a table the host
 * supplies later is picked up.
 */
#include "navcomplex/HostPanels.h"

#include "host/HostTables.h"
#include "host/ImportTable.h"
#include "navcomplex/ModuleEntry.h"

namespace navcomplex {

const host::PanelServicesTable* Panels() {
  return static_cast<const host::PanelServicesTable*>(host::FindImport(ImportTable, host::kPanelsModule));
}

// The id is stored even when the host call is skipped.
void BindToken(host::MODULE_VAR& record, int32_t tokenId) {
  record.id = tokenId;
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->initialize_var != nullptr) panels->initialize_var(&record);
}

// A skipped call leaves the record's earlier value in place.
void RefreshToken(host::MODULE_VAR& record) {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->lookup_var != nullptr) panels->lookup_var(&record);
}

}  // namespace navcomplex
