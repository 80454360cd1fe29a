#include "platform/TextCodePage.h"

#include <windows.h>

#include <climits>
#include <string>

namespace platform {

bool AnsiToWide(const char* text, size_t maxBytes, wchar_t* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = L'\0';
  if (text == nullptr || capacity > INT_MAX) return false;
  size_t length = 0;
  while (length < maxBytes && text[length] != '\0') ++length;
  if (length == 0) return true;
  if (length > INT_MAX) return false;
  // The code page's own conversion (CP_ACP: 1251 on a Russian Windows), with
  // room kept for the terminator.
  const int units = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), out, static_cast<int>(capacity - 1));
  if (units <= 0) {
    out[0] = L'\0';
    return false;
  }
  out[units] = L'\0';
  return true;
}

std::string AnsiCodePageName() { return "Windows-" + std::to_string(GetACP()); }

bool CodePointToAnsi(char32_t c, std::string* out) {
  wchar_t units[2];
  int count = 1;
  if (c >= 0x10000 && c <= 0x10FFFF) {
    units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(c <= 0xFFFF ? c : 0xFFFD);
  }
  char bytes[8];
  BOOL usedDefault = FALSE;
  // A UTF-8 code page (Windows 10's option) has every character and takes no default-character flag.
  const int length = WideCharToMultiByte(CP_ACP, 0, units, count, bytes, sizeof bytes, nullptr,
                                         GetACP() == CP_UTF8 ? nullptr : &usedDefault);
  if (length <= 0 || usedDefault) {
    out->push_back('?');
    return false;
  }
  out->append(bytes, static_cast<size_t>(length));
  return true;
}

}  // namespace platform
