#include "zentasys/sound/SndCondition.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "zentasys/frame/IniText.h"

namespace {
constexpr size_t kNumberChars = 255;

// The next double above `x` (as std::nextafter(x, +inf)) for x below +inf
// and not a number: its bits counted one step, without the C library.
double NextUp(double x) {
  if (x == 0.0) return std::numeric_limits<double>::denorm_min();
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  bits = x > 0.0 ? bits + 1 : bits - 1;
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}
}  // namespace

SndCondition ParseCondition(std::string_view text) {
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
  const double parsed = ini::ParseLeadingDouble(std::string_view(digits, count));
  result.number = static_cast<double>(static_cast<float>(parsed));
  return result;
}

void SndCondition::HoldingInterval(double* low, double* high) const {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  *low = kInf;  // never: no value lies at or above +inf and at or below -inf
  *high = -kInf;
  switch (op) {
    case OpEqual:
      *low = number;
      *high = number;
      break;
    case OpGreater:
      // Above the largest number there is no greater value.
      if (number != kInf) {
        *low = std::isnan(number) ? number : NextUp(number);
        *high = kInf;
      }
      break;
    case OpLess:
      if (number != -kInf) {
        *low = -kInf;
        *high = std::isnan(number) ? number : -NextUp(-number);
      }
      break;
    default:
      break;
  }
}
