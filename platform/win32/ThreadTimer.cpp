/*
 * Runs periodic callbacks on timers without a window, which tick only while the starting thread
 * dispatches messages.
 */
#include "platform/ThreadTimer.h"

#include <windows.h>

namespace platform {

static_assert(sizeof(UINT_PTR) == sizeof(uintptr_t), "timer ids are pointer-sized");

uintptr_t StartThreadTimer(uint32_t periodMs, ThreadTimerProc proc) {
  if (proc == nullptr) return 0;
  // Windows picks the id; 0 means failure.
  return SetTimer(nullptr, 0, periodMs, reinterpret_cast<TIMERPROC>(proc));
}

bool KillThreadTimer(uintptr_t timerId) { return KillTimer(nullptr, timerId) != FALSE; }

}  // namespace platform
