// Token ids the modules and the stand-in host use by number. Ids are the
// host's enumeration 1..908; HostNames.h names every one of them.
#pragma once

#include <cstdint>

namespace host {

constexpr int32_t kTokenCount = 908;

enum TokenId : int32_t {
  // Counts at 18 Hz on the host's own clock. Assumed to run on while the
  // simulation is paused (unconfirmed in the simulator): a traffic display
  // then keeps refreshing, and with ELAPSED_SECONDS standing still every
  // vehicle stays unclassified, so the display goes blank until resumed.
  TICK18 = 1,
  AIRCRAFT_ON_GROUND = 60,
  PLANE_LATITUDE = 71,
  PLANE_LONGITUDE = 72,
  PLANE_ALTITUDE = 73,
  ALT_FROM_BAROMETRIC_PRESSURE = 74,
  PLANE_PITCH_DEGREES = 77,
  PLANE_BANK_DEGREES = 79,
  PLANE_HEADING_DEGREES_MAGNETIC = 81,
  MAGNETIC_VAR = 82,
  PLANE_HEADING_DEGREES_TRUE = 86,
  DISPLAY_UNITS = 335,
  FORWARD_GROUND_VELOCITY = 551,
  SIDE_GROUND_VELOCITY = 552,
  VERTICAL_VELOCITY = 556,
  ELAPSED_SECONDS = 604,
};

// Raw units of the position tokens.
constexpr double kLatitudeRawPer90Deg = 10001750.0;
constexpr double kLongitudeRawPer360Deg = 281474976710656.0;  // 2^48

}  // namespace host
