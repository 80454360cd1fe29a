// Text as a file saved in UTF-16 with its byte order mark (Notepad's
// "Unicode" is the little-endian form), for tests of readers that take such
// files.
#pragma once

#include <string>

namespace testfiles {

inline std::string Utf16Bytes(const std::u16string& text, bool littleEndian = true) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

}  // namespace testfiles
