#include "platform/TextCodePage.h"

#include <windows.h>

#include <climits>

namespace platform {

bool AnsiToWide(const char* text, wchar_t* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = L'\0';
  if (text == nullptr || capacity > INT_MAX) return false;
  // -1: convert through the terminator, so a result that fits is NUL-ended.
  const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, out, static_cast<int>(capacity));
  if (units <= 0) {
    out[0] = L'\0';
    return false;
  }
  return true;
}

}  // namespace platform
