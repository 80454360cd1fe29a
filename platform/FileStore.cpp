/*
 * Sends both kinds of replacement through one back-end routine, differing only in whether the old
 * content is checked again, and supplies that check by rereading the file.
 */
#include "platform/FileStore.h"

#include "platform/FileStoreBackEnd.h"

namespace platform {

bool ReplaceWholeFile(const char* hostPath, const char* data, size_t size) {
  return backend::Replace(hostPath, data, size, false, nullptr);
}

bool ReplaceWholeFileIfUnchanged(const char* hostPath, const char* data, size_t size,
                                 const std::string* expected) {
  return backend::Replace(hostPath, data, size, true, expected);
}

namespace backend {

// A failed read matches neither expectation, so an unreadable file counts as changed. An existing
// empty file is not the same as a missing one.
bool StillAsExpected(const char* hostPath, const std::string* expected) {
  std::string now;
  const FileReadStatus status = ReadWholeFile(hostPath, &now);
  if (expected == nullptr) return status == FileReadStatus::kMissing;
  return status == FileReadStatus::kRead && now == *expected;
}

}  // namespace backend
}  // namespace platform
