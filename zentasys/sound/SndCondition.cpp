#include "zentasys/sound/SndCondition.h"

#include <cstddef>

#include "zentasys/frame/IniText.h"

namespace {
constexpr size_t kNumberChars = 255;
}  // namespace

SndCondition ParseCondition(std::string_view text, size_t* unread) {
  SndCondition result;
  size_t at = 0;
  for (; at + 3 <= text.size(); ++at) {
    if (text[at] != '&') continue;
    // The two letters after it, compared as they are (lower case only).
    const char first = text[at + 1];
    const char second = text[at + 2];
    if (first == 'e' && second == 'q') {
      result.op = OpEqual;
    } else if (first == 'g' && second == 't') {
      result.op = OpGreater;
    } else if (first == 'l' && second == 't') {
      result.op = OpLess;
    } else {
      continue;
    }
    break;
  }
  if (result.op == OpNone) return result;

  char digits[kNumberChars + 1];
  size_t count = 0;
  for (size_t i = at + 3; i < text.size() && count < kNumberChars; ++i) {
    if (text[i] != ' ') digits[count++] = text[i];
  }
  // The number is kept as the C library's "%f" scan into a float keeps it:
  // rounded to single precision, then widened.
  const std::string_view number(digits, count);
  // Most numbers are short integers, read whole (as ParseLeadingDouble reads them).
  bool negative = false;
  int32_t magnitude = 0;
  double parsed = 0.0;
  if (ini::detail::IsShortInteger(number, &negative, &magnitude)) {
    parsed = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    if (unread != nullptr) *unread = 0;
  } else {
    parsed = ini::detail::ParseDouble(number);
    if (unread != nullptr) {
      const size_t length = ini::LeadingNumberLength(number, false);
      *unread = length == 0 ? kNoNumber : count - length;
    }
  }
  result.number = static_cast<double>(static_cast<float>(parsed));
  return result;
}
