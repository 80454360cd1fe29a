#include "platform/FileStore.h"

#include "platform/FileStoreBackEnd.h"
#include "platform/win32/ReplaceFileSeam.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

namespace win32 {
namespace {
ReplaceFileFunction g_replaceFile = ReplaceFileA;
}  // namespace

void SetReplaceFileFunction(ReplaceFileFunction function) {
  g_replaceFile = function != nullptr ? function : ReplaceFileA;
}
}  // namespace win32

namespace {

class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
  ~ScopedHandle() { Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return m_handle; }
  bool Close() {
    if (!IsValid()) return true;
    const BOOL closed = CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

 private:
  HANDLE m_handle;
};

bool WriteAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The folder part of `path` with its separator, or "." when it has none.
void FolderOf(const char* path, char (&folder)[MAX_PATH]) {
  std::strcpy(folder, path);
  char* cut = std::strrchr(folder, '\\');
  char* slash = std::strrchr(folder, '/');
  if (slash != nullptr && (cut == nullptr || slash > cut)) cut = slash;
  if (cut != nullptr) {
    cut[1] = '\0';
  } else {
    std::strcpy(folder, ".");
  }
}

// The file a path finally names, links followed. A file that does not exist
// yet, or a system without GetFinalPathNameByHandleA (before Vista, where the
// simulator also runs), keeps the path as given. False only when the final
// path does not fit.
bool FinalPathOf(const char* path, char (&out)[MAX_PATH]) {
  std::strcpy(out, path);
  using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
  const HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const auto finalPath =
      kernel != nullptr ? reinterpret_cast<FinalPathFn>(
                              reinterpret_cast<void*>(GetProcAddress(kernel, "GetFinalPathNameByHandleA")))
                        : nullptr;
  if (finalPath == nullptr) return true;
  ScopedHandle file(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsValid()) return true;
  char resolved[MAX_PATH + 8];
  const DWORD length = finalPath(file.Get(), resolved, sizeof resolved, 0 /* FILE_NAME_NORMALIZED */);
  if (length == 0 || length >= sizeof resolved) return length == 0;
  // "\\?\C:\..." -> "C:\...", "\\?\UNC\server\..." -> "\\server\...".
  const char* text = resolved;
  std::string plain;
  if (std::strncmp(text, "\\\\?\\UNC\\", 8) == 0) {
    plain = std::string("\\\\") + (text + 8);
  } else if (std::strncmp(text, "\\\\?\\", 4) == 0) {
    plain = text + 4;
  } else {
    plain = text;
  }
  if (plain.size() >= MAX_PATH) return false;
  std::strcpy(out, plain.c_str());
  return true;
}

// Puts the written temporary file in the place of an existing one. ReplaceFile
// keeps the original's attributes, security and creation time. Where it cannot
// be used (a file system without it), the temporary file, which already has
// the original's attributes, is renamed over the original. ReplaceFile is
// given a backup name beside the file: when it fails half-way with
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the original has already gone there, and
// is put back. So every failure leaves the original under its name, except
// ERROR_UNABLE_TO_MOVE_REPLACEMENT (the original gone, or both kept): then the
// new content takes its place. The backup is removed whatever happened.
bool ReplaceExisting(const char* target, const char* tempPath) {
  char backup[MAX_PATH];
  const bool haveBackup = std::strlen(tempPath) + 4 < sizeof backup;
  if (haveBackup) {
    std::strcpy(backup, tempPath);
    std::strcat(backup, ".bak");
    DeleteFileA(backup);
  }
  if (win32::g_replaceFile(target, tempPath, haveBackup ? backup : nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                           nullptr)) {
    if (haveBackup) DeleteFileA(backup);
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    if (haveBackup) MoveFileExA(backup, target, MOVEFILE_REPLACE_EXISTING);
    return false;
  }
  if (haveBackup) DeleteFileA(backup);
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) return MoveFileExA(tempPath, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED && error != ERROR_CALL_NOT_IMPLEMENTED) {
    return false;  // e.g. a sharing violation: the original stays as it was
  }
  return MoveFileExA(tempPath, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

}  // namespace

uint64_t FileClockNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

uint64_t FileClockTicksPerSecond() { return 10000000u; }  // FILETIME counts 100 ns

FileReadStatus ReadFileStamp(const char* hostPath, FileStamp* stamp) {
  if (stamp == nullptr || hostPath == nullptr || hostPath[0] == '\0') return FileReadStatus::kFailed;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(hostPath, GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FileReadStatus::kMissing
                                                                            : FileReadStatus::kFailed;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileReadStatus::kFailed;
  stamp->sizeBytes = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp->lastWrite =
      (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return FileReadStatus::kRead;
}

bool ReadFolderStamps(const char* hostFolder, std::vector<FolderEntryStamp>* entries) {
  if (entries == nullptr) return false;
  entries->clear();
  if (hostFolder == nullptr || hostFolder[0] == '\0') return false;
  bool ok = true;
  HANDLE search = INVALID_HANDLE_VALUE;
  try {
    std::string pattern = hostFolder;
    if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      FolderEntryStamp entry;
      entry.name = found.cFileName;
      entry.stamp.sizeBytes = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
      entry.stamp.lastWrite =
          (static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
      entries->push_back(std::move(entry));
    } while (FindNextFileA(search, &found));
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntryStamp& a, const FolderEntryStamp& b) { return a.name < b.name; });
  } catch (...) {
    ok = false;
    entries->clear();
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  return ok;
}

FileReadStatus ReadWholeFile(const char* hostPath, std::string* contents) {
  if (contents == nullptr) return FileReadStatus::kFailed;
  contents->clear();
  if (hostPath == nullptr || hostPath[0] == '\0') return FileReadStatus::kFailed;
  ScopedHandle file(CreateFileA(hostPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    const DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FileReadStatus::kMissing
                                                                            : FileReadStatus::kFailed;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > kFileStoreMaxBytes) {
    return FileReadStatus::kFailed;
  }
  FileReadStatus status = FileReadStatus::kRead;
  try {
    contents->reserve(static_cast<size_t>(size.QuadPart));
    char chunk[16384];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr) ||
          contents->size() + got > kFileStoreMaxBytes) {
        status = FileReadStatus::kFailed;
        break;
      }
      if (got == 0) break;
      contents->append(chunk, got);
    }
  } catch (...) {
    status = FileReadStatus::kFailed;
  }
  if (status != FileReadStatus::kRead) contents->clear();
  return status;
}

