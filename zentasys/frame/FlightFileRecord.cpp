#include "zentasys/frame/FlightFileRecord.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/FileStore.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/frame/IniSection.h"
#include "zentasys/frame/IniText.h"

namespace {

// FNV-1a, 64 bits: enough to tell a rewritten flight from the one we saw.
uint64_t HashBytes(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Stops at the first section of another name (a flight's first section, as a
// rule): only header lines are read on the way.
bool HoldsOtherSections(std::string_view text) {
  ini::SectionHeader header;
  for (size_t from = 0; ini::NextSectionHeader(text, from, &header); from = header.bodyBegin) {
    if (!header.name.empty() && !ini::EqualsIgnoringAsciiCase(header.name, kFlightStateSection)) return true;
  }
  return false;
}

}  // namespace

FlightFileRecord TakeFlightFileRecord(const char* path) {
  FlightFileRecord record;
  if (path == nullptr || std::strlen(path) >= kPathChars) return record;
  std::strcpy(record.path, path);
  record.taken = true;
  platform::FileStamp stamp;
  std::string content;
  if (platform::ReadFileStamp(path, &stamp) != platform::FileReadStatus::kRead ||
      platform::ReadWholeFile(path, &content) != platform::FileReadStatus::kRead) {
    return record;
  }
  record.exists = true;
  record.sizeBytes = stamp.sizeBytes;
  record.lastWrite = stamp.lastWrite;
  record.contentHash = HashBytes(content);
  record.simulatorSections = HoldsOtherSections(content);
  return record;
}

bool SameFlightFile(const FlightFileRecord& earlier, const FlightFileRecord& later) {
  if (!earlier.taken || !later.taken || std::strcmp(earlier.path, later.path) != 0) return false;
  if (earlier.exists != later.exists) return false;
  if (!earlier.exists) return true;
  return earlier.sizeBytes == later.sizeBytes && earlier.lastWrite == later.lastWrite &&
         earlier.contentHash == later.contentHash;
}
