/*
 * Turns an aircraft folder whose config.ini could not be read into a clause naming the likeliest
 * mistake. The checks run in a fixed order (missing, a file, holds Config, is Config itself, holds
 * none) and the first that fits gives the answer. Entries are found by walking the directory and
 * comparing names without letter case, so the answer does not depend on whether the file system
 * distinguishes case.
 */
#include "tools/zenta-check/FolderHint.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool SameLettersIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  // Both names must end together, or "Conf" would pass for "Config".
  return i == a.size() && b[i] == '\0';
}

// Whether `folder` holds an entry named `name` in any letter case (the
// simulator's file system ignores it) that is a folder.
bool HoldsFolder(const fs::path& folder, const char* name) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameLettersIgnoringCase(it->path().filename().string(), name) && it->is_directory(error)) return true;
  }
  return false;
}

bool HoldsFile(const fs::path& folder, const char* name) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameLettersIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace

std::string AircraftFolderHint(const std::string& folder) {
  // Only this copy is converted, so the messages quote the path with the separators it was given
  // with.
  std::string native = folder;
#ifndef _WIN32
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
#endif
  fs::path path(native);
  std::error_code error;
  if (!fs::exists(path, error)) return " (there is no folder " + folder + ")";
  if (!fs::is_directory(path, error)) return " (" + folder + " is a file, not the aircraft folder)";
  if (HoldsFolder(path, "Config")) return std::string();
  // Given the Config folder itself: the aircraft folder is the one above it.
  fs::path name = path.filename();
  // A path ending in a separator has an empty filename: "Zenta/Config/" gives "" first, then
  // "Config" from its parent path.
  if (name.empty()) name = path.parent_path().filename();
  // The config.ini test also catches a Config folder given as ".", whose name tells nothing.
  if (SameLettersIgnoringCase(name.string(), "Config") || HoldsFile(path, "config.ini")) {
    return " (" + folder +
           " looks like the Config folder itself: give the aircraft folder above it, the one holding Config and "
           "Sound)";
  }
  return " (" + folder + " holds no Config folder: give the aircraft folder, the one holding Config and Sound)";
}
