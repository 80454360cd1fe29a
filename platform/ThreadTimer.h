// Window-less operating-system timers, delivered by the message loop of the
// thread that started them (the host's).
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define PLATFORM_CALLBACK __stdcall
#else
#define PLATFORM_CALLBACK
#endif

namespace platform {

using ThreadTimerProc = void(PLATFORM_CALLBACK*)(void* window, uint32_t message, uintptr_t timerId,
                                                 uint32_t tickMs);

// The new timer's id, or 0 when none could be made.
uintptr_t StartThreadTimer(uint32_t periodMs, ThreadTimerProc proc);
bool KillThreadTimer(uintptr_t timerId);

}  // namespace platform
