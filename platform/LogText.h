// The text of one log line as both back-ends deliver it: cut to
// kLogLineChars - 1 characters, CR and LF turned into spaces.
#pragma once

#include <cstddef>

#include "platform/Log.h"

namespace platform {

// Copies `text` (null reads as empty) into `out`; the length copied.
inline size_t CleanLogText(const char* text, char (&out)[kLogLineChars]) {
  size_t n = 0;
  if (text != nullptr) {
    for (; text[n] != '\0' && n + 1 < kLogLineChars; ++n) {
      out[n] = (text[n] == '\r' || text[n] == '\n') ? ' ' : text[n];
    }
  }
  out[n] = '\0';
  return n;
}

}  // namespace platform
