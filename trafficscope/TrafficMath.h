// Great-circle arithmetic and the classification of one traffic vehicle:
// pure functions over plain numbers, no host.
#pragma once

#include "trafficscope/VehicleRecord.h"

namespace trafficscope {

constexpr double kMetersPerNm = 1851.8518518518517;  // 1 / 0.00054
constexpr double kFeetPerMeter = 3.28084;
constexpr double kEarthRadiusNm = 3437.7467707849396;  // one nautical mile per arc minute
constexpr double kHalfCircumferenceNm = 10800.0;
constexpr double kDegPerRad = 57.29577951308232;

struct RangeBearing {
  double distanceNm;
  double bearingDeg;  // true, 0..360
};

// Distance and true bearing from (lat1, lon1) to (lat2, lon2), degrees.
// Coincident points give distance 0 and bearing 180. The bearing's
// arc-cosine argument is clamped to [-1, 1] (rounding leaves it outside for
// points due north or south).
RangeBearing GreatCircle(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

// The windows the classification applies, in the order of the drawable
// parameters 20..25; each display kind's defaults are in DisplayDefaults.h.
struct TrafficWindows {
  double otherMinRAltFt = 0.0;
  double otherAboveFt = 0.0;
  double otherBelowFt = 0.0;
  double listedRangeNm = 0.0;
  double listedAboveFt = 0.0;
  double listedBelowFt = 0.0;
};
// The alert thresholds: properties of the gauge callback, handed to the
// traffic source with every refresh. The values here are the properties'
// defaults.
struct AlertThresholds {
  double timeMaxSec = 35.0;
  double timeMinSec = 20.0;
  double distMaxNm = 1.0;
  double distMinNm = 0.1;
  double altMaxFt = 1200.0;
  double altMinFt = 300.0;
};

// Classifies `vehicle` (derived values filled) against its record of the
// previous refresh `dtSec` seconds earlier: stores its closure rate and,
// in positions-only mode, its ground and vertical speed derived from the
// two positions, and raises its category to the highest alert that holds.
void ClassifyVehicle(VehicleRecord& vehicle, const VehicleRecord& previous, double dtSec, double userVsFpm,
                     bool positionsOnly, const TrafficWindows& windows, const AlertThresholds& thresholds);

// Keeps the most severe and, among equals, nearest alerting vehicle.
void SelectVehicle(const VehicleRecord& vehicle, VehicleRecord& selected);

}  // namespace trafficscope
