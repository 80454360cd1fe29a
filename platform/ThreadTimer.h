// Window-less operating-system timers, delivered by the message loop of the
// thread that started them (the host's).
#pragma once

#include <cstdint>

#include "host/HostCall.h"

namespace platform {

// A Windows timer procedure: stdcall in the 32-bit build, like every
// Windows callback.
using ThreadTimerProc = void(HOST_STDCALL*)(void* window, uint32_t message, uintptr_t timerId, uint32_t tickMs);

// The new timer's id, or 0 when none could be made.
uintptr_t StartThreadTimer(uint32_t periodMs, ThreadTimerProc proc);
bool KillThreadTimer(uintptr_t timerId);

}  // namespace platform
