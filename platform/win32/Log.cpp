#include "platform/Log.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/LogText.h"
#include "platform/ModuleFile.h"
#include "platform/win32/LogSink.h"

namespace platform {

// Asked once: the name does not change while loaded.
const char* LogModuleName() {
  static char name[MAX_PATH] = "";
  if (name[0] != '\0') return name;
  char file[MAX_PATH];
  if (!GetThisModuleFileName(file, sizeof(file))) return "module";
  const char* start = file;
  for (const char* p = file; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
  }
  size_t length = std::strlen(start);
  if (const char* dot = std::strrchr(start, '.')) length = static_cast<size_t>(dot - start);
  if (length == 0) return "module";
  std::memcpy(name, start, length);
  name[length] = '\0';
  return name;
}

void LogLine(const char* text) {
  char body[kLogLineChars];
  const size_t length = CleanLogText(text, body);
  // Module name, ": ", the text and a line break, in one call so that
  // lines of different modules never interleave in the viewer.
  char line[MAX_PATH + kLogLineChars + 4];
  std::snprintf(line, sizeof(line), "%s: %s\n", LogModuleName(), body);
  OutputDebugStringA(line);
  AppendLogFile(body, length);
}

}  // namespace platform
