// One traffic vehicle as the traffic source reads it and derives it relative
// to the user's aircraft. Plain data, copied by value; a zero-filled record
// is "no vehicle" (category Listed, empty identifier).
#pragma once

#include <cstdint>

namespace trafficscope {

// Alert class of a vehicle; each refresh starts every record Unclassified.
// The screens draw Other to MinAlert only.
enum VehicleCategory : int32_t {
  kUnclassified = -2,
  kOther = -1,
  kListed = 0,
  kMaxAlert = 1,
  kMinAlert = 2,
};

constexpr int kAtcIdChars = 10;

struct VehicleRecord {
  int32_t objectId;
  double latitudeDeg;
  double longitudeDeg;
  double altitudeFt;
  double verticalSpeedFpm;  // positive climbing
  double velocityNorthKt;   // "VELOCITY WORLD Z"
  double velocityEastKt;    // "VELOCITY WORLD X"
  char atcId[kAtcIdChars + 1];
  double engineCombustion;  // 0 or 1
  double isUser;            // 0 or 1
  double heightAboveGroundFt;
  double bearingDeg;        // true, from the user, 0..360
  double distanceNm;        // horizontal
  double slantRangeFt;
  double closureRateFtps;   // positive when closing
  double altitudeDiffFt;    // vehicle minus user
  double trackDeg;          // true
  double groundSpeedKt;
  int32_t category;         // VehicleCategory
};

}  // namespace trafficscope
