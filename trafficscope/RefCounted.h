// The reference count every host-facing object of the module carries: 1 at
// creation, one more for each AddRef; the Release that brings it to 0 deletes
// the object. Both answer the count left. `Derived` is the class whose
// destructor runs (a base with a virtual destructor will do); a class with a
// private destructor befriends its RefCounted.
#pragma once

#include <cstdint>

#include "host/HostCall.h"

namespace trafficscope {

template <typename Derived, typename Interface>
class RefCounted : public Interface {
 public:
  uint32_t HOST_THISCALL AddRef() override { return static_cast<uint32_t>(++m_references); }
  uint32_t HOST_THISCALL Release() override {
    const int32_t left = --m_references;
    if (left == 0) delete static_cast<Derived*>(this);
    return static_cast<uint32_t>(left);
  }
  int32_t References() const { return m_references; }

 protected:
  RefCounted() = default;
  ~RefCounted() = default;

 private:
  int32_t m_references = 1;
};

}  // namespace trafficscope
