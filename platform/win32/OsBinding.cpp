#include "platform/OsBinding.h"

namespace platform {

// Windows modules call Windows directly; no host table stands in for it.
void BindOsTable(const host::OsTable*) {}

}  // namespace platform
