// Text lines of a command-line tool, readable where they are read.
#pragma once

#include <string>

namespace platform {

// Writes `ansiText` and a line break to standard output. On Windows, when
// standard output is a console, as UTF-16 through the console itself, so that
// the console shows the characters whatever its code page (a Russian console
// is in code page 866, the files' text in 1251); redirected to a file or a
// pipe, the bytes as they stand (ANSI, as the files themselves). On POSIX
// the bytes as they stand.
void PutConsoleLine(const std::string& ansiText);

}  // namespace platform
