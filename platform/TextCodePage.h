// Conversion of ANSI text to UTF-16, for services that take wide paths.
#pragma once

#include <cstddef>

namespace platform {

// Converts NUL-ended `text` from the system's ANSI code page into `out`
// (UTF-16 code units, NUL-ended). On POSIX the ANSI code page is taken to be
// Windows-1252, the code page of the simulator's western editions; its five
// unassigned bytes map to the C1 control of the same value, as Windows maps
// them. False, with `out` empty, when `text` is null, cannot be converted or
// does not fit `capacity` units with its terminator.
bool AnsiToWide(const char* text, wchar_t* out, size_t capacity);

}  // namespace platform
