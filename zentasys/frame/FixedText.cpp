/*
 * Formats doubles through to_chars, which ignores the locale, holding back one byte for the
 * terminator: "0.500000" needs nine.
 */
#include "zentasys/frame/FixedText.h"

#include <charconv>

bool FormatFixed(double value, char* out, size_t size) {
  if (out == nullptr || size == 0) return false;
  const std::to_chars_result r = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) {
    out[0] = '\0';
    return false;
  }
  *r.ptr = '\0';
  return true;
}
