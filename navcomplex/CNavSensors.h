// The host data the KS-8 gyros use: position, true heading, magnetic
// variation and the simulation clock, refreshed once per KS-8 step.
// Without the host's table the records keep whatever values they hold.
#pragma once

#include "host/GaugeFormats.h"
#include "host/Tokens.h"

namespace navcomplex {

// What a gyro unit needs of one step, as plain numbers.
struct GyroInputs {
  double trueHeadingDeg;
  double magneticVariationDeg;  // positive east: magnetic = true - variation
  double latitudeDeg;           // positive north
  double longitudeChangeDeg;    // since the previous step, positive east
  double dtSec;                 // since the previous step; 0 while the clock stands still
};

class CNavSensors {
 public:
  // Binds and refreshes the five records; the previous values start equal to
  // the current ones, so the first step has no time or longitude change.
  CNavSensors();
  CNavSensors(const CNavSensors&) = delete;
  CNavSensors& operator=(const CNavSensors&) = delete;

  // Shifts the current values to the previous ones and reads the host again.
  void Refresh();
  GyroInputs Inputs() const;

  host::MODULE_VAR longitudeRecord{};
  host::MODULE_VAR latitudeRecord{};
  host::MODULE_VAR trueHeadingRecord{};
  host::MODULE_VAR magneticVariationRecord{};
  host::MODULE_VAR clockRecord{};
  double longitudeDeg = 0.0;
  double latitudeDeg = 0.0;
  double previousLongitudeDeg = 0.0;
  double previousLatitudeDeg = 0.0;
  double previousClockSec = 0.0;
  double longitudeChangeDeg = 0.0;
  double dtSec = 0.0;

 private:
  void ConvertPosition();
};

// Raw host position units to degrees (the host's scales: host/Tokens.h).
constexpr double kLongitudeDegPerRaw = 360.0 / host::kLongitudeRawPer360Deg;
constexpr double kLatitudeDegPerRaw = 90.0 / host::kLatitudeRawPer90Deg;

}  // namespace navcomplex
