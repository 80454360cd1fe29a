// One wave file of the sound folder as the player keeps it.
#pragma once

#include <cstdint>

struct SndWave {
  bool external = true;  // silenced unless the host's view is 1 or 2; set from the definitions
  int32_t levelCb = 0;   // this wave's own level, set by the triggers that play it
  int32_t handle = -1;   // the device's handle; -1 when the file could not be loaded
  bool primary = false;  // first in byte order of the names: plays as the primary instance
  bool stoppedForRoom = false;  // noted by the player among the waves stopped for the voice limit
};
