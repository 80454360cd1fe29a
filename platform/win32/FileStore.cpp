#include "platform/FileStore.h"

#include <windows.h>

#include <cstring>

namespace platform {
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

}  // namespace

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

bool ReplaceWholeFile(const char* hostPath, const char* data, size_t size) {
  if (hostPath == nullptr || hostPath[0] == '\0' || (data == nullptr && size != 0)) return false;
  const size_t length = std::strlen(hostPath);
  if (length >= MAX_PATH) return false;

  const DWORD attributes = GetFileAttributesA(hostPath);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  if (!exists) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return false;  // e.g. the folder is missing
  }

  char folder[MAX_PATH];
  std::memcpy(folder, hostPath, length + 1);
  char* cut = std::strrchr(folder, '\\');
  char* slash = std::strrchr(folder, '/');
  if (slash != nullptr && (cut == nullptr || slash > cut)) cut = slash;
  if (cut != nullptr) {
    cut[1] = '\0';
  } else {
    std::strcpy(folder, ".");
  }
  // Creates an empty, uniquely named file in the same folder (so the rename
  // stays on one volume); fails when the folder takes no new file.
  char tempPath[MAX_PATH];
  if (GetTempFileNameA(folder, "zpf", 0, tempPath) == 0) return false;

  ScopedHandle temp(CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  bool ok = temp.IsValid() && WriteAll(temp.Get(), data, size) && FlushFileBuffers(temp.Get());
  ok = temp.Close() && ok;
  if (ok && exists) {
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) SetFileAttributesA(tempPath, kept);
  }
  ok = ok && MoveFileExA(tempPath, hostPath, MOVEFILE_REPLACE_EXISTING);
  if (!ok) {
    DeleteFileA(tempPath);
    return false;
  }
  return true;
}

}  // namespace platform
