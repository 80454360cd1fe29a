#pragma once

#include <cstddef>

namespace platform {

// Full file name of the module this code is linked into (host path form).
// False, with `out` empty, when it cannot be had or does not fit.
bool GetThisModuleFileName(char* out, size_t capacity);

}  // namespace platform
