// The TCAS presentation: a diamond (Other, Listed), circle (MaxAlert) or
// square (MinAlert); the relative altitude above the symbol for traffic at
// or above the user, below it otherwise, the identifier in the other place;
// a trend arrow beside the symbol beyond 500 ft/min.
#pragma once

#include "trafficscope/GdiPlusRadar.h"

namespace trafficscope {

class TCASScreen final : public GdiPlusRadar {
 public:
  void DrawVehicle(float x, float y, uint32_t mask, const VehicleRecord* vehicle, double headingDeg, uint32_t argb,
                   const wchar_t* firstLabel, const wchar_t* secondLabel) override;
  void DrawVehiclePads(float x, float y, uint32_t mask, const VehicleRecord* vehicle, const wchar_t* firstLabel,
                       const wchar_t* secondLabel) override;

  // Whether the altitude tag goes above the symbol (traffic level or above).
  static bool TagAbove(const VehicleRecord& vehicle);
  // Whether a trend arrow is drawn (|vertical speed| above 500 ft/min).
  static bool HasTrendArrow(const VehicleRecord& vehicle);
};

}  // namespace trafficscope
