// What the Windows log back-end (Log.cpp) and its file (LogFile.cpp) share.
#pragma once

#include <cstddef>

namespace platform {

// This DLL's file name without folder and extension ("zentasys"), or
// "module" when it cannot be had.
const char* LogModuleName();

// One cleaned line (no CR or LF inside) into the log file, when one is open.
void AppendLogFile(const char* text, size_t length);

}  // namespace platform
