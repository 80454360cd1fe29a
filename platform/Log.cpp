/*
 * Formats a printf-style message into a fixed stack buffer, cutting what does not fit, and hands
 * it to LogLine.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

void Log(const char* format, ...) {
  if (format == nullptr) return;
  char line[kLogLineChars];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (written < 0) return;
  LogLine(line);
}

}  // namespace platform
