// The OsTable the host handed to this module, and safe access to its fields.
#pragma once

#include <cstddef>

#include "host/OsTable.h"

namespace platform {

const host::OsTable* BoundOsTable();

// The function in `field`, or null when no table is bound, the host's table
// is too short to hold the field, or the host left it empty.
template <typename Fn>
Fn OsFunction(Fn host::OsTable::*field) {
  const host::OsTable* table = BoundOsTable();
  if (table == nullptr) return nullptr;
  static const host::OsTable layout{};
  const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&(layout.*field)) -
                                         reinterpret_cast<const char*>(&layout)) +
                     sizeof(Fn);
  if (table->size < end) return nullptr;
  return table->*field;
}

inline void* OsContext() { return BoundOsTable() != nullptr ? BoundOsTable()->context : nullptr; }

}  // namespace platform
