#include "platform/TextCodePage.h"

#include <windows.h>

#include <climits>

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

}  // namespace platform
