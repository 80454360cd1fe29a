/*
 * Converts Windows-1252 text to wide characters and single code points back to bytes, both through
 * one table, so the two directions agree.
 */
#include "platform/TextCodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
namespace {

// Windows-1252 bytes 0x80..0x9F; every other byte is its own code point.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

bool AnsiToWide(const char* text, size_t maxBytes, wchar_t* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = L'\0';
  if (text == nullptr) return false;
  size_t i = 0;
  for (; i < maxBytes && text[i] != '\0'; ++i) {
    // One place stays kept for the terminator: with capacity 4, three characters fit, and a fourth
    // empties the output and returns false instead of leaving cut text.
    if (i + 1 >= capacity) {
      out[0] = L'\0';
      return false;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    out[i] = static_cast<wchar_t>(byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte);
  }
  out[i] = L'\0';
  return true;
}

std::string AnsiCodePageName() { return "Windows-1252"; }

bool CodePointToAnsi(char32_t c, std::string* out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    out->push_back(static_cast<char>(c));
    return true;
  }
  // The index gives the byte: 0x20AC at index 0 becomes 0x80, and 0x0081 maps to itself. A code
  // point not found still appends '?', but returns false.
  for (size_t i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) {
      out->push_back(static_cast<char>(0x80 + i));
      return true;
    }
  }
  out->push_back('?');
  return false;
}

}  // namespace platform
