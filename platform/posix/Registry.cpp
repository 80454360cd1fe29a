/*
 * Reads a registry string through the host's table, emptying the buffer before the call and again
 * if it fails.
 */
#include "platform/Registry.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

bool ReadLocalMachineString(const char* keyPath, const char* valueName, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  auto read = OsFunction(&host::OsTable::readRegistryString);
  if (read == nullptr || keyPath == nullptr || valueName == nullptr) return false;
  const uint32_t length = read(OsContext(), keyPath, valueName, out, static_cast<uint32_t>(capacity));
  // With a capacity of 8, lengths 1 to 7 pass; an empty value counts as missing.
  if (length == 0 || length >= capacity) {
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace platform
