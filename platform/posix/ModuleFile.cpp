/*
 * Gets this module's file name from the host's table.
 */
#include "platform/ModuleFile.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

bool GetThisModuleFileName(char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  auto get = OsFunction(&host::OsTable::getModuleFileName);
  if (get == nullptr) return false;
  const uint32_t length = get(OsContext(), out, static_cast<uint32_t>(capacity));
  // A length equal to the capacity leaves no room for the terminator, so it is refused too.
  if (length == 0 || length >= capacity) {
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace platform
