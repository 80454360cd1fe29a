// The aircraft callback the panel callbacks hand out: it makes gauge
// callbacks. Reference counted like every host-facing object of the module.
#pragma once

#include <cstdint>

#include "host/CCallbacks.h"
#include "trafficscope/RefCounted.h"

namespace trafficscope {

class MyAircraftCCallback final : public RefCounted<MyAircraftCCallback, host::IAircraftCCallback> {
 public:
  void* HOST_THISCALL QueryInterface(const char* name) override;
  // A new gauge callback with its defaults (count 1), or null.
  host::IGaugeCCallback* HOST_THISCALL CreateGaugeCCallback() override;
  void HOST_THISCALL Update() override {}

 private:
  friend class RefCounted<MyAircraftCCallback, host::IAircraftCCallback>;
  ~MyAircraftCCallback() = default;
};

}  // namespace trafficscope
