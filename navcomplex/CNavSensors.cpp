/*
 * Reads position, heading, magnetic variation and clock through five host records and turns them
 * into the per-step numbers a gyro unit works on. Each refresh keeps the old reading, takes a new
 * one, and derives the longitude change and time step from the pair. Inputs only packs what is
 * stored, so Refresh has to run first in each step.
 */
#include "navcomplex/CNavSensors.h"

#include "host/Tokens.h"
#include "navcomplex/NavLink.h"

namespace navcomplex {

CNavSensors::CNavSensors() {
  host::MODULE_VAR* records[] = {&longitudeRecord, &latitudeRecord, &trueHeadingRecord, &magneticVariationRecord,
                                 &clockRecord};
  const int32_t tokens[] = {host::PLANE_LONGITUDE, host::PLANE_LATITUDE, host::PLANE_HEADING_DEGREES_TRUE,
                            host::MAGNETIC_VAR, host::ELAPSED_SECONDS};
  for (int i = 0; i < 5; ++i) {
    NavLink().BindToken(*records[i], tokens[i]);
    NavLink().RefreshToken(*records[i]);
  }
  ConvertPosition();
  previousLongitudeDeg = longitudeDeg;
  previousLatitudeDeg = latitudeDeg;
  previousClockSec = TokenValue(clockRecord);
}

void CNavSensors::Refresh() {
  previousLongitudeDeg = longitudeDeg;
  previousLatitudeDeg = latitudeDeg;
  // The clock record itself holds the last reading, so it must be saved before the refresh
  // overwrites it; afterwards dtSec would come out as 0.
  previousClockSec = TokenValue(clockRecord);
  NavLink().RefreshToken(longitudeRecord);
  NavLink().RefreshToken(latitudeRecord);
  NavLink().RefreshToken(trueHeadingRecord);
  NavLink().RefreshToken(magneticVariationRecord);
  NavLink().RefreshToken(clockRecord);
  ConvertPosition();
  longitudeChangeDeg = longitudeDeg - previousLongitudeDeg;
  // Crossing the date line is a small step east or west, not a turn around the globe.
  if (longitudeChangeDeg > 180.0) longitudeChangeDeg -= 360.0;
  // Going east from 179.9 to -179.9 gives -359.8, which becomes +0.2.
  if (longitudeChangeDeg < -180.0) longitudeChangeDeg += 360.0;
  dtSec = TokenValue(clockRecord) - previousClockSec;
}

GyroInputs CNavSensors::Inputs() const {
  return {TokenValue(trueHeadingRecord), TokenValue(magneticVariationRecord), latitudeDeg, longitudeChangeDeg,
          dtSec};
}

void CNavSensors::ConvertPosition() {
  longitudeDeg = TokenValue(longitudeRecord) * kLongitudeDegPerRaw;
  latitudeDeg = TokenValue(latitudeRecord) * kLatitudeDegPerRaw;
}

}  // namespace navcomplex
