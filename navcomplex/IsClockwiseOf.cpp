/*
 * Tests membership by plain comparisons, split on whether that half circle crosses 0 degrees.
 */
#include "navcomplex/IsClockwiseOf.h"

namespace navcomplex {

bool IsClockwiseOf(double referenceDeg, double courseDeg) {
  if (referenceDeg > 180.0) return referenceDeg - 180.0 < courseDeg && courseDeg <= referenceDeg;
  // With reference 90, course 80 and course 270 pass, while 90 and 269 do not.
  return courseDeg < referenceDeg || courseDeg >= referenceDeg + 180.0;
}

}  // namespace navcomplex
