// The host's name tables, in the host's own order.
#pragma once

#include <cstddef>

#include "host/AircraftVars.h"
#include "host/Tokens.h"

namespace host {

constexpr size_t kTokenNameCount = kTokenCount;
constexpr size_t kAircraftVarNameCount = kAircraftVarCount;
constexpr size_t kKeyEventEntryCount = 1021;

extern const char* const kTokenNames[kTokenNameCount];              // id = index + 1
extern const char* const kAircraftVarNames[kAircraftVarNameCount];  // id = index + 1
// "NAME<5 tabs>NUMBER"; id = NUMBER + 0x10000. Numbers never decrease.
extern const char* const kKeyEventEntries[kKeyEventEntryCount];

}  // namespace host
