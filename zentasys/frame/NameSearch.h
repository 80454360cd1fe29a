// Tables of names built at run time (the sound engine's waves), hashed and
// searched as the host name dictionaries the compiler builds (host/NameHash.h):
// most lookups compare one name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/NameHash.h"

// A hash table of `count` names, each once, that `nameAt(i)` gives: their
// positions + 1 (0: empty) in a power-of-two table at most half full, probed
// in turn from a name's NameHash. Throws std::bad_alloc.
template <typename NameAt>
std::vector<uint32_t> NameSlots(size_t count, NameAt nameAt) {
  std::vector<uint32_t> slots(host::NameSlotCount(count), 0);
  host::FillNameSlots(slots.data(), slots.size(), count, nameAt);
  return slots;
}

// The position of `name` (exact bytes) among the names of `slots`
// (NameSlots of the same nameAt), or `count` when it is not among them.
// One or two comparisons of names for most lookups.
template <typename NameAt>
size_t FindBySlots(const std::vector<uint32_t>& slots, size_t count, std::string_view name, NameAt nameAt) {
  return host::FindInNameSlots(slots.data(), slots.size(), count, name, nameAt);
}
