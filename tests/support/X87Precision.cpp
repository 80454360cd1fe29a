// Linked into every test program of the 32-bit flavour, whose floating point
// is x87 code. With ZENTA_X87_PRECISION=24 (or 53, 64) in the environment, a
// run stands in for a host process that holds the x87 unit at that precision
// when it calls into the modules (a Direct3D 9 device sets 24-bit): around
// each call the host makes into a module (simhost::CallModule, used by the
// stand-in host and by the tests that call a module's entries themselves),
// while the host's own work (simhost's flight model, a test's own arithmetic)
// keeps the control word each test starts with, the one below. After each
// call the precision must still be the host's: a module's entries give the
// host its own control word back. The runs that do this take the tests that
// call the modules through their entries (tests/CMakeLists.txt).
//
// Without the variable, each test starts with the control word the entries
// set for the module's work (host/HostEntry.h): the tests that call a
// module's arithmetic directly stand in for an entry, and the runtime's own
// start-up word (64-bit precision) would round every operation differently
// from the double arithmetic of the 64-bit builds and of the DLL's entries.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "host/HostEntry.h"
#include "simhost/ModuleCall.h"
#include "support/X87ControlWord.h"

namespace x87 {

bool PrecisionFromEnvironment(uint16_t* precision) {
  const char* text = std::getenv("ZENTA_X87_PRECISION");
  if (text == nullptr) return false;
  const struct {
    const char* name;
    uint16_t value;
  } known[] = {{"24", kPrecision24}, {"53", kPrecision53}, {"64", kPrecision64}};
  for (const auto& entry : known) {
    if (std::strcmp(text, entry.name) == 0) {
      *precision = entry.value;
      return true;
    }
  }
  return false;
}

namespace {

// The host's precision around its calls into a module only; each test starts
// with the entries' control word for the host's own work.
class HostCallPrecision : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    SetControlWord(host::kModuleX87ControlWord);
    m_notGivenBack = simhost::ModuleCallPrecision::NotGivenBack();
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const long notGivenBack = simhost::ModuleCallPrecision::NotGivenBack() - m_notGivenBack;
    if (notGivenBack > 0) {
      std::fprintf(stderr, "%s.%s: %ld calls into a module changed the x87 precision the host set\n",
                   test.test_suite_name(), test.name(), notGivenBack);
      m_failed = true;
    }
    if (ControlWord() != host::kModuleX87ControlWord) {
      std::fprintf(stderr, "%s.%s: the host's own x87 control word is 0x%04X after the test, not 0x%04X\n",
                   test.test_suite_name(), test.name(), ControlWord(), host::kModuleX87ControlWord);
      m_failed = true;
    }
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    const long calls = simhost::ModuleCallPrecision::Calls();
    std::fprintf(stderr, "x87: %ld calls into the modules at the host's precision\n", calls);
    if (calls == 0) {
      std::fprintf(stderr, "x87: no test called a module through simhost::CallModule: this run tested nothing\n");
      m_failed = true;
    }
    if (m_failed) std::_Exit(1);
  }

 private:
  long m_notGivenBack = 0;
  bool m_failed = false;
};

// A real x87 unit loads a double exactly at any precision (the control word
// rounds arithmetic only); qemu-i386 10.0.0 rounds the load too, and so every
// double a function returns in ST(0). 10.0.2 loads exactly but still fails,
// at 24-bit, entry-level tests that a real unit passes. Under an emulator a
// run at reduced precision measures the emulator, not the code: it is skipped
// (exit 77), whether the probe below finds it or scripts/wine-run.sh says it
// runs the program emulated (ZENTA_I386_EMULATED=1).
bool LoadsRoundToPrecision(uint16_t precision) {
  volatile double in = 0.055;
  volatile double out = 0.0;
  ScopedPrecision scoped(precision);
  __asm__ volatile("fldl %1\n\tfstpl %0" : "=m"(out) : "m"(in));
  return out != in;
}

// Each test starts with the entries' control word.
class ModulePrecision : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { SetControlWord(host::kModuleX87ControlWord); }
};

// Runs before main: GoogleTest's main finds the listener in place.
const bool g_installed = [] {
  uint16_t precision = 0;
  if (!kPresent) return false;
  if (!PrecisionFromEnvironment(&precision)) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModulePrecision);
    return true;
  }
  if ((Emulated() && precision != kPrecision64) || LoadsRoundToPrecision(precision)) {
    std::fprintf(stderr,
                 "the x87 unit here is an emulator's (qemu-i386), not a real one: "
                 "a run at this precision is skipped\n");
    std::_Exit(77);
  }
  simhost::ModuleCallPrecision::Set(precision);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HostCallPrecision);
  return true;
}();

}  // namespace
}  // namespace x87
