#include "navcomplex/CGyroUnit.h"

#include <cmath>

#include "navcomplex/IsClockwiseOf.h"
#include "navcomplex/Normalize360.h"
#include "navcomplex/RandomSource.h"

namespace navcomplex {

bool g_gyroRandomSeeded = false;

namespace {
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
constexpr double kSlewRateDegPerSec = 3.0;
}  // namespace

CGyroUnit::CGyroUnit(const CNavSensors* s) : sensors(s), offsetDeg(0.0), transportDeg(0.0), driftRateDegPerSec(0.0) {
  if (!g_gyroRandomSeeded) {
    SeedRandomWithTime();
    g_gyroRandomSeeded = true;
  }
  const int32_t r1 = DrawRandom();
  const int32_t r2 = DrawRandom();
  offsetDeg = r1 * 360.0 / kRandomMax;
  driftRateDegPerSec = 1.0 / 1800.0 - r2 * (1.0 / 900.0) / kRandomMax;
}

double CGyroUnit::Course() const {
  const double trueHeadingDeg = sensors != nullptr ? sensors->Inputs().trueHeadingDeg : 0.0;
  return Normalize360(trueHeadingDeg - (transportDeg + offsetDeg));
}

void CGyroUnit::Update(int32_t mode, bool fast, int32_t slew, double latitudeSettingDeg) {
  if (sensors == nullptr) return;
  Step(sensors->Inputs(), mode, fast, slew, latitudeSettingDeg);
}

void CGyroUnit::Step(const GyroInputs& in, int32_t mode, bool fast, int32_t slew, double latitudeSettingDeg) {
  const double dt = in.dtSec;
  // A clock that jumps back (or a garbled one) would turn a slaved unit away
  // from its reference; such a step moves nothing.
  if (!std::isfinite(dt) || dt <= 0.0) return;
  const double course = Normalize360(in.trueHeadingDeg - (transportDeg + offsetDeg));
  double reference = in.trueHeadingDeg;
  if (mode == 0) reference = Normalize360(in.trueHeadingDeg - in.magneticVariationDeg);

  if (mode == 1) {
    if (slew == 0) {
      const double sinLat = std::sin(in.latitudeDeg * kRadPerDeg);
      transportDeg += sinLat * in.longitudeChangeDeg;
      offsetDeg = Normalize360(offsetDeg + driftRateDegPerSec * dt + sinLat * dt * kEarthRateDegPerSec -
                               std::sin(latitudeSettingDeg * kRadPerDeg) * dt * kEarthRateDegPerSec);
    } else if (slew == 1) {
      offsetDeg += kSlewRateDegPerSec * dt;
    } else if (slew == 2) {
      offsetDeg -= kSlewRateDegPerSec * dt;
    }
    return;
  }

  const double bandDeg = fast ? 0.8 : 0.1;
  const double rateDegPerSec = fast ? 3.0 : 0.5;
  // The unwrapped difference: a course just across north from its reference
  // keeps turning until both lie on the same side of north within the band.
  if (std::fabs(reference - course) > bandDeg) {
    if (IsClockwiseOf(reference, course)) {
      offsetDeg -= rateDegPerSec * dt;
    } else {
      offsetDeg += rateDegPerSec * dt;
    }
  }
}

}  // namespace navcomplex
