#include "simhost/AircraftCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/FolderList.h"

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace simhost {
namespace {

// Paths in the host's form, made with the C runtime's narrow functions, so
// that ANSI names go to the system as they stand.
#if defined(_WIN32)
constexpr char kSeparator = '\\';
bool MakeFolder(const std::string& path) { return _mkdir(path.c_str()) == 0; }
#else
constexpr char kSeparator = '/';
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }
#endif

// Deeper than any aircraft folder: a link that leads back up stops here.
constexpr int kMostLevels = 32;

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
  return folder + kSeparator + name;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool CopyOneFile(const std::string& from, const std::string& to, std::string* error) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(from.c_str(), "rb"));
  if (!in) {
    *error = "cannot read " + from + ": " + std::strerror(errno);
    return false;
  }
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (out == nullptr) {
    *error = "cannot write " + to + ": " + std::strerror(errno);
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  int writeError = 0;
  size_t got = 0;
  errno = 0;
  while (writeError == 0 && (got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) {
    if (std::fwrite(buffer.data(), 1, got, out) != got) writeError = errno != 0 ? errno : EIO;
  }
  const int readError = std::ferror(in.get()) != 0 ? (errno != 0 ? errno : EIO) : 0;
  if (std::fclose(out) != 0 && writeError == 0) writeError = errno != 0 ? errno : EIO;
  if (readError != 0) {
    *error = "cannot read " + from + ": " + std::strerror(readError);
  } else if (writeError != 0) {
    *error = "cannot write " + to + ": " + std::strerror(writeError);
  }
  return readError == 0 && writeError == 0;
}

bool CopyFolder(const std::string& from, const std::string& to, int level, std::string* error) {
  if (level > kMostLevels) {
    *error = "cannot copy " + from + ": more than " + std::to_string(kMostLevels) +
             " folders deep (a link that leads back to a folder above it?)";
    return false;
  }
  std::vector<std::string> files;
  std::vector<std::string> folders;
  if (!platform::ListFolderFiles(from.c_str(), &files) || !platform::ListSubfolders(from.c_str(), &folders)) {
    *error = "cannot list the folder " + from;
    return false;
  }
  if (!MakeFolder(to)) {
    *error = "cannot make " + to + ": " + std::strerror(errno);
    return false;
  }
  for (const std::string& name : files) {
    if (!CopyOneFile(Join(from, name), Join(to, name), error)) return false;
  }
  for (const std::string& name : folders) {
    if (!CopyFolder(Join(from, name), Join(to, name), level + 1, error)) return false;
  }
  return true;
}

// Whether `inner` is `outer` or lies below it: the same folder among `inner`
// and the folders above it, as the file system tells (letter case, links
// and a drive's other names make no difference).
bool Within(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  for (fs::path folder = inner; !folder.empty(); folder = folder.parent_path()) {
    if (fs::equivalent(folder, outer, ec)) return true;
    if (folder == folder.parent_path()) break;
  }
  return false;
}

}  // namespace

bool ReplaceAircraftCopy(const std::string& from, const std::string& to, std::string* error) {
  std::string discarded;
  if (error == nullptr) error = &discarded;
  std::error_code ec;
  // Narrow paths go into std::filesystem through the C runtime's multibyte
  // conversion: the ANSI code page on Windows, as main() sets it.
  const fs::path source = fs::weakly_canonical(fs::path(from), ec);
  if (ec || !fs::is_directory(source, ec)) {
    *error = "cannot copy " + from + ": no such folder";
    return false;
  }
  const fs::path target = fs::weakly_canonical(fs::path(to), ec);
  if (ec) {
    *error = "cannot copy " + from + " to " + to + ": " + ec.message();
    return false;
  }
  if (Within(source, target) || Within(target, source)) {
    *error = "cannot copy " + from + " to " + to + ": the one holds the other";
    return false;
  }
  // The earlier copy goes whole; links in it are removed, never followed.
  fs::remove_all(fs::path(to), ec);
  if (ec) {
    *error = "cannot remove the earlier copy " + to + ": " + ec.message();
    return false;
  }
  fs::create_directories(fs::path(to).parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder of " + to + ": " + ec.message();
    return false;
  }
  return CopyFolder(from, to, 0, error);
}

}  // namespace simhost
