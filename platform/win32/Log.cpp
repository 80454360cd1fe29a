#include "platform/Log.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/LogText.h"
#include "platform/ModuleFile.h"

namespace platform {
namespace {

// The DLL's file name without folder and extension, or "module" when it
// cannot be had. Asked once: the name does not change while loaded.
const char* ModuleName() {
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

}  // namespace

void LogLine(const char* text) {
  char body[kLogLineChars];
  CleanLogText(text, body);
  // Module name, ": ", the text and a line break, in one call so that
  // lines of different modules never interleave in the viewer.
  char line[MAX_PATH + kLogLineChars + 4];
  std::snprintf(line, sizeof(line), "%s: %s\n", ModuleName(), body);
  OutputDebugStringA(line);
}

}  // namespace platform
