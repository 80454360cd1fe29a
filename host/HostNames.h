// The host's name tables, in the host's own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/AircraftVars.h"
#include "host/NameHash.h"
#include "host/Tokens.h"

namespace host {

constexpr size_t kTokenNameCount = kTokenCount;
constexpr size_t kAircraftVarNameCount = kAircraftVarCount;
constexpr size_t kKeyEventEntryCount = 1021;

extern const char* const kTokenNames[kTokenNameCount];              // id = index + 1
extern const char* const kAircraftVarNames[kAircraftVarNameCount];  // id = index + 1
// "NAME<blanks>NUMBER" (the host writes five tabs); id = NUMBER + 0x10000.
// Numbers never decrease. Read an entry with ParseKeyEventEntry.
extern const char* const kKeyEventEntries[kKeyEventEntryCount];

// Positions of the tables' entries in byte order of their names (a key-event
// entry's name runs to its first blank), the first of a repeated name first;
// the first ...Count positions hold every entry that is not null.
extern const uint16_t (&kTokenNameOrder)[kTokenNameCount];
extern const size_t kTokenNameOrderCount;
extern const uint16_t (&kAircraftVarNameOrder)[kAircraftVarNameCount];
extern const size_t kAircraftVarNameOrderCount;
extern const uint16_t (&kKeyEventEntryOrder)[kKeyEventEntryCount];
extern const size_t kKeyEventEntryOrderCount;

// One entry of the key-event table: the name runs to the first blank (space,
// tab, CR, LF, VT, FF), the event number is the decimal integer after the
// blanks that follow it; anything after the number is ignored. False, with
// `name` and `number` untouched, for an entry without a name or a number, or
// with a number beyond 0..0x7FFEFFFF (its id would not fit an int32). Either
// output may be null.
bool ParseKeyEventEntry(const char* entry, std::string* name, int32_t* number);
// Each entry of kKeyEventEntries as ParseKeyEventEntry reads it, worked out
// by the compiler (`parsed` false where it reads nothing): the name is the
// entry's first `nameChars` characters.
struct KeyEventEntryFields {
  uint16_t nameChars = 0;
  int32_t number = 0;
  bool parsed = false;
};
extern const KeyEventEntryFields (&kKeyEventEntryParsed)[kKeyEventEntryCount];

// The tables' dictionaries, worked out by the compiler: token names to ids
// 1..908, aircraft-variable names to ids 1..1199 (id = index + 1), key-event
// names to their event number + 0x10000 (entries ParseKeyEventEntry reads
// nothing from left out). A repeated name keeps its first id in byte order.
extern const NameDictionary kTokenDictionary;
extern const NameDictionary kAircraftVarDictionary;
extern const NameDictionary kKeyEventDictionary;

}  // namespace host
