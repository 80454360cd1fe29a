// Paths as the modules see them (backslash separated) and as this machine
// does. "/a/b" is handed over as "\a\b"; the modules' POSIX layer turns it
// back. On Windows both forms name the same file; modules get backslashes.
#pragma once

#include <string>

namespace simhost {

std::string ToHostPath(const std::string& localPath);
std::string ToLocalPath(const std::string& hostPath);

}  // namespace simhost
