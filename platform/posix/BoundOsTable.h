// The OsTable the host handed to this module, and safe access to its fields.
#pragma once

#include <cstddef>

#include "host/OsTable.h"

namespace platform {

const host::OsTable* BoundOsTable();

// The value of `field`, or `absent` when no table is bound or the host's
// table is too short to hold the field (fields are only ever appended).
template <typename T>
T OsField(T host::OsTable::*field, T absent) {
  const host::OsTable* table = BoundOsTable();
  if (table == nullptr) return absent;
  static const host::OsTable layout{};
  const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&(layout.*field)) -
                                         reinterpret_cast<const char*>(&layout)) +
                     sizeof(T);
  if (table->size < end) return absent;
  return table->*field;
}

// The function in `field`, or null when no table is bound, the host's table
// is too short to hold the field, or the host left it empty.
template <typename Fn>
Fn OsFunction(Fn host::OsTable::*field) {
  return OsField<Fn>(field, nullptr);
}

inline void* OsContext() { return BoundOsTable() != nullptr ? BoundOsTable()->context : nullptr; }

}  // namespace platform
