// Whether `courseDeg` lies within the half circle counter-clockwise of
// `referenceDeg` (the reference is reached by turning the course up, to the
// right). Both angles 0..360.
//   reference > 180: true when reference - 180 < course <= reference;
//   otherwise:       true when course < reference or course >= reference + 180.
#pragma once

namespace navcomplex {

bool IsClockwiseOf(double referenceDeg, double courseDeg);

}  // namespace navcomplex
