// The x87 unit's control word, as a host process may leave it for the code
// it calls. Only the precision-control field (bits 8-9) is set here; the
// exception masks and rounding stay as they are.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace x87 {

#if defined(__i386__) || defined(__x86_64__)
constexpr bool kPresent = true;

inline uint16_t ControlWord() {
  uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

inline void SetControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
#else
constexpr bool kPresent = false;
inline uint16_t ControlWord() { return 0; }
inline void SetControlWord(uint16_t) {}
#endif

// Precision-control field values: 24-bit (single), 53-bit (double) and
// 64-bit (extended) mantissas.
constexpr uint16_t kPrecisionMask = 0x0300;
constexpr uint16_t kPrecision24 = 0x0000;
constexpr uint16_t kPrecision53 = 0x0200;
constexpr uint16_t kPrecision64 = 0x0300;

inline void SetPrecision(uint16_t precision) {
  SetControlWord(static_cast<uint16_t>((ControlWord() & ~kPrecisionMask) | precision));
}

inline uint16_t Precision() { return ControlWord() & kPrecisionMask; }

// True when scripts/wine-run.sh runs this program under qemu-i386, whose x87
// unit does not round as a real one at reduced precision: code that sets 24-bit
// precision and then the module's own 53-bit still computes with 64-bit
// intermediates there.
inline bool Emulated() {
  const char* value = std::getenv("ZENTA_I386_EMULATED");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// The precision ZENTA_X87_PRECISION names ("24", "53", "64"); false when it
// is unset or names none of them.
bool PrecisionFromEnvironment(uint16_t* precision);

}  // namespace x87

namespace x87 {

// a + b on the x87 unit itself, rounded as its control word says: the
// witness that a precision set by the host is in force.
inline double Sum(double a, double b) {
#if defined(__i386__) || defined(__x86_64__)
  double result;
  __asm__("faddp" : "=t"(result) : "0"(a), "u"(b) : "st(1)");
  return result;
#else
  return a + b;
#endif
}

// Sets a precision for its lifetime and puts the control word back after.
class ScopedPrecision {
 public:
  explicit ScopedPrecision(uint16_t precision) : m_saved(ControlWord()) { SetPrecision(precision); }
  ~ScopedPrecision() { SetControlWord(m_saved); }
  ScopedPrecision(const ScopedPrecision&) = delete;
  ScopedPrecision& operator=(const ScopedPrecision&) = delete;

 private:
  uint16_t m_saved;
};

}  // namespace x87
