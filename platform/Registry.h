#pragma once

#include <cstddef>

namespace platform {

// Reads a string value below the local-machine root into `out` (NUL-ended).
// False, with `out` empty, when the key or the value is missing or does not fit.
bool ReadLocalMachineString(const char* keyPath, const char* valueName, char* out, size_t capacity);

}  // namespace platform
