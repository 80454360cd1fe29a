// The functions the host calls run their bodies through HostEntry, so that no
// C++ exception (an allocation failure, say) ever unwinds into the host: the
// module entries, gauge callbacks, key handlers and hooks of every module,
// and trafficscope's interface methods that do work (name queries, creation,
// update, draw). Not the ones that only copy plain values: the reference
// counts, the constant answers (GetVersion, GetFlags, ...) and the gauge
// callback's property accessors (GetPropertyValue*, SetPropertyValue*), which
// can neither throw nor call the runtime's mathematics.
//
// In the 32-bit build it also sets the x87 unit for the body: the modules'
// floating point is x87 code there (they run on processors without SSE2),
// and the host process may have left the unit at single precision (a
// Direct3D 9 device does, unless created with its FPU-preserve flag) or with
// exceptions unmasked. Inside, every operation rounds to double precision,
// to nearest, with every exception masked: what the 64-bit builds compute in
// SSE2. On the way out the host gets its control word back, and of the
// exception flags the body raised only those the host itself masks: a flag it
// unmasks would otherwise trap at the host's next floating-point instruction.
#pragma once

#include <cstdint>

#include "host/HostCall.h"

namespace host {

// Double precision (bits 8-9: 10), round to nearest (bits 10-11: 00), all six
// exceptions masked (bits 0-5).
constexpr uint16_t kModuleX87ControlWord = 0x027F;

class ModuleX87State {
 public:
#if HOST_IS_WIN32_X86
  ModuleX87State() {
    __asm__ volatile("fnstcw %0" : "=m"(m_hostControl));
    __asm__ volatile("fnstsw %0" : "=m"(m_hostStatus));
    __asm__ volatile("fldcw %0" : : "m"(kModuleX87ControlWord) : "memory");
  }
  ~ModuleX87State() {
    // The protected-mode environment: control, status and tag words, then
    // the last instruction's and operand's addresses. The tag word is the
    // current one, so a result the body leaves in ST(0) stays there.
    struct {
      uint32_t control, status, tag, rest[4];
    } env;
    __asm__ volatile("fnstenv %0" : "=m"(env));
    constexpr uint32_t kFlags = 0x3F;  // invalid .. precision
    constexpr uint32_t kFlagsAndSummary = 0x80FF;  // the flags, stack fault, summary, busy
    const uint32_t hostMasked = m_hostControl & kFlags;
    const uint32_t flags = (m_hostStatus | env.status) & hostMasked;
    env.status = (env.status & ~kFlagsAndSummary) | flags;
    env.control = (env.control & 0xFFFF0000u) | m_hostControl;
    __asm__ volatile("fldenv %0" : : "m"(env) : "memory");
  }
#else
  ModuleX87State() = default;
#endif
  ModuleX87State(const ModuleX87State&) = delete;
  ModuleX87State& operator=(const ModuleX87State&) = delete;

 private:
#if HOST_IS_WIN32_X86
  uint16_t m_hostControl = 0;
  uint16_t m_hostStatus = 0;
#endif
};

template <typename Body>
void HostEntry(Body body) noexcept {
  [[maybe_unused]] ModuleX87State x87;
  try {
    body();
  } catch (...) {
  }
}

// As HostEntry, for a function that answers the host: `fallback` when the
// body throws.
template <typename Result, typename Body>
Result HostEntryOr(Result fallback, Body body) noexcept {
  [[maybe_unused]] ModuleX87State x87;
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

}  // namespace host
