// What every host-called function gets around its body: no exception gets
// out, and in the 32-bit build the module's own x87 control word inside with
// the host's given back.
#include "host/HostEntry.h"

#include <gtest/gtest.h>

#include <new>

#include "support/X87ControlWord.h"

namespace {

TEST(HostEntryTest, AnExceptionStaysInsideAndTheCallReturns) {
  bool ran = false;
  host::HostEntry([&] {
    ran = true;
    throw std::bad_alloc();
  });
  EXPECT_TRUE(ran);
}

#if HOST_IS_WIN32_X86
uint16_t StatusWord() {
  uint16_t word = 0;
  __asm__ volatile("fnstsw %0" : "=m"(word));
  return word;
}

void ClearExceptionFlags() { __asm__ volatile("fnclex"); }

// a / b on the x87 unit itself, as the module's own arithmetic does it.
double Quotient(double a, double b) {
  double result;
  __asm__ volatile("fdivrp" : "=t"(result) : "0"(b), "u"(a) : "st(1)");
  return result;
}
#else
uint16_t StatusWord() { return 0; }
void ClearExceptionFlags() {}
double Quotient(double a, double b) { return a / b; }
#endif

// Flags of the status word: zero divide and precision (inexact).
constexpr uint16_t kZeroDivide = 0x0004;
constexpr uint16_t kInexact = 0x0020;

TEST(HostEntryTest, TheBodyRunsWithTheModulesControlWordAndTheHostGetsItsOwnBack) {
  if (!HOST_IS_WIN32_X86) GTEST_SKIP() << "the 32-bit build's guard";
  const uint16_t startWord = x87::ControlWord();
  const struct {
    const char* host;
    uint16_t word;
  } hosts[] = {
      {"24-bit, as a Direct3D 9 device leaves it", 0x007F},
      {"53-bit, Windows' default", 0x027F},
      {"64-bit, the unit's own default", 0x037F},
      {"64-bit rounding down", 0x077F},
      {"24-bit rounding toward zero, zero divide unmasked", 0x0C7B},
  };
  for (const auto& h : hosts) {
    x87::SetControlWord(h.word);
    uint16_t inside = 0;
    double third = 0.0;
    host::HostEntry([&] {
      inside = x87::ControlWord();
      third = Quotient(1.0, 3.0);
    });
    EXPECT_EQ(inside, host::kModuleX87ControlWord) << h.host;
    EXPECT_EQ(third, 1.0 / 3.0) << h.host << ": not double precision, rounded to nearest";
    EXPECT_EQ(x87::ControlWord(), h.word) << h.host;
    EXPECT_EQ(host::HostEntryOr(0.0, [] { return Quotient(2.0, 3.0); }), 2.0 / 3.0) << h.host;
    EXPECT_EQ(x87::ControlWord(), h.word) << h.host << ": after an answer";
    host::HostEntry([] { throw 1; });
    EXPECT_EQ(x87::ControlWord(), h.word) << h.host << ": after an exception";
  }
  x87::SetControlWord(startWord);
}

// A flag the body raises and the host unmasks would trap at the host's next
// floating-point instruction; one the host masks is kept, as is any flag the
// host had before the call.
TEST(HostEntryTest, TheHostSeesOnlyTheExceptionFlagsItMasks) {
  if (!HOST_IS_WIN32_X86) GTEST_SKIP() << "the 32-bit build's guard";
  const uint16_t startWord = x87::ControlWord();
  ClearExceptionFlags();
  x87::SetControlWord(static_cast<uint16_t>(0x027F & ~kZeroDivide));  // zero divide unmasked
  volatile double zero = 0.0;
  volatile double hostThird = Quotient(1.0, 3.0);  // the host's own inexact result
  host::HostEntry([&] { Quotient(1.0, zero); });
  const uint16_t afterUnmasked = StatusWord();
  ClearExceptionFlags();
  x87::SetControlWord(0x027F);
  EXPECT_EQ(afterUnmasked & kZeroDivide, 0) << "status word " << afterUnmasked;
  EXPECT_EQ(afterUnmasked & 0x0080, 0) << "an exception pending for the host, status word " << afterUnmasked;
  EXPECT_NE(afterUnmasked & kInexact, 0) << "the host's own inexact flag lost, status word " << afterUnmasked;
  EXPECT_GT(hostThird, 0.0);

  ClearExceptionFlags();
  host::HostEntry([&] { Quotient(1.0, zero); });
  const uint16_t afterMasked = StatusWord();
  ClearExceptionFlags();
  EXPECT_NE(afterMasked & kZeroDivide, 0) << "status word " << afterMasked;
  x87::SetControlWord(startWord);
}

}  // namespace
