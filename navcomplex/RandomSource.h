// The one source of randomness of the navigation instruments: the C library
// generator, seeded with the calendar time in seconds, drawing integers
// 0..32767 (the constants of the gyro and Doppler errors are scaled by 32767).
// Tests install a source of their own to fix the draws.
#pragma once

#include <cstdint>

namespace navcomplex {

struct RandomSource {
  void (*seed)(uint32_t seed);
  int32_t (*draw)();  // 0..32767
};

// Seeds the active source with the current calendar time in seconds.
void SeedRandomWithTime();
// One draw, 0..32767.
int32_t DrawRandom();

// Installs `source` (not owned, must outlive its use); null restores the C
// library generator.
void SetRandomSource(const RandomSource* source);

constexpr int32_t kRandomMax = 32767;

}  // namespace navcomplex
