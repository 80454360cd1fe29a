// Hash tables of names, one way for the compiler and the modules: the host
// name tables' dictionaries are worked out by the compiler (nothing is built
// at run time), and the modules' own tables of names (waves, for one) are
// built and searched by the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "host/NameOrder.h"

namespace host {

// The first eight bytes of `name`, the first the most significant, zeros
// for bytes past its end: a < b in byte order gives NamePrefix(a) <=
// NamePrefix(b). At run time a name is read with at most two loads,
// whatever its length.
constexpr uint64_t NamePrefix(std::string_view name) {
  if (!__builtin_is_constant_evaluated()) {
    const size_t n = name.size();
    const char* const p = name.data();
    if (n >= 8) {
      uint64_t bytes = 0;  // in memory order (every build is little-endian)
      std::memcpy(&bytes, p, 8);
      return __builtin_bswap64(bytes);
    }
    if (n >= 4) {
      // The first four and the last four bytes, which overlap below eight.
      uint32_t head = 0;
      uint32_t tail = 0;
      std::memcpy(&head, p, 4);
      std::memcpy(&tail, p + n - 4, 4);
      return (static_cast<uint64_t>(__builtin_bswap32(head)) << 32) |
             (static_cast<uint64_t>(__builtin_bswap32(tail)) << (8 * (8 - n)));
    }
    if (n == 0) return 0;
    const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
    return (byte(0) << 56) | (byte(n / 2) << (56 - 8 * (n / 2))) | (byte(n - 1) << (56 - 8 * (n - 1)));
  }
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  }
  return prefix;
}

// a == b, without a call into the C library for names of up to 24 bytes:
// the first and the last eight bytes (or the whole name below eight), and
// the eight after the first, are compared as integers.
constexpr bool SameName(std::string_view a, std::string_view b) {
  if (__builtin_is_constant_evaluated()) return a == b;
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8) return NamePrefix(a) == NamePrefix(b);
  uint64_t a0 = 0;
  uint64_t b0 = 0;
  uint64_t a1 = 0;
  uint64_t b1 = 0;
  std::memcpy(&a0, a.data(), 8);
  std::memcpy(&b0, b.data(), 8);
  std::memcpy(&a1, a.data() + n - 8, 8);
  std::memcpy(&b1, b.data() + n - 8, 8);
  if (((a0 ^ b0) | (a1 ^ b1)) != 0) return false;
  if (n <= 16) return true;
  if (n <= 24) {
    // The rest lies within the eight bytes after the first eight.
    std::memcpy(&a0, a.data() + 8, 8);
    std::memcpy(&b0, b.data() + 8, 8);
    return a0 == b0;
  }
  return std::memcmp(a.data() + 8, b.data() + 8, n - 16) == 0;
}

// A hash of `name` from its length and its first and last eight bytes: a
// few operations whatever its length, for tables of names that differ there.
constexpr uint64_t NameHash(std::string_view name) {
  const uint64_t last = name.size() > 8 ? NamePrefix(name.substr(name.size() - 8)) : 0;
  const uint64_t hash = (NamePrefix(name) ^ (last * 0x9E3779B97F4A7C15ull) ^ name.size()) * 0xC2B2AE3D27D4EB4Full;
  return hash ^ (hash >> 29);
}

// The slots of a hash table of `count` names: a power of two, at least 16,
// so that the table is at most half full.
constexpr size_t NameSlotCount(size_t count) {
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  return size;
}

// Fills `slots` (`size` of them, a power of two above `count`, all 0) with
// the positions + 1 of `count` names, each once, that `nameAt(i)` gives;
// each is probed for in turn from its NameHash.
template <typename NameAt>
constexpr void FillNameSlots(uint32_t* slots, size_t size, size_t count, NameAt nameAt) {
  const size_t mask = size - 1;
  for (size_t i = 0; i < count; ++i) {
    size_t slot = NameHash(nameAt(i)) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<uint32_t>(i + 1);
  }
}

// The position of `name` (exact bytes) among the names of `slots` (filled by
// FillNameSlots with the same nameAt), or `count` when it is not among them.
// One or two comparisons of names for most lookups.
template <typename NameAt>
constexpr size_t FindInNameSlots(const uint32_t* slots, size_t size, size_t count, std::string_view name,
                                 NameAt nameAt) {
  if (size == 0) return count;
  const size_t mask = size - 1;
  for (size_t slot = NameHash(name) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
    const size_t at = slots[slot] - 1;
    if (SameName(nameAt(at), name)) return at;
  }
  return count;
}

// A name and its id.
using NameId = std::pair<std::string_view, int32_t>;

// A host name table's dictionary: its names in byte order, each once (the
// first of a repeated name), with their ids, and a hash table of them.
struct NameDictionary {
  const NameId* entries = nullptr;
  size_t count = 0;
  const uint32_t* slots = nullptr;
  size_t slotCount = 0;
};

// The storage of a dictionary of a table of N names.
template <size_t N>
struct NameDictionaryData {
  NameId entries[N] = {};
  size_t count = 0;
  uint32_t slots[NameSlotCount(N)] = {};

  constexpr NameDictionary View() const { return NameDictionary{entries, count, slots, NameSlotCount(N)}; }
};

// The dictionary of a table whose byte order is `order`: `entryAt(position,
// &entry)` gives the name and id of the table's entry at `position`, or
// false for an entry the dictionary leaves out.
template <size_t N, typename EntryAt>
constexpr NameDictionaryData<N> BuildNameDictionary(const NameOrder<N>& order, EntryAt entryAt) {
  NameDictionaryData<N> dictionary;
  for (size_t i = 0; i < order.count; ++i) {
    NameId entry;
    if (!entryAt(order.at[i], &entry)) continue;
    if (dictionary.count != 0 && dictionary.entries[dictionary.count - 1].first == entry.first) continue;
    dictionary.entries[dictionary.count].first = entry.first;
    dictionary.entries[dictionary.count].second = entry.second;
    ++dictionary.count;
  }
  FillNameSlots(dictionary.slots, NameSlotCount(N), dictionary.count,
                [&dictionary](size_t i) { return dictionary.entries[i].first; });
  return dictionary;
}

// A dictionary of a plain name table whose ids are the positions plus one
// (the tokens', the aircraft variables').
template <size_t N>
constexpr NameDictionaryData<N> BuildNumberedDictionary(const NameOrder<N>& order, const char* const (&names)[N]) {
  return BuildNameDictionary(order, [&names](size_t at, NameId* entry) {
    entry->first = names[at];
    entry->second = static_cast<int32_t>(at + 1);
    return true;
  });
}

}  // namespace host
