/*
 * Writes one line to standard output: as wide characters when that is a console, otherwise, or
 * when conversion or the console write fails, as the bytes given.
 */
#include "platform/ConsoleText.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/TextCodePage.h"

namespace platform {

void PutConsoleLine(const std::string& ansiText) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
    std::vector<wchar_t> wide(ansiText.size() + 2);
    if (AnsiToWide(ansiText.c_str(), wide.data(), wide.size())) {
      size_t length = 0;
      while (wide[length] != L'\0') ++length;
      // The newline takes the terminator's place; WriteConsoleW goes by the length and needs none.
      wide[length++] = L'\n';
      std::fflush(stdout);  // what printf put out before comes first
      DWORD written = 0;
      if (WriteConsoleW(out, wide.data(), static_cast<DWORD>(length), &written, nullptr)) return;
    }
  }
  std::fwrite(ansiText.data(), 1, ansiText.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace platform
