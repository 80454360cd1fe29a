// Searching names kept in byte order by their first eight bytes as numbers:
// most steps of a search compare two integers, and bytes are compared only
// among names that begin alike. Used by the host name dictionaries and the
// sound engine's wave lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// The position of `name` among `count` names in byte order, whose prefixes
// (NamePrefix) are `prefixes` and whose names `nameAt(i)` gives; `count`
// when it is not among them.
template <typename NameAt>
size_t FindByPrefix(const uint64_t* prefixes, size_t count, std::string_view name, NameAt nameAt) {
  const uint64_t wanted = NamePrefix(name);
  size_t first = 0;
  size_t left = count;
  while (left > 0) {
    const size_t half = left / 2;
    const size_t middle = first + half;
    const bool before = prefixes[middle] != wanted ? prefixes[middle] < wanted : nameAt(middle) < name;
    if (before) {
      first = middle + 1;
      left -= half + 1;
    } else {
      left = half;
    }
  }
  return first < count && prefixes[first] == wanted && nameAt(first) == name ? first : count;
}
