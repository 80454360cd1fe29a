/*
 * Connects an object to one numbered host event. Start hooks a common callback with the object as
 * user data; the callback calls OnTick only if the object is still in the list of hooked ones.
 */
#include "zentasys/frame/CTimer.h"

#include "host/HostEntry.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/LiveObjects.h"

namespace {
constexpr int32_t kDefaultEventNumber = 41;

LiveObjects<CTimer>& Hooked() {
  static LiveObjects<CTimer> hooked;
  return hooked;
}
}  // namespace

CTimer::CTimer() : eventNumber(kDefaultEventNumber), hookRegistered(false), hooks(HostEventHooks()) {}

// The derived part is gone by now, so a derived class whose OnTick uses its own members must call
// Withdraw in its own destructor.
CTimer::~CTimer() { Withdraw(); }

void CTimer::Withdraw() {
  if (!hookRegistered) return;
  Hooked().Remove(this);
  if (hooks != nullptr && hooks->unregister_event_hook != nullptr) {
    hooks->unregister_event_hook(eventNumber, TimerHook, 0, this);
  }
  hookRegistered = false;
}

void CTimer::Start(int32_t n) {
  // Must come before eventNumber changes, because Withdraw unhooks by that number: Start(8) after
  // Start(6) has to unhook 6.
  Withdraw();
  eventNumber = n;
  if (hooks == nullptr || hooks->register_event_hook == nullptr || !Hooked().Add(this)) return;
  hooks->register_event_hook(n, TimerHook, 0, this);
  hookRegistered = true;
}

void HOST_STDCALL TimerHook(uintptr_t, uintptr_t, uintptr_t, void* userData) {
  host::HostEntry([userData] {
    // A host may call a hook it was told to forget; its object may be gone.
    if (!Hooked().Contains(userData)) return;
    CTimer* timer = static_cast<CTimer*>(userData);
    if (timer->hookRegistered) timer->OnTick();
  });
}
