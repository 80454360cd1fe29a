/*
 * Chooses how a SndDevice is made, by the factory put in place or else the build's back-end, and
 * converts levels to gains.
 */
#include "platform/SndDevice.h"

#include <cmath>

namespace platform {

SndDevice* NewBuildSndDevice() noexcept;  // the back-end file of this build

namespace {
SndDeviceFactory g_factory = nullptr;
}  // namespace

SndDevice* CreateSndDevice() noexcept {
  if (g_factory == nullptr) return NewBuildSndDevice();
  try {
    return g_factory();
  } catch (...) {
    // The function is noexcept, so a throwing factory must end here as null.
    return nullptr;
  }
}

void SetSndDeviceFactory(SndDeviceFactory factory) noexcept { g_factory = factory; }

float GainOfCb(int32_t levelCb) noexcept {
  if (levelCb <= kSndSilenceCb) return 0.0f;
  if (levelCb >= 0) return 1.0f;
  // An amplitude ratio: -2000 gives 0.1, -600 about 0.5.
  return static_cast<float>(std::pow(10.0, levelCb / 2000.0));
}

}  // namespace platform
