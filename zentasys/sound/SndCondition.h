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

#include <cstdint>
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
  void HoldingInterval(double* low, double* high) const;
};

// Only the first 255 non-blank characters after the operator are read.
SndCondition ParseCondition(std::string_view text);
