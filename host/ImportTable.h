// The module's import table: {host module id, table pointer} pairs ended by
// {0, null}. A module lists the ids it wants with null pointers; the host
// writes the pointers before calling the module's init.
#pragma once

#include <cstdint>

#include "host/HostCall.h"

namespace host {

// The host's 32-bit layouts are packed to 4 bytes; other builds keep their
// natural alignment (their tables are only ever read by this project's code).
#if HOST_IS_WIN32_X86
#pragma pack(push, 4)
#endif
struct ImportEntry {
  int32_t moduleId;
  void* table;
};
#if HOST_IS_WIN32_X86
#pragma pack(pop)
#endif

// The table of `moduleId` in a null-ended import table, or null when the host
// did not fill it (or the import table itself is missing).
inline void* FindImport(const ImportEntry* imports, int32_t moduleId) {
  if (imports == nullptr) return nullptr;
  for (const ImportEntry* e = imports; e->moduleId != 0; ++e) {
    if (e->moduleId == moduleId) return e->table;
  }
  return nullptr;
}

}  // namespace host
