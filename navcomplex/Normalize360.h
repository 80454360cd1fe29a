// Wraps an angle in degrees into 0 <= x < 360. Values already in range come
// back unchanged, bit for bit. Non-finite input comes back as it is.
#pragma once

namespace navcomplex {

double Normalize360(double angleDeg);

}  // namespace navcomplex
