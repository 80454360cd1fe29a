/*
 * Fetches a library's string resource through the host's table; a reported length of 0 counts as
 * failure.
 */
#include "platform/HostStrings.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

bool LoadLibraryString(const char* libraryPath, uint32_t id, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  auto load = OsFunction(&host::OsTable::loadLibraryString);
  if (load == nullptr || libraryPath == nullptr) return false;
  const uint32_t length = load(OsContext(), libraryPath, id, out, static_cast<uint32_t>(capacity));
  if (length == 0) {
    out[0] = '\0';
    return false;
  }
  // Ends the buffer whatever length was reported, so a cut string still succeeds.
  out[capacity - 1] = '\0';
  return true;
}

}  // namespace platform
