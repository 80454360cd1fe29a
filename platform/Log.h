// The module's log: one line per event a maintainer needs to see (the folders
// found, a file missing, a flight loaded, saved or refused, a system that
// failed). Never written per frame in the steady state.
//
// Where the lines go:
//  - Windows: OutputDebugStringA, one call per line, as "<module>: <text>",
//    <module> being this DLL's file name without folder and extension
//    ("zentasys"). A debug-output viewer (Sysinternals DebugView) shows them.
//  - POSIX: the host's operating-system table (writeLog, host/OsTable.h),
//    which knows by its table which module wrote; nothing when the host's
//    table is too old to have the field.
//
// A line is at most kLogLineChars - 1 characters (longer ones are cut); a CR
// or LF inside it becomes a space, so one call is always one line. Nothing
// here throws, allocates or blocks; a line that cannot be delivered is lost.
#pragma once

#include <cstddef>

#if defined(__GNUC__)
#define ZENTA_PRINTF_LIKE(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define ZENTA_PRINTF_LIKE(formatIndex, firstArg)
#endif

namespace platform {

constexpr size_t kLogLineChars = 512;

// One line of text, as it stands (cut and cleaned as above).
void LogLine(const char* text);

// One line formatted as by printf.
void Log(const char* format, ...) ZENTA_PRINTF_LIKE(1, 2);

}  // namespace platform
