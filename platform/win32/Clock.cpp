/*
 * Reads the Windows high-resolution counter and its ticks per second; 0 stands for a failed query,
 * so test the frequency before dividing.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

int64_t PerformanceCounter() {
  LARGE_INTEGER value;
  return QueryPerformanceCounter(&value) ? value.QuadPart : 0;
}

int64_t PerformanceFrequency() {
  LARGE_INTEGER value;
  return QueryPerformanceFrequency(&value) ? value.QuadPart : 0;
}

}  // namespace platform
