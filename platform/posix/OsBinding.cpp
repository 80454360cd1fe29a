/*
 * Keeps the table pointer that the POSIX services reach through BoundOsTable; the table itself is
 * not copied.
 */
#include "platform/OsBinding.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {
namespace {
const host::OsTable* g_table = nullptr;
}

void BindOsTable(const host::OsTable* table) { g_table = table; }

const host::OsTable* BoundOsTable() { return g_table; }

}  // namespace platform