bool backend::Replace(const char* hostPath, const char* data, size_t size, bool checked,
                      const std::string* expected) {
  if (hostPath == nullptr || hostPath[0] == '\0' || (data == nullptr && size != 0)) return false;
  if (std::strlen(hostPath) >= MAX_PATH) return false;

  // Write through a symbolic link to the file it names, as an in-place write would.
  char target[MAX_PATH];
  if (!FinalPathOf(hostPath, target)) return false;

  const DWORD attributes = GetFileAttributesA(target);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  if (!exists) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return false;  // e.g. the folder is missing
  } else {
    // A file another program holds open without sharing cannot be replaced;
    // find that out before anything is written beside it.
    ScopedHandle probe(CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.IsValid()) return false;
  }

  char folder[MAX_PATH];
  FolderOf(target, folder);
  // Creates an empty, uniquely named file in the same folder (so the rename
  // stays on one volume); fails when the folder takes no new file.
  char tempPath[MAX_PATH];
  if (GetTempFileNameA(folder, "zpf", 0, tempPath) == 0) return false;

  ScopedHandle temp(CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  bool ok = temp.IsValid() && WriteAll(temp.Get(), data, size) && FlushFileBuffers(temp.Get());
  ok = temp.Close() && ok;
  if (ok && exists) {
    // ReplaceFile gives the new file the original's attributes on Windows; not
    // every implementation does, and the fallback rename does not at all.
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) SetFileAttributesA(tempPath, kept);
  }
  ok = ok && (!checked || backend::StillAsExpected(target, expected));
  if (ok) ok = exists ? ReplaceExisting(target, tempPath) : MoveFileExA(tempPath, target, 0) != FALSE;
  if (!ok) {
    DeleteFileA(tempPath);
    return false;
  }
  return true;
}

}  // namespace platform
