// What a module leaves registered with the host after its deinit: reported
// against the module and withdrawn before its code is unloaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "simhost/FlightFiles.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "support/TestLocations.h"

namespace fs = std::filesystem;

namespace {

// The leaky module's events (tests/simhost/fixture/LeakyModule.cpp).
constexpr uint32_t kPokeEvent = 0x10FFF;
// The module shows that it was called by sending these ids as key events, so the tests read its
// calls from the host's key log.
constexpr uint32_t kHandlerCalled = 0x10FF1;
constexpr uint32_t kHookCalled = 0x10FF2;
constexpr uint32_t kTimerCalled = 0x10FF3;
constexpr int32_t kHookedEvent = 41;

// Gives each test its own directory tree. The process id and test name in the path keep parallel
// runs apart, and the removal before creation clears what an aborted run with the same id may have
// left.
class LeftBehind : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("simhost-left-behind-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Flights");
    fs::create_directories(root / "Ralvi" / "Zenta" / "Config");
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

// Counts over the whole log, so a check that nothing more arrived must compare with an earlier
// count, not with zero.
size_t Sent(simhost::Simulation& sim, uint32_t eventId) {
  const auto& log = sim.Host().KeyLog();
  return static_cast<size_t>(
      std::count_if(log.begin(), log.end(), [&](const simhost::KeyEventRecord& r) { return r.eventId == eventId; }));
}

// The last argument is the pointer given at registration; it must point to a live int whenever an
// event is sent.
void CountCall(uint32_t, uint32_t, void* calls) { ++*static_cast<int*>(calls); }

TEST_F(LeftBehind, AModulesTimerHandlerAndHookAreReportedAndWithdrawnBeforeItsCodeIsUnloaded) {
  simhost::Simulation sim(root.string());
  std::string error;
  ASSERT_TRUE(sim.Load(test_locations::kLeakyModule, &error)) << error;
  // Its linkage lists two gauges, past GAUGESLINKAGE's one declared entry.
  ASSERT_EQ(sim.Modules().size(), 1u);
  EXPECT_EQ(sim.Modules().front()->Gauges().size(), 2u);
  // A handler of the host's own lies in no module and stays.
  int ownCalls = 0;
  // The final check sets ownCalls against the length of the whole key log, so no key event may be
  // logged before this registration.
  sim.Host().RegisterKeyHandler(CountCall, &ownCalls);

  // While loaded, each of the three reaches the module.
  sim.Host().SendKeyEvent(kPokeEvent, 0);
  sim.Host().RaiseEvent(kHookedEvent);
  // The module's timer has a period of 100 ms, so 0.2 s in steps of 0.05 s leaves room for it to
  // fire.
  sim.RunFor(0.2, 0.05);
  // One poke gives exactly one handler call, while the hook and timer checks only set a lower
  // bound.
  ASSERT_EQ(Sent(sim, kHandlerCalled), 1u);
  ASSERT_GE(Sent(sim, kHookCalled), 1u);
  ASSERT_GE(Sent(sim, kTimerCalled), 1u);

  sim.UnloadAll();
  std::vector<std::pair<simhost::Leak::Kind, int64_t>> leaks;
  for (const simhost::Leak& leak : sim.Leaks()) {
    EXPECT_EQ(leak.modulePath, test_locations::kLeakyModule);
    leaks.emplace_back(leak.kind, leak.detail);
  }
  // Pairs sort by kind, then detail, so the comparison doesn't depend on the order of reporting;
  // the expected list must follow the order of the Kind values.
  std::sort(leaks.begin(), leaks.end());
  // The detail depends on the kind: the period in ms for a timer, the host event's number for a
  // hook, and 0 for a key-event handler.
  const std::vector<std::pair<simhost::Leak::Kind, int64_t>> expected = {
      {simhost::Leak::Kind::kTimer, 100},
      {simhost::Leak::Kind::kKeyEventHandler, 0},
      {simhost::Leak::Kind::kEventHook, kHookedEvent},
  };
  EXPECT_EQ(leaks, expected);
  // The one handler remaining is CountCall, which shows that withdrawal picks out the module's
  // registrations instead of clearing the table.
  EXPECT_EQ(sim.Host().KeyHandlerCount(), 1u);
  EXPECT_EQ(sim.Host().EventHookCount(), 0u);
  EXPECT_EQ(sim.Os()->LiveTimers(), 0u);

  // Nothing reaches the unloaded code (a call there would crash this program).
  const size_t handlerCalls = Sent(sim, kHandlerCalled);
  const size_t hookCalls = Sent(sim, kHookCalled);
  const size_t timerCalls = Sent(sim, kTimerCalled);
  sim.Host().SendKeyEvent(kPokeEvent, 0);
  sim.Host().RaiseEvent(kHookedEvent);
  // One second spans ten periods of the 100 ms timer, so a timer still live would have shown
  // itself.
  sim.RunFor(1.0, 0.05);
  EXPECT_EQ(Sent(sim, kHandlerCalled), handlerCalls);
  EXPECT_EQ(Sent(sim, kHookCalled), hookCalls);
  EXPECT_EQ(Sent(sim, kTimerCalled), timerCalls);
  EXPECT_EQ(static_cast<size_t>(ownCalls), sim.Host().KeyLog().size());  // it saw every event
}

TEST_F(LeftBehind, DescriptionsNameWhatWasLeft) {
  const std::pair<simhost::Leak, const char*> rows[] = {
      {{"m.so", simhost::Leak::Kind::kTimer, 250}, "a timer every 250 ms"},
      {{"m.so", simhost::Leak::Kind::kKeyEventHandler, 0}, "a key-event handler"},
      {{"m.so", simhost::Leak::Kind::kEventHook, 36}, "an event hook on host event 36"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.first.What(), row.second);
}

// zentasys and navcomplex, flown together, clean up after themselves.
TEST_F(LeftBehind, TheShippedModulesLeaveNothingRegistered) {
  simhost::Simulation sim(root.string());
  simhost::SelectFlight(sim.Host(), (root / "Flights").string(), "start");
  for (const char* module : {test_locations::kZentasysModule, test_locations::kNavcomplexModule}) {
    std::string error;
    ASSERT_TRUE(sim.Load(module, &error)) << error;
  }
  // Must run before UnloadAll, since the zero counts at the end would also hold for modules that
  // never registered anything.
  ASSERT_GE(sim.Host().KeyHandlerCount() + sim.Host().EventHookCount() + sim.Os()->LiveTimers(), 1u)
      << "nothing registered: the check below would prove nothing";
  sim.RunFor(3.0, 1.0 / 30.0);
  sim.UnloadAll();
  // ADD_FAILURE doesn't end the test, so every leak is listed and the counts below are still
  // checked.
  for (const simhost::Leak& leak : sim.Leaks()) ADD_FAILURE() << leak.modulePath << " left " << leak.What();
  EXPECT_EQ(sim.Host().KeyHandlerCount(), 0u);
  EXPECT_EQ(sim.Host().EventHookCount(), 0u);
  EXPECT_EQ(sim.Os()->LiveTimers(), 0u);
}

}  // namespace
