#include "platform/LogFile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/ModuleFile.h"
#include "platform/win32/LogSink.h"

namespace platform {
namespace {

HANDLE g_file = INVALID_HANDLE_VALUE;
size_t g_bytes = 0;  // in the file, what this load found there included
bool g_full = false;

constexpr char kPreviousSuffix[] = ".previous.log";

// `moduleFile` with its extension replaced by `suffix` (".log"); false when
// it has none to replace or the result does not fit.
bool BesideModule(const char* moduleFile, const char* suffix, char (&out)[MAX_PATH]) {
  const char* dot = std::strrchr(moduleFile, '.');
  const char* slash = std::strrchr(moduleFile, '\\');
  if (dot == nullptr || (slash != nullptr && dot < slash)) return false;
  const size_t stem = static_cast<size_t>(dot - moduleFile);
  if (stem + std::strlen(suffix) + 1 > sizeof(out)) return false;
  std::memcpy(out, moduleFile, stem);
  std::strcpy(out + stem, suffix);
  return true;
}

// "YYYY-MM-DD hh:mm:ss.mmm " of the local time into `out`; its length.
size_t Stamp(char (&out)[32]) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  const int n = std::snprintf(out, sizeof(out), "%04u-%02u-%02u %02u:%02u:%02u.%03u ", t.wYear, t.wMonth, t.wDay,
                              t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

bool WriteAll(const char* bytes, size_t length) {
  DWORD written = 0;
  return WriteFile(g_file, bytes, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

// One stamped line, or the notice that the file is full when it would pass
// the bound (the notice itself always has room: the bound keeps it).
void WriteStamped(const char* text, size_t length) {
  static const char kFull[] = "the log file is full; later lines go to the debug output only";
  constexpr size_t kNoticeBytes = 32 + sizeof(kFull) + 2;
  char stamp[32];
  const size_t stampLength = Stamp(stamp);
  if (g_bytes + stampLength + length + 2 + kNoticeBytes > kLogFileBytes) {
    g_full = true;
    text = kFull;
    length = sizeof(kFull) - 1;
  }
  char line[32 + kLogLineChars + 2];
  std::memcpy(line, stamp, stampLength);
  std::memcpy(line + stampLength, text, length);
  line[stampLength + length] = '\r';
  line[stampLength + length + 1] = '\n';
  const size_t total = stampLength + length + 2;
  if (WriteAll(line, total)) g_bytes += total;
}

}  // namespace

bool OpenLogFile() {
  if (g_file != INVALID_HANDLE_VALUE) return true;
  char module[MAX_PATH];
  char path[MAX_PATH];
  char previous[MAX_PATH];
  if (!GetThisModuleFileName(module, sizeof(module)) || !BesideModule(module, ".log", path) ||
      !BesideModule(module, kPreviousSuffix, previous)) {
    Log("no log file: the module's own file name cannot be had or is too long; the log goes to the debug output only");
    return false;
  }
  g_bytes = 0;
  g_full = false;
  // The previous load's file is set aside; where that cannot be done (a
  // read-only copy there, say) the new lines go after its own instead.
  const bool setAside = MoveFileExA(path, previous, MOVEFILE_REPLACE_EXISTING) != FALSE;
  const DWORD setAsideError = setAside ? ERROR_SUCCESS : GetLastError();
  const bool append = !setAside && setAsideError != ERROR_FILE_NOT_FOUND;
  // Shared for reading, so that the user can open it while the simulator
  // runs; not for writing, so that a second process loading the same file
  // cannot overwrite it.
  g_file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_file == INVALID_HANDLE_VALUE) {
    Log("no log file: %s cannot be written (error %lu); the log goes to the debug output only", path,
        static_cast<unsigned long>(GetLastError()));
    return false;
  }
  if (append) {
    LARGE_INTEGER end;
    end.QuadPart = 0;
    if (SetFilePointerEx(g_file, end, &end, FILE_END)) g_bytes = static_cast<size_t>(end.QuadPart);
    if (g_bytes >= kLogFileBytes) g_full = true;
  }
  char opened[MAX_PATH * 2 + 96];
  const int n = append ? std::snprintf(opened, sizeof(opened),
                                       "%s log opened: %s (the previous load's lines above: they cannot be set aside "
                                       "as %s, error %lu)",
                                       LogModuleName(), module, previous, static_cast<unsigned long>(setAsideError))
                       : std::snprintf(opened, sizeof(opened), "%s log opened: %s (the previous load's log: %s)",
                                       LogModuleName(), module, previous);
  if (!g_full && n > 0) WriteStamped(opened, std::strlen(opened) < kLogLineChars ? std::strlen(opened) : kLogLineChars - 1);
  return true;
}

void CloseLogFile() {
  if (g_file == INVALID_HANDLE_VALUE) return;
  CloseHandle(g_file);
  g_file = INVALID_HANDLE_VALUE;
}

void AppendLogFile(const char* text, size_t length) {
  if (g_file == INVALID_HANDLE_VALUE || g_full || text == nullptr) return;
  if (length >= kLogLineChars) length = kLogLineChars - 1;
  WriteStamped(text, length);
}

}  // namespace platform
