// The files of one folder, as the modules' folder scans see them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Appends the names (no folder) of the regular files in `folder` to `names`,
// in the order the system lists them: links are followed, so a link to a
// file counts and a folder, or a link that leads nowhere, does not. `folder`
// is in the host's form (backslashes; a closing one or not). Names are as
// every path of this system is: on Windows in the ANSI code page (what the
// ANSI file functions take back), on POSIX the name's own bytes. False when
// the folder cannot be listed (`names` then unchanged).
bool ListFolderFiles(const char* folder, std::vector<std::string>* names);

// The same for the folders in `folder` ("." and ".." never among them): a
// link to a folder counts, a link to a file or to nowhere does not.
bool ListSubfolders(const char* folder, std::vector<std::string>* names);

}  // namespace platform
