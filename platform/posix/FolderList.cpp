#include "platform/FolderList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace platform {

bool ListFolderFiles(const char* folder, std::vector<std::string>* names) {
  if (folder == nullptr || names == nullptr) return false;
  std::string local = folder;
  std::replace(local.begin(), local.end(), '\\', '/');
  if (!local.empty() && local.back() != '/') local += '/';
  DIR* dir = opendir(local.c_str());
  if (dir == nullptr) return false;
  const int fd = dirfd(dir);
  std::vector<std::string> found;
  while (const dirent* item = readdir(dir)) {
    // Regular files as stat sees them (links followed): the listing says so
    // itself, but for links and on file systems that leave the type out.
    bool regular = item->d_type == DT_REG;
    if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
      struct stat info;
      const int status = fd >= 0 ? fstatat(fd, item->d_name, &info, 0) : stat((local + item->d_name).c_str(), &info);
      regular = status == 0 && S_ISREG(info.st_mode);
    }
    if (regular) found.emplace_back(item->d_name);
  }
  closedir(dir);
  names->insert(names->end(), found.begin(), found.end());
  return true;
}

}  // namespace platform
