// The module's panel callbacks, registered as "TrafficMap" (kind 0) and
// "ITrafficInfo" (kind 1). They hand out aircraft callbacks and map
// property names to ids for the panel. Reference counted: count 1 at
// creation, deleted by the release that brings it to 0.
#pragma once

#include <cstdint>

#include "host/CCallbacks.h"
#include "trafficscope/RefCounted.h"
#include "trafficscope/TrafficProperties.h"

namespace trafficscope {

// Version reported to the host.
constexpr uint32_t kPanelCallbackVersion = 0x20001;

class MyPanelCCallback final : public RefCounted<MyPanelCCallback, host::IPanelCCallback> {
 public:
  explicit MyPanelCCallback(int32_t kind) : m_kind(kind) {}

  // This object for "TrafficMap" (any case, no reference added), else null.
  void* HOST_THISCALL QueryInterface(const char* name) override;
  uint32_t HOST_THISCALL GetVersion() override { return kPanelCallbackVersion; }
  // A new aircraft callback (count 1), or null when allocation fails.
  host::IAircraftCCallback* HOST_THISCALL CreateAircraftCCallback(uint32_t) override;
  bool HOST_THISCALL ConvertStringToProperty(const char* name, int32_t* id) override;
  // Copies the canonical name, terminator included, into the buffer `name`
  // designates; false for a null buffer or an id outside 0..29.
  bool HOST_THISCALL ConvertPropertyToString(int32_t id, const char** name) override;
  // -2 for the string properties, -1 for the others; -1 and false beyond 29.
  bool HOST_THISCALL GetPropertyUnits(int32_t id, int32_t* units) override;

  int32_t Kind() const { return m_kind; }

 private:
  friend class RefCounted<MyPanelCCallback, host::IPanelCCallback>;
  ~MyPanelCCallback() = default;

  int32_t m_kind;
};

// "TrafficMap" names this module's callbacks in QueryInterface.
void* AnswerTrafficMap(void* self, const char* name);

}  // namespace trafficscope
