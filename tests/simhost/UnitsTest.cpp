/*
 * Checks that a value converts by way of a base unit: ToBaseUnits takes it in, FromBaseUnits takes
 * it out, and UnitsId turns each unit's name into the id they need.
 */
#include <gtest/gtest.h>

#include "simhost/Units.h"

namespace {

using simhost::FromBaseUnits;
using simhost::ToBaseUnits;
using simhost::UnitsId;

struct Conversion {
  const char* from;
  double value;
  const char* to;
  double expected;
};

TEST(Units, ConvertBetweenUnitsOfOneKind) {
  const Conversion cases[] = {
      {"degree", 180.0, "radian", 3.14159265358979323846},
      {"radian", 1.0, "degree", 57.295779513082323},
      {"feet", 1000.0, "meters", 304.8},
      {"kilometer", 1.5, "feet", 4921.259842519685},
      {"meters per second", 50.0, "feet per second", 164.04199475065616},
      {"kilometer per hour", 36.0, "meters per second", 10.0},
      {"number", 0.25, "percent", 25.0},
      {"number", 0.25, "bool", 1.0},   // any non-zero reads as on
      {"number", 0.0, "bool", 0.0},
      {"number", 7.0, "number", 7.0},
      {"degree", 30.0, "meters", 30.0},  // another kind: the stored number as it is
  };
  for (const auto& c : cases) {
    // Only a plain number passes between the two calls, so the second can't know the first one's
    // kind: 30 degree comes out as 30 meters.
    const double base = ToBaseUnits(c.value, UnitsId(c.from));
    EXPECT_NEAR(FromBaseUnits(base, UnitsId(c.to)), c.expected, 1e-9) << c.from << " -> " << c.to;
  }
}

TEST(Units, UnknownNamesHaveNoIdAndUnknownIdsLeaveValuesAlone) {
  EXPECT_EQ(UnitsId("Degree"), -1);  // the host spells units exactly
  EXPECT_EQ(UnitsId(nullptr), -1);
  // An unknown name's id, -1, can be passed straight on and 12.5 stays 12.5.
  EXPECT_EQ(ToBaseUnits(12.5, -1), 12.5);
  EXPECT_EQ(FromBaseUnits(12.5, 999), 12.5);
}

}  // namespace
