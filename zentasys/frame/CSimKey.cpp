#include "zentasys/frame/CSimKey.h"

#include "host/HostEntry.h"
#include "zentasys/frame/HostServices.h"

CSimKey::CSimKey() : handlerRegistered(false), panels(HostPanels()) {}

CSimKey::~CSimKey() { Unregister(); }

void CSimKey::Register() {
  Unregister();
  if (panels == nullptr || panels->register_key_event_handler == nullptr) return;
  panels->register_key_event_handler(KeyEventDispatcher, this);
  handlerRegistered = true;
}

void CSimKey::Unregister() {
  if (!handlerRegistered) return;
  if (panels != nullptr && panels->unregister_key_event_handler != nullptr) {
    panels->unregister_key_event_handler(KeyEventDispatcher, this);
  }
  handlerRegistered = false;
}

bool DispatchKeyEvent(uint32_t eventId, uint32_t value, void* userData) {
  CSimKey* receiver = static_cast<CSimKey*>(userData);
  if (receiver == nullptr || !receiver->handlerRegistered) return false;
  return receiver->OnKeyEvent(eventId, value);
}

void HOST_CDECL KeyEventDispatcher(uint32_t eventId, uint32_t value, void* userData) {
  host::HostEntry([&] { DispatchKeyEvent(eventId, value, userData); });
}
