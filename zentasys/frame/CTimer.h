// An object the host calls back for one numbered host event (event hooks of
// host module 1). The hook runs on the host's thread.
#pragma once

#include <cstdint>

#include "host/HostTables.h"

class CTimer {
 public:
  CTimer();
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;
  virtual ~CTimer();

  // Hooks host event `n`, withdrawing any earlier hook of this object first.
  void Start(int32_t n);
  virtual void OnTick() = 0;

  int32_t eventNumber;
  bool hookRegistered;
  const host::EventHooksTable* hooks;

 protected:
  // Unhooks this object if it is hooked.
  void Withdraw();
};

void HOST_STDCALL TimerHook(uintptr_t, uintptr_t, uintptr_t, void* userData);
