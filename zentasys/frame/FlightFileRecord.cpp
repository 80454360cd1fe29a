#include "zentasys/frame/FlightFileRecord.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/FileStore.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/frame/IniSection.h"
#include "zentasys/frame/IniText.h"

namespace {

// FNV-1a over eight bytes at a time, 64 bits, the high half folded down after
// each step so that every bit of the text reaches every bit of the hash:
// enough to tell a rewritten flight from the one we saw (the hash never
// leaves the session), at about one instruction a byte for flights of
// tens of megabytes.
uint64_t HashBytes(std::string_view bytes) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull;
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    hash = (hash ^ word) * kPrime;
    hash ^= hash >> 32;
  }
  for (; at < bytes.size(); ++at) {
    hash ^= static_cast<unsigned char>(bytes[at]);
    hash *= kPrime;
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
  // The stamp is read before the content: a write between the two leaves an old stamp beside the
  // new hash, so a later record can still differ.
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
  // Missing both times counts as unchanged.
  if (!earlier.exists) return true;
  return earlier.sizeBytes == later.sizeBytes && earlier.lastWrite == later.lastWrite &&
         earlier.contentHash == later.contentHash;
}
