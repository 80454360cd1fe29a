// What every host-called function gets around its body: no exception gets
// out, and in the 32-bit build the C runtime's x87 precision inside with the
// host's own control word given back.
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

TEST(HostEntryTest, TheBodyRunsAtTheRuntimesPrecisionAndTheHostGetsItsOwnBack) {
  if (!HOST_IS_WIN32_X86) GTEST_SKIP() << "the 32-bit build's guard";
  const uint16_t hostWord = x87::ControlWord();
  for (uint16_t precision : {x87::kPrecision24, x87::kPrecision53}) {
    x87::ScopedPrecision hostSet(precision);
    const uint16_t before = x87::ControlWord();
    uint16_t inside = 0;
    host::HostEntry([&] { inside = x87::Precision(); });
    EXPECT_EQ(inside, x87::kPrecision64) << "host precision field " << precision;
    EXPECT_EQ(x87::ControlWord(), before) << "host precision field " << precision;
    host::HostEntry([] { throw 1; });
    EXPECT_EQ(x87::ControlWord(), before) << "after an exception, host precision field " << precision;
  }
  EXPECT_EQ(x87::ControlWord(), hostWord);
}

}  // namespace
