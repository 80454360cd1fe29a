/*
 * Implements the chain the host follows from a panel callback to an aircraft callback to a gauge
 * callback, each made on request by the one before it. Property names and units are answered at
 * the panel level. Lifetimes rest on reference counts: a new object belongs to its caller, who
 * gives it up with Release.
 */
#include <cstring>
#include <new>

#include "host/HostEntry.h"
#include "trafficscope/MyAircraftCCallback.h"
#include "trafficscope/MyGaugeCCallback.h"
#include "trafficscope/MyPanelCCallback.h"

namespace trafficscope {

// Both kinds of panel callback answer to the TrafficMap name alone. Callers cast self to their
// host interface first, because a void pointer carries no type and the host must get the address
// of that interface. The reference count is left as it is.
void* AnswerTrafficMap(void* self, const char* name) {
  return host::HostEntryOr<void*>(nullptr, [&]() -> void* { return SameName(name, kTrafficMapName) ? self : nullptr; });
}

uint32_t MyPanelCCallback::AddRef() { return static_cast<uint32_t>(++m_references); }

uint32_t MyPanelCCallback::Release() {
  // The count goes into a local because the object, and m_references with it, is gone after the
  // delete.
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

void* MyPanelCCallback::QueryInterface(const char* name) {
  return AnswerTrafficMap(static_cast<host::IPanelCCallback*>(this), name);
}

host::IAircraftCCallback* MyPanelCCallback::CreateAircraftCCallback(uint32_t) {
  return host::HostEntryOr<host::IAircraftCCallback*>(nullptr, [] { return new (std::nothrow) MyAircraftCCallback(); });
}

bool MyPanelCCallback::ConvertStringToProperty(const char* name, int32_t* id) {
  return host::HostEntryOr(false, [&] { return PropertyIdForName(m_kind, name, id); });
}

bool MyPanelCCallback::ConvertPropertyToString(int32_t id, const char** name) {
  return host::HostEntryOr(false, [&] {
    const char* canonical = CanonicalPropertyName(id);
    if (name == nullptr || canonical == nullptr) return false;
    // The host passes its own character buffer in the place of the pointer.
    std::memcpy(reinterpret_cast<char*>(name), canonical, std::strlen(canonical) + 1);
    return true;
  });
}

bool MyPanelCCallback::GetPropertyUnits(int32_t id, int32_t* units) {
  return host::HostEntryOr(false, [&] {
    if (units == nullptr) return false;
    // An id outside 0..kLastPropertyId fails but still sets the units to unknown; a valid id that
    // is not a string also reports unknown, yet succeeds.
    if (id < 0 || id > kLastPropertyId) {
      *units = host::kPropertyUnitsUnknown;
      return false;
    }
    *units = IsStringProperty(id) ? host::kPropertyUnitsString : host::kPropertyUnitsUnknown;
    return true;
  });
}

uint32_t MyAircraftCCallback::AddRef() { return static_cast<uint32_t>(++m_references); }

uint32_t MyAircraftCCallback::Release() {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

void* MyAircraftCCallback::QueryInterface(const char* name) {
  return AnswerTrafficMap(static_cast<host::IAircraftCCallback*>(this), name);
}

host::IGaugeCCallback* MyAircraftCCallback::CreateGaugeCCallback() {
  return host::HostEntryOr<host::IGaugeCCallback*>(nullptr, [] { return new (std::nothrow) MyGaugeCCallback(); });
}

}  // namespace trafficscope
