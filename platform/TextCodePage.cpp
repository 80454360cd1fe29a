/*
 * Turns ANSI text into code points and code points into UTF-8. AnsiToCodePoints sends its text
 * through the bounded AnsiToWide and joins the resulting units into characters. AppendUtf8 encodes
 * one character, and Utf8Of wraps it for a separate string.
 */
#include "platform/TextCodePage.h"

#include <cstdint>
#include <vector>

namespace platform {

bool AnsiToWide(const char* text, wchar_t* out, size_t capacity) {
  return AnsiToWide(text, SIZE_MAX, out, capacity);
}

std::u32string AnsiToCodePoints(const std::string& text) {
  std::vector<wchar_t> wide(text.size() + 1);
  std::u32string points;
  if (!AnsiToWide(text.c_str(), wide.data(), wide.size())) return points;
  for (size_t i = 0; wide[i] != L'\0'; ++i) {
    char32_t c = static_cast<char32_t>(wide[i]);
    // UTF-16 (Windows' wchar_t): a surrogate pair is one character.
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step skips the low
      // half.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(wide[i + 1]) - 0xDC00);
      ++i;
    }
    points.push_back(c);
  }
  return points;
}

std::string Utf8Of(char32_t c) {
  std::string bytes;
  AppendUtf8(c, &bytes);
  return bytes;
}

void AppendUtf8(char32_t c, std::string* out) {
  // Surrogates and values past U+10FFFF have no UTF-8 form; U+FFFD leaves as EF BF BD.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  std::string& bytes = *out;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace platform
