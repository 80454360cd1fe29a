// Finding names through a hash table of their positions, hashed from a few
// words of each name: most lookups compare one name. Used by the host name
// dictionaries and the sound engine's wave lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The first eight bytes of `name`, the first the most significant, zeros
// for bytes past its end: a < b in byte order gives NamePrefix(a) <=
// NamePrefix(b).
inline uint64_t NamePrefix(std::string_view name) {
  uint64_t bytes = 0;  // in memory order
  if (name.size() >= 8) {
    std::memcpy(&bytes, name.data(), 8);
  } else {
    for (size_t i = 0; i < name.size(); ++i) reinterpret_cast<unsigned char*>(&bytes)[i] = static_cast<unsigned char>(name[i]);
  }
  // The first byte the most significant (every build is little-endian).
  return __builtin_bswap64(bytes);
}

// A hash of `name` from its length and its first and last eight bytes: a
// few operations whatever its length, for tables of names that differ there.
inline uint64_t NameHash(std::string_view name) {
  const uint64_t last = name.size() > 8 ? NamePrefix(name.substr(name.size() - 8)) : 0;
  uint64_t hash = (NamePrefix(name) ^ (last * 0x9E3779B97F4A7C15ull) ^ name.size()) * 0xC2B2AE3D27D4EB4Full;
  return hash ^ (hash >> 29);
}

// A hash table of `count` names, each once, that `nameAt(i)` gives: their
// positions + 1 (0: empty) in a power-of-two table at most half full, probed
// in turn from a name's NameHash. Throws std::bad_alloc.
template <typename NameAt>
std::vector<uint32_t> NameSlots(size_t count, NameAt nameAt) {
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  std::vector<uint32_t> slots(size, 0);
  const size_t mask = size - 1;
  for (size_t i = 0; i < count; ++i) {
    size_t slot = NameHash(nameAt(i)) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<uint32_t>(i + 1);
  }
  return slots;
}

// The position of `name` (exact bytes) among the names of `slots`
// (NameSlots of the same nameAt), or `count` when it is not among them.
// One or two comparisons of names for most lookups.
template <typename NameAt>
size_t FindBySlots(const std::vector<uint32_t>& slots, size_t count, std::string_view name, NameAt nameAt) {
  if (slots.empty()) return count;
  const size_t mask = slots.size() - 1;
  for (size_t slot = NameHash(name) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
    const size_t at = slots[slot] - 1;
    if (nameAt(at) == name) return at;
  }
  return count;
}
