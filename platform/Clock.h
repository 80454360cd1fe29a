#pragma once

#include <cstdint>

namespace platform {

// The high-resolution counter and its ticks per second (0 when unavailable).
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

}  // namespace platform
