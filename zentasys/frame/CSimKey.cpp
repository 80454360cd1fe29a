/*
 * Passes the host's key events to the objects registered for them. The host gets one common
 * handler with the object's address as user data, and a list of live receivers decides whether
 * that address may still be used.
 */
#include "zentasys/frame/CSimKey.h"

#include "host/HostEntry.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/LiveObjects.h"

namespace {
LiveObjects<CSimKey>& Receivers() {
  static LiveObjects<CSimKey> receivers;
  return receivers;
}
}  // namespace

CSimKey::CSimKey() : handlerRegistered(false), panels(HostPanels()) {}

CSimKey::~CSimKey() { Unregister(); }

void CSimKey::Register() {
  Unregister();
  // Add stands last in the test, so the list gains no entry when the host has no slot to register
  // with.
  if (panels == nullptr || panels->register_key_event_handler == nullptr || !Receivers().Add(this)) return;
  panels->register_key_event_handler(KeyEventDispatcher, this);
  handlerRegistered = true;
}

void CSimKey::Unregister() {
  if (!handlerRegistered) return;
  // Leaves the list before the host is told, so an event arriving in between is already refused.
  Receivers().Remove(this);
  if (panels != nullptr && panels->unregister_key_event_handler != nullptr) {
    panels->unregister_key_event_handler(KeyEventDispatcher, this);
  }
  handlerRegistered = false;
}

bool DispatchKeyEvent(uint32_t eventId, uint32_t value, void* userData) {
  // A host may call a handler it was told to forget; its object may be gone.
  if (!Receivers().Contains(userData)) return false;
  // The host was given a CSimKey pointer, so the cast must name CSimKey and not a derived class,
  // whose address can differ.
  CSimKey* receiver = static_cast<CSimKey*>(userData);
  if (!receiver->handlerRegistered) return false;
  return receiver->OnKeyEvent(eventId, value);
}

void HOST_CDECL KeyEventDispatcher(uint32_t eventId, uint32_t value, void* userData) {
  host::HostEntry([&] { DispatchKeyEvent(eventId, value, userData); });
}
