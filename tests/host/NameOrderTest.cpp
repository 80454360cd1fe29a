// The compiler's order of the host name tables, against a sort done here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "host/NameHash.h"
#include "host/NameOrder.h"

namespace {

// The entry must not be null. When it holds no blank, strcspn gives its full length, so the whole
// entry is the name; "a\tz" cut at the blank is "a".
std::string_view NameOf(const char* entry, bool toBlank) {
  return toBlank ? std::string_view(entry, std::strcspn(entry, " \t\r\n\v\f")) : std::string_view(entry);
}

// Collects the positions of the entries that are not null, then sorts the positions rather than
// the names. Positions are kept in 16 bits, so N must stay within 65536.
template <size_t N>
std::vector<uint16_t> SortedHere(const char* const (&names)[N], bool toBlank) {
  std::vector<uint16_t> order;
  for (size_t i = 0; i < N; ++i) {
    if (names[i] != nullptr) order.push_back(static_cast<uint16_t>(i));
  }
  // The stable sort keeps equal names in rising position, which is what "first position first" and
  // the dictionaries rest on. string_view compares char as unsigned bytes, so 0xC0 comes after
  // every ASCII letter.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint16_t a, uint16_t b) { return NameOf(names[a], toBlank) < NameOf(names[b], toBlank); });
  return order;
}

TEST(NameOrder, EachHostTableIsInByteOrderOfItsNamesFirstPositionFirst) {
  const std::vector<uint16_t> tokens(host::kTokenNameOrder, host::kTokenNameOrder + host::kTokenNameOrderCount);
  const std::vector<uint16_t> aircraft(host::kAircraftVarNameOrder,
                                       host::kAircraftVarNameOrder + host::kAircraftVarNameOrderCount);
  const std::vector<uint16_t> keys(host::kKeyEventEntryOrder, host::kKeyEventEntryOrder + host::kKeyEventEntryOrderCount);
  // Comparing whole vectors checks the count as well as the order, so a missing or extra position
  // fails too.
  EXPECT_EQ(tokens, SortedHere(host::kTokenNames, false));
  EXPECT_EQ(aircraft, SortedHere(host::kAircraftVarNames, false));
  EXPECT_EQ(keys, SortedHere(host::kKeyEventEntries, true));
}

TEST(NameOrder, SortsBytesUnsignedShorterFirstRepeatsByPositionAndSkipsNull) {
  static constexpr const char* kNames[] = {"b", nullptr, "\xC0", "ab", "a\tz", "a", "B", "a"};
  // Being constexpr, both orders are worked out by the compiler, the same way as the tables' own.
  constexpr host::NameOrder<8> byName = host::SortNames(kNames, false);
  constexpr host::NameOrder<8> toBlank = host::SortNames(kNames, true);
  // "B" (0x42) comes before "a" (0x61); the two "a" at 5 and 7 keep their order; "a\tz" precedes
  // "ab" because a tab (0x09) is below 'b'; 0xC0 is last. Position 1 is null and absent.
  EXPECT_EQ(std::vector<uint16_t>(byName.at, byName.at + byName.count), (std::vector<uint16_t>{6, 5, 7, 4, 3, 0, 2}));
  // "a\tz" reads as "a": it joins the run of "a" at its own position.
  EXPECT_EQ(std::vector<uint16_t>(toBlank.at, toBlank.at + toBlank.count), (std::vector<uint16_t>{6, 4, 5, 7, 3, 0, 2}));
}

// A table's dictionary as the modules once built it at run time: the names
// in the order sorted here, the first of a repeated name kept.
template <size_t N, typename EntryAt>
std::vector<host::NameId> DictionaryHere(const char* const (&names)[N], bool toBlank, EntryAt entryAt) {
  std::vector<host::NameId> entries;
  for (uint16_t at : SortedHere(names, toBlank)) {
    host::NameId entry;
    // An entry the callback refuses is left out and does not count as the first of its name.
    if (!entryAt(at, &entry)) continue;
    // Equal names are neighbours after the sort, so a look at the last kept entry is enough to
    // find a repeat.
    if (!entries.empty() && entries.back().first == entry.first) continue;
    entries.push_back(entry);
  }
  return entries;
}

// Every entry of `dictionary` in order, each found by its name; a name
// it does not list is not found.
void ExpectDictionary(const host::NameDictionary& dictionary, const std::vector<host::NameId>& expected) {
  // A mismatch ends this function here, so the lookups below run only on a dictionary already
  // known to be right.
  ASSERT_EQ(std::vector<host::NameId>(dictionary.entries, dictionary.entries + dictionary.count), expected);
  const auto nameAt = [&](size_t i) { return dictionary.entries[i].first; };
  for (size_t i = 0; i < dictionary.count; ++i) {
    const std::string_view name = dictionary.entries[i].first;
    // The search answers with the index in the sorted entries and reads names through nameAt to
    // confirm a match.
    EXPECT_EQ(host::FindInNameSlots(dictionary.slots, dictionary.slotCount, dictionary.count, name, nameAt), i)
        << name;
    // The longer name begins with a listed one, so a search that compared only the listed name's
    // length would wrongly find it. The answer for "not found" is the count, one past the last
    // index.
    const std::string longer = std::string(name) + "_";
    EXPECT_EQ(host::FindInNameSlots(dictionary.slots, dictionary.slotCount, dictionary.count, longer, nameAt),
              dictionary.count)
        << longer;
  }
}

TEST(NameOrder, CompiledDictionariesMatchOnesBuiltAtRunTime) {
  // The value of a name is its position plus one, so the first name of a table has the value 1.
  const auto byPosition = [](const char* const* names) {
    return [names](uint16_t at, host::NameId* entry) {
      *entry = {names[at], static_cast<int32_t>(at + 1)};
      return true;
    };
  };
  ExpectDictionary(host::kTokenDictionary, DictionaryHere(host::kTokenNames, false, byPosition(host::kTokenNames)));
  ExpectDictionary(host::kAircraftVarDictionary,
                   DictionaryHere(host::kAircraftVarNames, false, byPosition(host::kAircraftVarNames)));
  // The entries refer to the parsed names, so each name gets a string of its own here. The vector
  // has its full size from the start: growing it would move the strings and leave earlier entries
  // pointing at old memory.
  std::vector<std::string> keyNames(host::kKeyEventEntryCount);
  ExpectDictionary(host::kKeyEventDictionary,
                   DictionaryHere(host::kKeyEventEntries, true, [&](uint16_t at, host::NameId* entry) {
                     int32_t number = 0;
                     // Entries that do not parse are left out; the others get their parsed number
                     // plus kKeyEventBase as the value.
                     if (!host::ParseKeyEventEntry(host::kKeyEventEntries[at], &keyNames[at], &number)) return false;
                     *entry = {keyNames[at], number + static_cast<int32_t>(host::kKeyEventBase)};
                     return true;
                   }));
}

TEST(NameOrder, DictionaryKeepsTheFirstOfARepeatedNameAndLeavesOutWhatItIsToldTo) {
  static constexpr const char* kNames[] = {"b", "skip", "a", "b", "c", "a"};
  constexpr host::NameOrder<6> order = host::SortNames(kNames, false);
  static constexpr host::NameDictionaryData<6> kData =
      host::BuildNameDictionary(order, [](size_t at, host::NameId* entry) {
        // The position serves as the value, so the result shows which of two equal names was kept:
        // "a" has 2 rather than 5, and "b" has 0 rather than 3.
        entry->first = kNames[at];
        entry->second = static_cast<int32_t>(at);
        return kNames[at][0] != 's';
      });
  EXPECT_EQ(std::vector<host::NameId>(kData.entries, kData.entries + kData.count),
            (std::vector<host::NameId>{{"a", 2}, {"b", 0}, {"c", 4}}));
  const host::NameDictionary view = kData.View();
  const auto nameAt = [&](size_t i) { return view.entries[i].first; };
  // The 2 is the place of "c" in the sorted entries, not its value, which is 4.
  EXPECT_EQ(host::FindInNameSlots(view.slots, view.slotCount, view.count, "c", nameAt), 2u);
  EXPECT_EQ(host::FindInNameSlots(view.slots, view.slotCount, view.count, "skip", nameAt), view.count);
}

// The run-time reading of a name (at most two loads) gives the prefix the
// compiler works out byte by byte, and SameName answers as ==, for every
// length around the loads' widths and a difference at every position
// (bytes above 0x7F and NULs included).
TEST(NameOrder, RunTimePrefixAndComparisonAgreeWithTheBytewiseOnes) {
  // Packs the first eight bytes with the first byte highest and zeros after a short name, so
  // comparing two prefixes as numbers follows byte order.
  const auto bytewise = [](std::string_view name) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
      // Without the cast to unsigned char, a byte above 0x7F could be sign-extended and overwrite
      // the bytes already packed above it.
      prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return prefix;
  };
  static_assert(host::NamePrefix("AB") == 0x4142000000000000ull, "the compiler's reading");
  static_assert(host::SameName("TICK18", "TICK18") && !host::SameName("TICK18", "TICK19"), "the compiler's ==");
  for (size_t length = 0; length <= 26; ++length) {
    std::string name;
    for (size_t i = 0; i < length; ++i) name += static_cast<char>(i % 3 == 2 ? 0xC1 + i : i == 5 ? 0 : 'A' + i);
    EXPECT_EQ(host::NamePrefix(name), bytewise(name)) << length;
    EXPECT_TRUE(host::SameName(name, std::string(name))) << length;
    // From length 8 on, the two names have the same prefix, so the length or the later bytes must
    // tell them apart.
    EXPECT_FALSE(host::SameName(name, name + "A")) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = static_cast<char>(other[at] ^ 0x20);
      // Flipping one bit always changes the byte, but the prefix sees only positions 0 to 7. A
      // difference at 8 or later must leave it equal and still be caught by SameName.
      EXPECT_EQ(host::NamePrefix(other) != host::NamePrefix(name), at < 8) << length << " at " << at;
      EXPECT_FALSE(host::SameName(name, other)) << length << " at " << at;
    }
  }
}

}  // namespace
