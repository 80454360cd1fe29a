#include "navcomplex/Normalize360.h"

#include <cmath>

namespace navcomplex {

double Normalize360(double angleDeg) {
  if (angleDeg >= 0.0 && angleDeg < 360.0) return angleDeg;
  if (!std::isfinite(angleDeg)) return angleDeg;
  // Whole turns are removed by truncation so a negative remainder lands in
  // -360 < r <= 0 and one turn brings it back into range.
  double wrapped = angleDeg - 360.0 * std::trunc(angleDeg / 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  // -1e-14 + 360 rounds to 360 itself; that is still one full turn.
  if (wrapped >= 360.0) wrapped -= 360.0;
  return wrapped;
}

}  // namespace navcomplex
