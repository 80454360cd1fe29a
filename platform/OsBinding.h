// Binds the platform layer of one module to what its host handed over.
// On POSIX the operating-system services come from the host's OsTable; on
// Windows they are Windows itself and the table is ignored (it is never sent).
#pragma once

#include "host/OsTable.h"

namespace platform {

// `table` may be null: every service then fails as its Windows counterpart
// would when the resource is missing.
void BindOsTable(const host::OsTable* table);

}  // namespace platform
