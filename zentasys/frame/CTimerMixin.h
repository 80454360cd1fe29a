// Operating-system thread timers for a system, each on a numbered channel,
// at a fixed period independent of the host's frame rate. Delivered on the
// host's thread by its message loop.
#pragma once

#include <cstdint>
#include <map>

#include "platform/ThreadTimer.h"

class CTimerMixin {
 public:
  CTimerMixin() = default;
  CTimerMixin(const CTimerMixin&) = delete;
  CTimerMixin& operator=(const CTimerMixin&) = delete;

  // (Re)starts `channel` with `periodMs`; a running timer of that channel is
  // killed first. False when no timer could be made.
  bool StartTimer(int32_t channel, uint32_t periodMs);
  virtual void OnTimer(int32_t channel) = 0;

  std::map<int32_t, uintptr_t> channels;

 protected:
  // Kills every registered timer (of all owners) and forgets them all.
  ~CTimerMixin();
};

void HOST_STDCALL TimerProc(void* window, uint32_t message, uintptr_t timerId, uint32_t tickMs);
