// One directional gyro unit of the KS-8. Its course is
//   Normalize360(true heading - (transport + offset))
// where offset is the gyro's error and transport the accumulated convergence
// of meridians, both in degrees.
//
// Modes: 0 slaved to magnetic heading, 1 free gyro, anything else slaved to
// true heading. A slaved unit turns toward its reference at 0.5 deg/s (3 with
// `fast`) until within 0.1 deg (0.8). A free unit wanders with its drift rate,
// the Earth's rotation at the aircraft's latitude less the same at the
// latitude setting, and the convergence of meridians; slew 1 turns its course
// down at 3 deg/s, slew 2 up.
#pragma once

#include <cstdint>

#include "navcomplex/CNavSensors.h"

namespace navcomplex {

class CGyroUnit {
 public:
  // Draws the starting offset (0..360 deg) and drift rate (within +-1/1800
  // deg/s, 2 deg/h); the first unit of the process seeds the generator.
  // `sensors` is not owned and may be null (Update then does nothing).
  explicit CGyroUnit(const CNavSensors* sensors);

  double Course() const;
  // One step with the sensors' present values.
  void Update(int32_t mode, bool fast, int32_t slew, double latitudeSettingDeg);
  // The same step on plain numbers. A time step that is not finite, or not
  // positive, moves nothing.
  void Step(const GyroInputs& in, int32_t mode, bool fast, int32_t slew, double latitudeSettingDeg);

  const CNavSensors* sensors;
  double offsetDeg;
  double transportDeg;
  double driftRateDegPerSec;
};

// Earth's rotation, 15 deg/h, in degrees per second.
constexpr double kEarthRateDegPerSec = 1.0 / 240.0;

// Whether a gyro unit of this process has seeded the generator; cleared only by tests.
extern bool g_gyroRandomSeeded;

}  // namespace navcomplex
