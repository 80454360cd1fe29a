// The aircraft callback the panel callbacks hand out: it makes gauge
// callbacks. Reference counted like every host-facing object of the module.
#pragma once

#include <cstdint>

#include "host/CCallbacks.h"

namespace trafficscope {

class MyAircraftCCallback final : public host::IAircraftCCallback {
 public:
  uint32_t HOST_THISCALL AddRef() override;
  uint32_t HOST_THISCALL Release() override;
  void* HOST_THISCALL QueryInterface(const char* name) override;
  // A new gauge callback with its defaults (count 1), or null.
  host::IGaugeCCallback* HOST_THISCALL CreateGaugeCCallback() override;
  void HOST_THISCALL Update() override {}

 private:
  ~MyAircraftCCallback() = default;
  int32_t m_references = 1;
};

}  // namespace trafficscope
