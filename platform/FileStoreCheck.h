// Shared by the file-store back-ends: whether a file is still as a caller
// last read it. Not part of the platform interface.
#pragma once

#include <string>

#include "platform/FileStore.h"

namespace platform {

// Holding exactly `*expected`, or missing when `expected` is null.
inline bool StillAsExpected(const char* hostPath, const std::string* expected) {
  std::string now;
  const FileReadStatus status = ReadWholeFile(hostPath, &now);
  if (expected == nullptr) return status == FileReadStatus::kMissing;
  return status == FileReadStatus::kRead && now == *expected;
}

}  // namespace platform
