// The host's x87 precision around its calls into a module, and its own
// control word back after each.
#include "simhost/ModuleCall.h"

#include <gtest/gtest.h>

#include "host/HostEntry.h"
#include "support/X87ControlWord.h"

namespace {

using simhost::CallModule;
using simhost::ModuleCallPrecision;

// Names a host precision for one test; the word the test started with and no
// host precision afterwards.
class HostPrecisionNamed {
 public:
  explicit HostPrecisionNamed(uint16_t precision) : m_saved(x87::ControlWord()) { ModuleCallPrecision::Set(precision); }
  ~HostPrecisionNamed() {
    ModuleCallPrecision::Clear();
    x87::SetControlWord(m_saved);
  }

 private:
  uint16_t m_saved;
};

class ModuleCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ModuleCallPrecision::Active()) GTEST_SKIP() << "this run names a host precision of its own";
  }
};

TEST_F(ModuleCallTest, WithoutAHostPrecisionTheCallRunsAtTheCallersWordAndGivesItsResult) {
  const uint16_t before = x87::ControlWord();
  uint16_t inside = 0;
  EXPECT_EQ(CallModule([&] {
              inside = x87::ControlWord();
              return 42;
            }),
            42);
  EXPECT_EQ(inside, before);
  EXPECT_EQ(x87::ControlWord(), before);
}

#if HOST_IS_WIN32_X86
TEST_F(ModuleCallTest, TheCallRunsAtTheHostsPrecisionAndTheHostsOwnWorkGetsItsWordBack) {
  const uint16_t own = host::kModuleX87ControlWord;
  const struct {
    uint16_t precision;
    uint16_t inside;
  } cases[] = {{x87::kPrecision24, 0x007F}, {x87::kPrecision53, 0x027F}, {x87::kPrecision64, 0x037F}};
  for (const auto& c : cases) {
    x87::SetControlWord(own);
    HostPrecisionNamed named(c.precision);
    const long calls = ModuleCallPrecision::Calls();
    const long notGivenBack = ModuleCallPrecision::NotGivenBack();
    uint16_t inside = 0;
    uint16_t entry = 0;
    // A module entry's guard: its own word inside, the host's back after.
    CallModule([&] {
      inside = x87::ControlWord();
      host::HostEntry([&] { entry = x87::ControlWord(); });
    });
    EXPECT_EQ(inside, c.inside) << c.precision;
    EXPECT_EQ(entry, host::kModuleX87ControlWord) << c.precision;
    EXPECT_EQ(x87::ControlWord(), own) << c.precision;
    EXPECT_EQ(ModuleCallPrecision::Calls(), calls + 1) << c.precision;
    EXPECT_EQ(ModuleCallPrecision::NotGivenBack(), notGivenBack) << c.precision;
  }
}

TEST_F(ModuleCallTest, ACallThatLeavesAnotherPrecisionIsCountedAndTheHostsOwnWordStillComesBack) {
  const uint16_t own = host::kModuleX87ControlWord;
  x87::SetControlWord(own);
  HostPrecisionNamed named(x87::kPrecision24);
  const long notGivenBack = ModuleCallPrecision::NotGivenBack();
  CallModule([] { x87::SetPrecision(x87::kPrecision53); });
  EXPECT_EQ(ModuleCallPrecision::NotGivenBack(), notGivenBack + 1);
  EXPECT_EQ(x87::ControlWord(), own);
  // Nested, as a module's call back into the host that calls another module:
  // the inner call is counted, and gives the outer one the host's word back.
  CallModule([] { CallModule([] { x87::SetPrecision(x87::kPrecision64); }); });
  EXPECT_EQ(ModuleCallPrecision::NotGivenBack(), notGivenBack + 2);
  EXPECT_EQ(x87::ControlWord(), own);
}
#endif

}  // namespace
