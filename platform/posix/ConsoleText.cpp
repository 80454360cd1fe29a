/*
 * Writes the text's bytes to stdout unconverted, then a line feed.
 */
#include "platform/ConsoleText.h"

#include <cstdio>

namespace platform {

void PutConsoleLine(const std::string& ansiText) {
  std::fwrite(ansiText.data(), 1, ansiText.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace platform
