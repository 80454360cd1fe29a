// What the file-store back-ends (posix/FileStore.cpp, win32/FileStore.cpp)
// give the part of the file store common to both (FileStore.cpp). Not part of
// the platform interface.
#pragma once

#include <cstddef>
#include <string>

namespace platform {
namespace backend {

// Writes the new content into a temporary file beside the file and puts it in
// the file's place, as ReplaceWholeFile says. With `checked`, only while the
// file is still as expected (StillAsExpected) just before the temporary file
// takes its place.
bool Replace(const char* hostPath, const char* data, size_t size, bool checked, const std::string* expected);

// Holding exactly `*expected`, or missing when `expected` is null.
bool StillAsExpected(const char* hostPath, const std::string* expected);

}  // namespace backend
}  // namespace platform
