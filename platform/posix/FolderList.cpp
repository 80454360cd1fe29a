#include "platform/FolderList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The entries of one kind (regular files or folders) as stat sees them.
bool ListEntries(const char* folder, bool folders, std::vector<std::string>* names) {
  if (folder == nullptr || names == nullptr) return false;
  std::string local = folder;
  std::replace(local.begin(), local.end(), '\\', '/');
  if (!local.empty() && local.back() != '/') local += '/';
  DIR* dir = opendir(local.c_str());
  if (dir == nullptr) return false;
  const int fd = dirfd(dir);
  const unsigned char wanted = folders ? DT_DIR : DT_REG;
  std::vector<std::string> found;
  while (const dirent* item = readdir(dir)) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    // Links followed: the listing says the type itself, but for links and on
    // file systems that leave the type out.
    bool match = item->d_type == wanted;
    if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
      struct stat info;
      const int status = fd >= 0 ? fstatat(fd, item->d_name, &info, 0) : stat((local + item->d_name).c_str(), &info);
      match = status == 0 && (folders ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
    }
    if (match) found.emplace_back(item->d_name);
  }
  closedir(dir);
  names->insert(names->end(), found.begin(), found.end());
  return true;
}

}  // namespace

bool ListFolderFiles(const char* folder, std::vector<std::string>* names) { return ListEntries(folder, false, names); }

bool ListSubfolders(const char* folder, std::vector<std::string>* names) { return ListEntries(folder, true, names); }

}  // namespace platform
