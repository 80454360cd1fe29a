#include "zentasys/frame/CTimer.h"

#include "host/HostEntry.h"
#include "zentasys/frame/HostServices.h"

namespace {
constexpr int32_t kDefaultEventNumber = 41;
}

CTimer::CTimer() : eventNumber(kDefaultEventNumber), hookRegistered(false), hooks(HostEventHooks()) {}

CTimer::~CTimer() { Withdraw(); }

void CTimer::Withdraw() {
  if (!hookRegistered) return;
  if (hooks != nullptr && hooks->unregister_event_hook != nullptr) {
    hooks->unregister_event_hook(eventNumber, TimerHook, 0, this);
  }
  hookRegistered = false;
}

void CTimer::Start(int32_t n) {
  Withdraw();
  eventNumber = n;
  if (hooks == nullptr || hooks->register_event_hook == nullptr) return;
  hooks->register_event_hook(n, TimerHook, 0, this);
  hookRegistered = true;
}

void HOST_STDCALL TimerHook(uintptr_t, uintptr_t, uintptr_t, void* userData) {
  host::HostEntry([userData] {
    CTimer* timer = static_cast<CTimer*>(userData);
    if (timer != nullptr && timer->hookRegistered) timer->OnTick();
  });
}
