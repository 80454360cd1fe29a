#include "zentasys/sound/SndEntry.h"

#include <cmath>

namespace {
constexpr size_t kListNameChars = 255;
}  // namespace

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> names;
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    names.emplace_back(name.substr(0, kListNameChars));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return names;
}

bool FlagIsSet(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0) return false;
  const int64_t whole = static_cast<int64_t>(value);
  return (static_cast<uint64_t>(whole) & 0xFFFFFFFFu) != 0;
}
