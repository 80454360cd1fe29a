#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// String resource `id` of the library file `libraryPath`: loads the library,
// copies the string (cut to `capacity` - 1 characters) and releases it again.
// False, with `out` empty, when the library or the string is missing.
bool LoadLibraryString(const char* libraryPath, uint32_t id, char* out, size_t capacity);

}  // namespace platform
