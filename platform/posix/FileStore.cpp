#include "platform/FileStore.h"

#include "platform/FileStoreBackEnd.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>


namespace platform {
namespace {

// The host path with each backslash turned into a slash, or false when it
// is empty or longer than the system takes.
bool ToSystemPath(const char* hostPath, char (&out)[PATH_MAX]) {
  if (hostPath == nullptr || hostPath[0] == '\0') return false;
  size_t i = 0;
  for (; hostPath[i] != '\0'; ++i) {
    if (i + 1 >= sizeof out) return false;
    out[i] = hostPath[i] == '\\' ? '/' : hostPath[i];
  }
  out[i] = '\0';
  return true;
}

// write(2) may stop short; keep going until everything is out or it fails.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A fresh file in the folder of `path`, opened for writing; the kernel
// applies the process umask, as for any new file. Its name is short whatever
// the file's name, so a file whose name is near the system's limit can still
// be replaced. -1 when the folder takes no new file.
int CreateTemporaryBeside(const char* path, char (&tempPath)[PATH_MAX]) {
  static unsigned counter = 0;
  const char* slash = strrchr(path, '/');
  const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - path + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int length = snprintf(tempPath, sizeof tempPath, "%.*s.~zp%ld-%u.tmp", folderLength, path,
                                static_cast<long>(getpid()), ++counter);
    if (length < 0 || static_cast<size_t>(length) >= sizeof tempPath) return -1;
    const int fd = open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

uint64_t FileClockNow() {
  struct timespec now {};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t FileClockTicksPerSecond() { return 1000000000u; }

FileReadStatus ReadFileStamp(const char* hostPath, FileStamp* stamp) {
  char path[PATH_MAX];
  if (stamp == nullptr || !ToSystemPath(hostPath, path)) return FileReadStatus::kFailed;
  struct stat info {};
  if (stat(path, &info) != 0) return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::kMissing : FileReadStatus::kFailed;
  if (!S_ISREG(info.st_mode)) return FileReadStatus::kFailed;
  stamp->sizeBytes = static_cast<uint64_t>(info.st_size);
  stamp->lastWrite = static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(info.st_mtim.tv_nsec);
  return FileReadStatus::kRead;
}

bool ReadFolderStamps(const char* hostFolder, std::vector<FolderEntryStamp>* entries) {
  if (entries == nullptr) return false;
  entries->clear();
  char folder[PATH_MAX];
  if (!ToSystemPath(hostFolder, folder)) return false;
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  bool ok = true;
  try {
    while (const dirent* item = readdir(dir)) {
      struct stat info {};
      if (fstatat(dirfd(dir), item->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
      FolderEntryStamp entry;
      entry.name = item->d_name;
      entry.stamp.sizeBytes = static_cast<uint64_t>(info.st_size);
      entry.stamp.lastWrite =
          static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(info.st_mtim.tv_nsec);
      entries->push_back(std::move(entry));
    }
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntryStamp& a, const FolderEntryStamp& b) { return a.name < b.name; });
  } catch (...) {
    ok = false;
    entries->clear();
  }
  closedir(dir);
  return ok;
}

FileReadStatus ReadWholeFile(const char* hostPath, std::string* contents) {
  if (contents == nullptr) return FileReadStatus::kFailed;
  contents->clear();
  char path[PATH_MAX];
  if (!ToSystemPath(hostPath, path)) return FileReadStatus::kFailed;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kFailed;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > kFileStoreMaxBytes) {
    close(fd);
    return FileReadStatus::kFailed;
  }
  FileReadStatus status = FileReadStatus::kRead;
  try {
    contents->reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 || contents->size() + static_cast<size_t>(got) > kFileStoreMaxBytes) {
        status = FileReadStatus::kFailed;
        break;
      }
      if (got == 0) break;
      contents->append(chunk, static_cast<size_t>(got));
    }
  } catch (...) {
    status = FileReadStatus::kFailed;
  }
  close(fd);
  if (status != FileReadStatus::kRead) contents->clear();
  return status;
}

bool backend::Replace(const char* hostPath, const char* data, size_t size, bool checked,
                      const std::string* expected) {
  if (data == nullptr && size != 0) return false;
  char givenPath[PATH_MAX];
  if (!ToSystemPath(hostPath, givenPath)) return false;

  // Write through a symbolic link to its target, as an in-place write would.
  char resolved[PATH_MAX];
  const char* path = givenPath;
  struct stat link {};
  if (lstat(givenPath, &link) == 0 && S_ISLNK(link.st_mode)) {
    if (realpath(givenPath, resolved) == nullptr) return false;
    path = resolved;
  }

  struct stat existing {};
  const bool exists = stat(path, &existing) == 0;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return false;
    // Renaming needs only the folder's permission; refuse a file this process
    // could not write in place, as the Windows profile functions would.
    const int probe = open(path, O_WRONLY | O_CLOEXEC);
    if (probe < 0) return false;
    close(probe);
  } else if (errno != ENOENT) {
    return false;
  }

  char tempPath[PATH_MAX];
  const int fd = CreateTemporaryBeside(path, tempPath);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  if (ok && exists) {
    ok = fchmod(fd, existing.st_mode & 07777) == 0;
    // Keep the owner too where we may (only a privileged process may give a
    // file away); a failure here leaves the file ours, which still works.
    if (ok && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
      if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Not fatal: the content matters more than the owner.
      }
    }
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && (!checked || backend::StillAsExpected(hostPath, expected));
  ok = ok && rename(tempPath, path) == 0;
  // The folder is not flushed after the rename: until it is, a crash brings
  // back the old file, which is whole too, and each save costs one flush less.
  if (!ok) {
    unlink(tempPath);
    return false;
  }
  return true;
}

}  // namespace platform
