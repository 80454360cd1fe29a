/*
 * Copies one string resource of another module into the caller's buffer, mapping that module as
 * data so its code never runs.
 */
#include "platform/HostStrings.h"

#include <windows.h>

#include <climits>

namespace platform {

bool LoadLibraryString(const char* libraryPath, uint32_t id, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  if (libraryPath == nullptr) return false;
  HMODULE library = LoadLibraryExA(libraryPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (library == nullptr) return false;
  // LoadStringA counts in int; a longer string is cut to fit and still succeeds.
  const int room = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
  const int length = LoadStringA(library, id, out, room);
  FreeLibrary(library);
  if (length <= 0) {
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace platform
