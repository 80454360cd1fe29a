/*
 * Runs thread timers for objects with numbered channels. The callback brings only a timer id, so a
 * shared registry maps the id to its owner and channel, while the owner's own map finds the timer
 * to kill when a channel restarts.
 */
#include "zentasys/frame/CTimerMixin.h"

#include "host/HostEntry.h"

namespace {

struct TimerOwner {
  int32_t channel;
  CTimerMixin* owner;
};

std::map<uintptr_t, TimerOwner>& Registry() {
  static std::map<uintptr_t, TimerOwner> registry;
  return registry;
}

}  // namespace

bool CTimerMixin::StartTimer(int32_t channel, uint32_t periodMs) {
  auto running = channels.find(channel);
  if (running != channels.end()) {
    platform::KillThreadTimer(running->second);
    Registry().erase(running->second);
    channels.erase(running);
  }
  const uintptr_t id = platform::StartThreadTimer(periodMs, TimerProc);
  // The channel's old timer is already gone, so after a failure the channel has none.
  if (id == 0) return false;
  Registry()[id] = TimerOwner{channel, this};
  channels[channel] = id;
  return true;
}

CTimerMixin::~CTimerMixin() {
  for (const auto& entry : Registry()) platform::KillThreadTimer(entry.first);
  Registry().clear();
  channels.clear();
}

void HOST_STDCALL TimerProc(void*, uint32_t, uintptr_t timerId, uint32_t) {
  host::HostEntry([timerId] {
    auto found = Registry().find(timerId);
    // A tick whose timer was killed meanwhile finds no entry and is dropped.
    if (found != Registry().end()) found->second.owner->OnTimer(found->second.channel);
  });
}
