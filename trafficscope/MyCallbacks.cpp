/*
 * Implements the panel and aircraft callbacks the host calls: a panel callback makes aircraft
 * callbacks, and those make gauge callbacks. The panel callback also translates between property
 * names, ids and units. Each body runs inside HostEntryOr with a null or false fallback.
 */
#include <cstring>
#include <new>

#include "host/HostEntry.h"
#include "trafficscope/MyAircraftCCallback.h"
#include "trafficscope/MyGaugeCCallback.h"
#include "trafficscope/MyPanelCCallback.h"

namespace trafficscope {

// Callers cast to their host interface first, because a void pointer keeps no type from which the
// address could be adjusted later.
void* AnswerTrafficMap(void* self, const char* name) {
  return host::HostEntryOr<void*>(nullptr, [&]() -> void* { return SameName(name, kTrafficMapName) ? self : nullptr; });
}

void* MyPanelCCallback::QueryInterface(const char* name) {
  return AnswerTrafficMap(static_cast<host::IPanelCCallback*>(this), name);
}

host::IAircraftCCallback* MyPanelCCallback::CreateAircraftCCallback(uint32_t) {
  return host::HostEntryOr<host::IAircraftCCallback*>(nullptr, [] { return new (std::nothrow) MyAircraftCCallback(); });
}

bool MyPanelCCallback::ConvertStringToProperty(const char* name, int32_t* id) {
  // The lookup depends on this callback's kind, while the reverse one below goes by id alone.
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

// The return value tells two unknown units apart: an id outside 0..kLastPropertyId gives false, a
// known property that is not a string gives true.
bool MyPanelCCallback::GetPropertyUnits(int32_t id, int32_t* units) {
  return host::HostEntryOr(false, [&] {
    if (units == nullptr) return false;
    if (id < 0 || id > kLastPropertyId) {
      *units = host::kPropertyUnitsUnknown;
      return false;
    }
    *units = IsStringProperty(id) ? host::kPropertyUnitsString : host::kPropertyUnitsUnknown;
    return true;
  });
}

void* MyAircraftCCallback::QueryInterface(const char* name) {
  return AnswerTrafficMap(static_cast<host::IAircraftCCallback*>(this), name);
}

host::IGaugeCCallback* MyAircraftCCallback::CreateGaugeCCallback() {
  return host::HostEntryOr<host::IGaugeCCallback*>(nullptr, [] { return new (std::nothrow) MyGaugeCCallback(); });
}

}  // namespace trafficscope
