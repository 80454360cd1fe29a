// Base of objects that receive the host's key events. Every event of the
// simulator reaches every registered receiver; filtering is the receiver's.
#pragma once

#include <cstdint>

#include "host/PanelServices.h"

class CSimKey {
 public:
  CSimKey();
  CSimKey(const CSimKey&) = delete;
  CSimKey& operator=(const CSimKey&) = delete;
  virtual ~CSimKey();

  // Registers KeyEventDispatcher with this object as user data (again, if
  // already registered); events arrive from here until destruction.
  void Register();
  void Unregister();
  virtual bool OnKeyEvent(uint32_t eventId, uint32_t value) = 0;

  bool handlerRegistered;
  const host::PanelServicesTable* panels;
};

// Delivers one event to the CSimKey in `userData`: false when it is not
// registered (or missing), else the receiver's answer.
bool DispatchKeyEvent(uint32_t eventId, uint32_t value, void* userData);

// The one handler every CSimKey registers with the host.
void HOST_CDECL KeyEventDispatcher(uint32_t eventId, uint32_t value, void* userData);
