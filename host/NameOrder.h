// The byte order of a constant name table, worked out by the compiler: the
// modules' name dictionaries are searched in this order without sorting
// anything at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// A name of a table ends at its NUL or, with `toBlank`, at its first blank
// (space, tab, CR, LF, VT, FF), as a key-event entry's name does.
constexpr bool NameEnds(char c, bool toBlank) {
  return c == '\0' || (toBlank && (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'));
}

// Byte order (unsigned bytes, a name before any longer one it begins), then
// position: of a repeated name the first position comes first.
constexpr bool NameBefore(const char* a, size_t atA, const char* b, size_t atB, bool toBlank) {
  for (size_t i = 0;; ++i) {
    const bool endA = NameEnds(a[i], toBlank);
    const bool endB = NameEnds(b[i], toBlank);
    if (endA || endB) return endA && endB ? atA < atB : endA;
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb;
  }
}

// Positions of a table's names in that order; null entries left out.
template <size_t N>
struct NameOrder {
  uint16_t at[N] = {};
  size_t count = 0;
};

// A heap sort: O(N log N) steps, well within what a compiler evaluates.
template <size_t N>
constexpr NameOrder<N> SortNames(const char* const (&names)[N], bool toBlank) {
  static_assert(N <= 0xFFFF, "positions are 16-bit");
  NameOrder<N> order;
  for (size_t i = 0; i < N; ++i) {
    if (names[i] != nullptr) order.at[order.count++] = static_cast<uint16_t>(i);
  }
  const auto less = [&](uint16_t x, uint16_t y) { return NameBefore(names[x], x, names[y], y, toBlank); };
  const auto siftDown = [&](size_t root, size_t end) {
    for (;;) {
      size_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end && less(order.at[child], order.at[child + 1])) ++child;
      if (!less(order.at[root], order.at[child])) return;
      const uint16_t held = order.at[root];
      order.at[root] = order.at[child];
      order.at[child] = held;
      root = child;
    }
  };
  for (size_t start = order.count / 2; start-- > 0;) siftDown(start, order.count);
  for (size_t end = order.count; end > 1; --end) {
    const uint16_t top = order.at[0];
    order.at[0] = order.at[end - 1];
    order.at[end - 1] = top;
    siftDown(0, end - 1);
  }
  return order;
}

}  // namespace host
