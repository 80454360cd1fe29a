// Condition texts of the sound definitions ("expr<n>" and "keyparam"):
//
//   [anything] &eq|&gt|&lt number
//
// The first "&eq", "&gt" or "&lt" (lower case only) decides the operator;
// text before it is ignored. Every space after it is removed wherever it
// stands, then the leading decimal number ([sign] digits [. digits]
// [e [sign] digits]) is read in single precision, so 0.1 is held as
// 0.100000001490116...; no number reads as 0. Pure: no host, no allocation.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

enum SndOperator : int32_t {
  OpNone = -1,  // never holds: empty text or no operator
  OpEqual = 0,
  OpGreater = 1,
  OpLess = 2,
};

struct SndCondition {
  SndOperator op = OpNone;
  double number = 0.0;

  // Whether `value` compares with the number by the operator; false for
  // OpNone and whenever either side is not a number.
  bool Holds(double value) const {
    switch (op) {
      case OpEqual:
        return value == number;
      case OpGreater:
        return value > number;
      case OpLess:
        return value < number;
      default:
        return false;
    }
  }
  // The values for which Holds is true as one closed interval [*low, *high]
  // (low above high when it never holds), so that `low <= value && value <=
  // high` answers as Holds(value) does for every double, NaN included, with
  // two comparisons and no branch on the operator.
  // Inline: the loader takes one per pair.
  void HoldingInterval(double* low, double* high) const {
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

 private:
  // The next double above `x` (as std::nextafter(x, +inf)) for x below +inf
  // and not a number: its bits counted one step, without the C library.
  static double NextUp(double x) {
    if (x == 0.0) return std::numeric_limits<double>::denorm_min();
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    bits = x > 0.0 ? bits + 1 : bits - 1;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
  }
};

// Only the first 255 non-blank characters after the operator are read.
// With `unread`, for a text with an operator: how many of those characters
// the number left (0: it took them all), or kNoNumber when none converts (the
// condition then compares with 0).
inline constexpr size_t kNoNumber = SIZE_MAX;
SndCondition ParseCondition(std::string_view text, size_t* unread = nullptr);
