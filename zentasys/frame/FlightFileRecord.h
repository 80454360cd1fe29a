// What the module last saw of one flight file: whether it existed, its size,
// its last-write time and a hash of its content. Two records of the same path
// that differ in any of these mean someone wrote the file in between. All
// three are kept because last-write times may be as coarse as 2 s and a flight
// saved again in place may keep its size.
#pragma once

#include <cstdint>

#include "zentasys/frame/ProfileFile.h"

struct FlightFileRecord {
  char path[kPathChars] = {};
  bool taken = false;            // false: no record (nothing is known of `path`)
  bool exists = false;           // the file was there and could be read
  bool simulatorSections = false;  // it holds a section other than the module's own
  uint64_t sizeBytes = 0;
  uint64_t lastWrite = 0;
  uint64_t contentHash = 0;
};

// Reads the file at `path` (host form) and records it. A file that is missing
// or cannot be read is recorded as not existing; a path that does not fit
// leaves the record not taken.
FlightFileRecord TakeFlightFileRecord(const char* path);

// True when `later` describes the same path as `earlier` and nothing about
// the file differs. A record not taken never matches.
bool SameFlightFile(const FlightFileRecord& earlier, const FlightFileRecord& later);
