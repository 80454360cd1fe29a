/*
 * Owning copies of a list's names, and the test of a variable's value as a flag.
 */
#include "zentasys/sound/SndEntry.h"

#include <cmath>

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> names;
  ForEachListItem(text, [&names](std::string_view name) { names.emplace_back(name); });
  return names;
}

bool FlagIsSet(double value) {
  // Outside the range of int64_t the cast below is undefined.
  if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0) return false;
  const int64_t whole = static_cast<int64_t>(value);
  return (static_cast<uint64_t>(whole) & 0xFFFFFFFFu) != 0;
}
