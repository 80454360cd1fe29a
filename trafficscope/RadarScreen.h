// The radar presentation: round symbols with a track line, the relative
// altitude above and the identifier below each symbol.
#pragma once

#include "trafficscope/GdiPlusRadar.h"

namespace trafficscope {

class RadarScreen final : public GdiPlusRadar {
 public:
  void DrawVehicle(float x, float y, uint32_t mask, const VehicleRecord* vehicle, double headingDeg, uint32_t argb,
                   const wchar_t* firstLabel, const wchar_t* secondLabel) override;
  void DrawVehiclePads(float x, float y, uint32_t mask, const VehicleRecord* vehicle, const wchar_t* firstLabel,
                       const wchar_t* secondLabel) override;
};

// The dark pad colour beneath symbols and labels.
constexpr uint32_t kPadColour = 0xFF101010;

}  // namespace trafficscope
