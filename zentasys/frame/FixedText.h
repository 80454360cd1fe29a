// Doubles as INI files keep them: printf's "%f" (six decimals, "0.500000",
// "-12.000000", "nan", "inf"), but always with a '.' whatever the C locale.
#pragma once

#include <cstddef>

// Writes the text and its terminator into `out`; false, with `out` empty
// (when it has room for that), when `size` is too small for the whole text.
bool FormatFixed(double value, char* out, size_t size);
