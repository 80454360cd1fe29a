// navcomplex's access to the host: the panel-services table the host wrote
// into ImportTable, and the token-record helpers every instrument uses.
// Each helper skips its host call when the table or the slot is missing.
#pragma once

#include <cstdint>

#include "host/GaugeFormats.h"
#include "host/PanelServices.h"

namespace navcomplex {

// The panel services, or null before the host filled ImportTable.
const host::PanelServicesTable* Panels();

// Sets the record's token id and binds it with initialize_var.
void BindToken(host::MODULE_VAR& record, int32_t tokenId);
// Refreshes the record with lookup_var.
void RefreshToken(host::MODULE_VAR& record);
// The record's value as a double, as the host left it.
inline double TokenValue(const host::MODULE_VAR& record) { return record.var_value.n; }

}  // namespace navcomplex
