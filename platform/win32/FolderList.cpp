#include "platform/FolderList.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace {

// A link (reparse point) counts when what it leads to opens and is of the
// kind asked for.
bool LinkLeadsTo(const std::string& path, bool folder) {
  HANDLE target = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool opened = GetFileInformationByHandle(target, &info) != 0;
  CloseHandle(target);
  return opened && ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

bool ListEntries(const char* folder, bool folders, std::vector<std::string>* names) {
  if (folder == nullptr || names == nullptr) return false;
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
  // The ANSI functions: names come back in the code page every other path of
  // the module is in, whatever the folder's own characters.
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((prefix + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty folder
  std::vector<std::string> found;
  do {
    if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0) continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      if (!LinkLeadsTo(prefix + entry.cFileName, folders)) continue;
    } else if (((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folders) {
      continue;
    }
    found.emplace_back(entry.cFileName);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  names->insert(names->end(), found.begin(), found.end());
  return true;
}

}  // namespace

bool ListFolderFiles(const char* folder, std::vector<std::string>* names) { return ListEntries(folder, false, names); }

bool ListSubfolders(const char* folder, std::vector<std::string>* names) { return ListEntries(folder, true, names); }

}  // namespace platform
