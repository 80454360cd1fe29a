// The functions the host calls run their bodies through HostEntry, so that no
// C++ exception (an allocation failure, say) ever unwinds into the host: the
// module entries, gauge callbacks, key handlers and hooks of every module,
// and trafficscope's interface methods that do work (name queries, creation,
// update, draw). Not the ones that only copy plain values: the reference
// counts, the constant answers (GetVersion, GetFlags, ...) and the gauge
// callback's property accessors (GetPropertyValue*, SetPropertyValue*), which
// can neither throw nor call the runtime's mathematics.
//
// In the 32-bit build it also gives the body the x87 precision the C
// runtime was built for (64-bit mantissa, as its start-up sets it) and hands
// the host its own control word back on the way out. The modules' own
// arithmetic is SSE2 and needs nothing, but the static runtime's number
// parsing and formatting (flight files, config.ini) and its mathematics are
// x87 code, and the host process may have left the unit at single precision
// (a Direct3D 9 device does, unless created with its FPU-preserve flag).
#pragma once

#include <cstdint>

#include "host/HostCall.h"

namespace host {

class RuntimeX87Precision {
 public:
#if HOST_IS_WIN32_X86
  RuntimeX87Precision() {
    __asm__ volatile("fnstcw %0" : "=m"(m_hostWord));
    const uint16_t runtimeWord = m_hostWord | 0x0300;  // precision control: 64-bit
    __asm__ volatile("fldcw %0" : : "m"(runtimeWord));
  }
  ~RuntimeX87Precision() { __asm__ volatile("fldcw %0" : : "m"(m_hostWord)); }
#else
  RuntimeX87Precision() = default;
#endif
  RuntimeX87Precision(const RuntimeX87Precision&) = delete;
  RuntimeX87Precision& operator=(const RuntimeX87Precision&) = delete;

 private:
#if HOST_IS_WIN32_X86
  uint16_t m_hostWord = 0;
#endif
};

template <typename Body>
void HostEntry(Body body) noexcept {
  [[maybe_unused]] RuntimeX87Precision precision;
  try {
    body();
  } catch (...) {
  }
}

// As HostEntry, for a function that answers the host: `fallback` when the
// body throws.
template <typename Result, typename Body>
Result HostEntryOr(Result fallback, Body body) noexcept {
  [[maybe_unused]] RuntimeX87Precision precision;
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

}  // namespace host
