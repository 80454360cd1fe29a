#include "trafficscope/TooltipText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace trafficscope {

int HundredsOfFeet(double feet) {
  const double hundreds = std::floor(feet / 100.0 + 0.5);
  if (std::isnan(hundreds)) return 0;
  // A garbage altitude from the traffic source must not overflow the conversion.
  if (hundreds > 2.0e7) return 20000000;
  if (hundreds < -2.0e7) return -20000000;
  return static_cast<int>(hundreds);
}

void FormatTooltip(const VehicleRecord& vehicle, char (&text)[kTooltipChars + 1]) {
  std::memset(text, 0, sizeof(text));
  char id[kAtcIdChars + 1];
  std::memcpy(id, vehicle.atcId, kAtcIdChars);
  id[kAtcIdChars] = '\0';  // the record may come from a source that did not terminate it
  if (id[0] == '\0') return;
  std::snprintf(text, sizeof(text), "ID: %s ALT: %dft GS: %.0fkt TRK: %.0f\xB0 DST: %.1fnm", id,
                HundredsOfFeet(vehicle.altitudeDiffFt) * 100, vehicle.groundSpeedKt, vehicle.trackDeg,
                vehicle.distanceNm);
}

}  // namespace trafficscope
