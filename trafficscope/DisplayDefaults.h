// The defaults of the two traffic display kinds, one table each: what a
// drawable uses for every parameter the panel leaves out (DrawableParameters.h).
// Colours are 0xRRGGBB and detail masks bits of GdiPlusRadar's DetailBit, both
// in the order Other, Listed, MaxAlert, MinAlert; windows in the order of ids
// 20..25.
//
// The radar's "ListedVehRange" default is not a fixed number: it is the
// drawable's "MaxRange" as it stood before the draw read it. Its table holds
// the starting "MaxRange" there.
#pragma once

#include <cstdint>

#include "trafficscope/TrafficMath.h"

namespace trafficscope {

struct DisplayDefaults {
  double maxRangeNm;  // "MaxRange": the traffic query radius
  double maxVehAct;   // "MaxVehAct": the traffic query limit
  TrafficWindows windows;
  int32_t colours[4];
  int32_t details[4];
};

inline constexpr DisplayDefaults kRadarDefaults = {
    100.0, 100.0, {0.0, 100000.0, 100000.0, 100.0, 100000.0, 100000.0}, {0xF0F0F0, 0x00FF00, 0xFFFF00, 0xFF0000},
    {10, 10, 10, 10}};

inline constexpr DisplayDefaults kTcasDefaults = {
    40.0, 100.0, {50.0, 2700.0, 2700.0, 6.0, 1200.0, 1200.0}, {0xF0F0F0, 0xF0F0F0, 0xFFFF00, 0xFF0000},
    {10, 14, 14, 14}};

}  // namespace trafficscope
