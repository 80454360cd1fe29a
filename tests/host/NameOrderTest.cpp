// The compiler's order of the host name tables, against a sort done here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/HostNames.h"
#include "host/NameOrder.h"

namespace {

std::string_view NameOf(const char* entry, bool toBlank) {
  return toBlank ? std::string_view(entry, std::strcspn(entry, " \t\r\n\v\f")) : std::string_view(entry);
}

template <size_t N>
std::vector<uint16_t> SortedHere(const char* const (&names)[N], bool toBlank) {
  std::vector<uint16_t> order;
  for (size_t i = 0; i < N; ++i) {
    if (names[i] != nullptr) order.push_back(static_cast<uint16_t>(i));
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](uint16_t a, uint16_t b) { return NameOf(names[a], toBlank) < NameOf(names[b], toBlank); });
  return order;
}

TEST(NameOrder, EachHostTableIsInByteOrderOfItsNamesFirstPositionFirst) {
  const std::vector<uint16_t> tokens(host::kTokenNameOrder, host::kTokenNameOrder + host::kTokenNameOrderCount);
  const std::vector<uint16_t> aircraft(host::kAircraftVarNameOrder,
                                       host::kAircraftVarNameOrder + host::kAircraftVarNameOrderCount);
  const std::vector<uint16_t> keys(host::kKeyEventEntryOrder, host::kKeyEventEntryOrder + host::kKeyEventEntryOrderCount);
  EXPECT_EQ(tokens, SortedHere(host::kTokenNames, false));
  EXPECT_EQ(aircraft, SortedHere(host::kAircraftVarNames, false));
  EXPECT_EQ(keys, SortedHere(host::kKeyEventEntries, true));
}

TEST(NameOrder, SortsBytesUnsignedShorterFirstRepeatsByPositionAndSkipsNull) {
  static constexpr const char* kNames[] = {"b", nullptr, "\xC0", "ab", "a\tz", "a", "B", "a"};
  constexpr host::NameOrder<8> byName = host::SortNames(kNames, false);
  constexpr host::NameOrder<8> toBlank = host::SortNames(kNames, true);
  EXPECT_EQ(std::vector<uint16_t>(byName.at, byName.at + byName.count), (std::vector<uint16_t>{6, 5, 7, 4, 3, 0, 2}));
  // "a\tz" reads as "a": it joins the run of "a" at its own position.
  EXPECT_EQ(std::vector<uint16_t>(toBlank.at, toBlank.at + toBlank.count), (std::vector<uint16_t>{6, 4, 5, 7, 3, 0, 2}));
}

}  // namespace
