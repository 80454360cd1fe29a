#include "zentasys/sound/SndCondition.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "zentasys/frame/IniText.h"

namespace {
constexpr size_t kNumberChars = 255;
}  // namespace

SndCondition ParseCondition(std::string_view text) {
  SndCondition result;
  size_t at = 0;
  for (; at + 3 <= text.size(); ++at) {
    if (text[at] != '&') continue;
    const std::string_view name = text.substr(at + 1, 2);
    if (name == "eq") {
      result.op = OpEqual;
    } else if (name == "gt") {
      result.op = OpGreater;
    } else if (name == "lt") {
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
        *low = std::nextafter(number, kInf);
        *high = kInf;
      }
      break;
    case OpLess:
      if (number != -kInf) {
        *low = -kInf;
        *high = std::nextafter(number, -kInf);
      }
      break;
    default:
      break;
  }
}
