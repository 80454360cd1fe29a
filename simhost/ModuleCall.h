// Every call the stand-in host makes into a module's code goes through
// CallModule: module init and deinit, the gauge callbacks, key-event handlers,
// event hooks, timer procedures, the module's window procedures and the
// traffic interface methods. The real simulator's process may hold the x87
// unit at another precision than the host's own work here is computed at (a
// Direct3D 9 device sets 24-bit), and a module must cope: its entries set
// their own control word and give the host's back (host/HostEntry.h).
//
// A run that stands in for such a host names the precision once
// (ModuleCallPrecision::Set, done by the 32-bit test programs from
// ZENTA_X87_PRECISION). From then on, in the 32-bit Windows build, each call
// loads the host's own control word with that precision just before it and,
// after it, counts a call that did not leave that precision in place
// (NotGivenBack) and gives the host's own work its control word back. The
// host's flight model and a test's own arithmetic keep their word. In every
// other build, or with no precision named, CallModule just calls.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/HostCall.h"

namespace simhost {

class ModuleCallPrecision {
 public:
  // Precision-control field (bits 8-9) of the control word the host holds
  // for its calls into a module: 0x0000 24-bit, 0x0200 53-bit, 0x0300 64-bit.
  static constexpr uint16_t kMask = 0x0300;
  static void Set(uint16_t precision) {
    s_precision.store(static_cast<uint16_t>(precision & kMask));
    s_active.store(true);
  }
  // Calls made after this keep the host's control word as it is.
  static void Clear() { s_active.store(false); }
  static bool Active() { return s_active.load(std::memory_order_relaxed); }
  static uint16_t Precision() { return s_precision.load(std::memory_order_relaxed); }
  // Calls made at the host's precision, and those after which the control
  // word's precision was no longer the host's.
  static long Calls() { return s_calls.load(); }
  static long NotGivenBack() { return s_notGivenBack.load(); }

#if HOST_IS_WIN32_X86
  ModuleCallPrecision() {
    if (!Active()) return;
    __asm__ volatile("fnstcw %0" : "=m"(m_own));
    const uint16_t word = static_cast<uint16_t>((m_own & ~kMask) | Precision());
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
    m_set = true;
  }
  ~ModuleCallPrecision() {
    if (!m_set) return;
    uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    s_calls.fetch_add(1, std::memory_order_relaxed);
    if ((word & kMask) != Precision()) s_notGivenBack.fetch_add(1, std::memory_order_relaxed);
    __asm__ volatile("fldcw %0" : : "m"(m_own) : "memory");
  }
#else
  ModuleCallPrecision() = default;
#endif
  ModuleCallPrecision(const ModuleCallPrecision&) = delete;
  ModuleCallPrecision& operator=(const ModuleCallPrecision&) = delete;

 private:
#if HOST_IS_WIN32_X86
  uint16_t m_own = 0;
  bool m_set = false;
#endif
  static inline std::atomic<bool> s_active{false};
  static inline std::atomic<uint16_t> s_precision{0};
  static inline std::atomic<long> s_calls{0};
  static inline std::atomic<long> s_notGivenBack{0};
};

// `call()` at the host's precision for module calls; gives what it returns.
template <typename Call>
inline auto CallModule(Call&& call) -> decltype(call()) {
  [[maybe_unused]] ModuleCallPrecision precision;
  return call();
}

}  // namespace simhost
