// The parameters a panel gives a traffic element (declared once when the
// drawable is made, read again on every draw), and the values one draw
// works with after the defaults are applied.
#pragma once

#include <cstdint>

#include "host/CCallbacks.h"
#include "trafficscope/TrafficMath.h"

namespace trafficscope {

enum DrawableParameterId : int32_t {
  kParamRange = 0,            // nm
  kParamHeading = 1,          // degrees subtracted from bearings and tracks
  kParamBrightness = 2,       // 0..255, clamped by the screen
  kParamOthersColor = 3,      // 0xRRGGBB; also "InActive_Color"
  kParamSelVehicleColor = 4,  // also "Standard_Color"
  kParamMaxColor = 5,
  kParamMinColor = 6,
  kParamAntiAlias = 7,
  kParamMaxRange = 8,   // traffic query radius, nm (kept by the drawable)
  kParamMaxVehAct = 9,  // traffic query limit (kept by the drawable; held to kMaxVehicleLimit, 65,536)
  kParamCenterX = 10,   // design units
  kParamCenterY = 11,
  kParamSymbolSize = 12,
  kParamOtherDetail = 13,
  kParamListedVehDetail = 14,
  kParamMxDetail = 15,
  kParamMnDetail = 16,
  kParamFixedResolution = 17,
  kParamPadSymbols = 18,
  kParamFont = 19,
  kParamOtherMinRAlt = 20,  // ft
  kParamOtherAboveAlt = 21,
  kParamOtherBelowAlt = 22,
  kParamListedVehRange = 23,  // nm
  kParamListedVehAboveAlt = 24,
  kParamListedVehBelowAlt = 25,
  kParamMaxVehDisplay = 26,
};

// Declares every parameter, in table order, with its value type.
void DeclareDrawableParameters(const host::IGaugeCDrawableCreateParameters& parameters);

// One draw's settings, starting from placeholders that the drawable's kind
// replaces with its own defaults (DisplayDefaults.h).
struct DrawSettings {
  double rangeNm = 15.0;
  double headingDeg = 0.0;
  int32_t brightness = 255;
  int32_t colours[4] = {0xF0F0F0, 0x00FF00, 0xFFFF00, 0xFF0000};  // Other, Listed, MaxAlert, MinAlert
  int32_t antiAlias = 1;
  double centreX = 0.0;
  double centreY = 0.0;
  double symbolSize = 1.0;
  int32_t details[4] = {10, 10, 10, 10};
  int32_t fixedResolution = 0;
  int32_t padSymbols = 0;
  const char* font = nullptr;
  TrafficWindows windows = {0, 100000, 100000, 100, 100000, 100000};  // ids 20..25
  int32_t maxVehDisplay = 100;
};

}  // namespace trafficscope
