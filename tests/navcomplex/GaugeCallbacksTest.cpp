/*
 * Drives the gauge module through the entry points a host uses: the Linkage table, the element
 * routines in each gauge header and the three gauge callbacks, while a fake host records what the
 * module asks of it. The callbacks follow a life cycle: a connect permits creation, a post-install
 * creates the object if there is none, a post-update steps it once enough clock time has passed,
 * and a disconnect destroys it but permits creation again. Objects, permission flags and last step
 * times live in the shared ModuleState(), which the tests inspect directly. Time is simulated, so
 * steps happen only when a test moves the clock.
 */
#include "navcomplex/GaugeCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "navcomplex/CNamedVar.h"
#include "navcomplex/CSystemANU.h"
#include "navcomplex/CSystemDISS.h"
#include "navcomplex/ModuleEntry.h"
#include "navcomplex/NavUnits.h"
#include "simhost/ModuleCall.h"
#include "tests/navcomplex/NavHost.h"

namespace {

using navcomplex::ModuleState;
using simhost::ElementRoutine;

// The tests call the module as the host does, through simhost::CallModule:
// in the 32-bit reduced-precision runs, at the host's x87 precision.
class GaugeCallbacksTest : public ::testing::Test {
 protected:
  // Sends one service to KS-8, DISS and ANU in that order, each as a separate call into the
  // module. The header argument is null, so the callbacks have to find their objects through the
  // module state.
  static void AllGauges(int32_t service) {
    simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, service, 0); });
    simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, service, 0); });
    simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, service, 0); });
  }
  // Steps are timed from this token, so a test decides exactly how much time has passed.
  void SetClock(double sec) { m_host.SetToken(host::ELAPSED_SECONDS, sec); }

  navtest::NavHost m_host;
};

TEST_F(GaugeCallbacksTest, LinkageListsTheThreeGaugesWithTheirHeaders) {
  const int32_t moduleId = Linkage.ModuleID;
  const uint32_t moduleVersion = Linkage.ModuleVersion;
  EXPECT_EQ(moduleId, 0x13);
  EXPECT_EQ(moduleVersion, 0x900u);
  const char* names[] = {"KS-8", "DISS-013", "ANU"};
  const host::GaugeCallback callbacks[] = {navcomplex::KS8GaugeCallback, navcomplex::DISSGaugeCallback,
                                           navcomplex::ANUGaugeCallback};
  // Fields are copied out before comparing: the headers are packed to 4 bytes,
  // so on 64-bit builds their pointers may sit misaligned for a reference.
  for (int i = 0; i < 3; ++i) {
    const host::GAUGEHDR* g = Linkage.gauge_header_ptr[i];
    ASSERT_NE(g, nullptr);
    const char* name = g->gauge_name;
    const uint32_t version = g->gauge_header_version;
    const host::GaugeCallback callback = g->gauge_callback;
    const uint32_t widthMm = g->size_x_mm;
    const void* mouse = g->mouse_rect;
    const uint32_t userData = g->user_data;
    void** elements = g->elements_list;
    EXPECT_STREQ(name, names[i]);
    EXPECT_EQ(version, 0x320u);
    EXPECT_EQ(callback, callbacks[i]);
    EXPECT_EQ(widthMm, 1u);
    EXPECT_EQ(mouse, nullptr);
    EXPECT_EQ(userData, 0u);
    // The first element of each list is a static image that points back to its own gauge header,
    // which the owner check below confirms.
    const auto* image = static_cast<const host::StaticImageElement*>(*elements);
    const int32_t type = image->elementType;
    const int32_t resource = image->resourceId;
    const host::GAUGEHDR* owner = image->gauge;
    EXPECT_EQ(type, 0);
    EXPECT_EQ(resource, 101);
    EXPECT_EQ(owner, g);
  }
  // A null entry ends the header list, so a gauge added to the module has to go before it.
  const host::GAUGEHDR* last = Linkage.gauge_header_ptr[3];
  EXPECT_EQ(last, nullptr);
  const int32_t panelsId = ImportTable[0].moduleId;
  EXPECT_EQ(panelsId, 0x0F);
}

TEST_F(GaugeCallbacksTest, EveryGaugesRoutinesActOnTheFirstElementOfKS8) {
  // The routines are called through the ANU's header below, yet the recorded element must be this
  // one: the gauges share their routines, and those work on the first list only.
  void* ks8Element = *Linkage.gauge_header_ptr[0]->elements_list;
  const host::GAUGEHDR* anu = Linkage.gauge_header_ptr[2];
  simhost::CallModule([&] { anu->query_routine(); });
  // The address is just a recognisable number that the fake host records as an integer.
  simhost::CallModule([&] { anu->install_routine(reinterpret_cast<void*>(0x1234)); });
  simhost::CallModule([&] { anu->initialize_routine(); });
  simhost::CallModule([&] { anu->update_routine(); });
  simhost::CallModule([&] { anu->generate_routine(7); });
  simhost::CallModule([&] { anu->draw_routine(); });
  simhost::CallModule([&] { anu->kill_routine(); });
  const auto& calls = m_host.Asked().elementCalls;
  ASSERT_EQ(calls.size(), 7u);
  // In the order of the calls above; draw_routine is the one that reaches the host as Plot.
  const ElementRoutine expected[] = {ElementRoutine::Query,    ElementRoutine::Install, ElementRoutine::Initialize,
                                     ElementRoutine::Update,   ElementRoutine::Generate, ElementRoutine::Plot,
                                     ElementRoutine::Kill};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(calls[i].routine, expected[i]);
    EXPECT_EQ(calls[i].element, ks8Element);
  }
  EXPECT_EQ(calls[1].argument, 0x1234u);
  EXPECT_EQ(calls[4].argument, 7u);
}

// A plain function pointer in the host table cannot carry captured state, so the count is a global
// that the test resets before use.
int g_otherHostQueries = 0;
void HOST_STDCALL OtherHostQuery(void*) { ++g_otherHostQueries; }

// The module takes the host's tables at init: a host that hands in other
// tables for the next init, after a deinit or without one, is followed.
TEST_F(GaugeCallbacksTest, EachInitTakesTheTablesTheHostHandsIn) {
  const host::GAUGEHDR* ks8 = Linkage.gauge_header_ptr[0];
  const auto& calls = m_host.Asked().elementCalls;
  // A copy with one entry replaced: a query counted by OtherHostQuery shows that the module uses
  // this table, and one added to `calls` shows that it uses the first.
  host::PanelServicesTable other = m_host.Host().Panels();
  other.element_list_query = OtherHostQuery;
  g_otherHostQueries = 0;

  simhost::CallModule([&] { Linkage.ModuleInit(); });
  simhost::CallModule([&] { ks8->query_routine(); });
  EXPECT_EQ(calls.size(), 1u);
  // The table is a local of this test, so the module must be back on the first host's table before
  // the test ends.
  ImportTable[0].table = &other;
  simhost::CallModule([&] { Linkage.ModuleInit(); });  // init again, no deinit between
  simhost::CallModule([&] { ks8->query_routine(); });
  // A module that kept the table from its first init would have raised `calls` to 2 and left this
  // count at 0.
  EXPECT_EQ(g_otherHostQueries, 1);
  EXPECT_EQ(calls.size(), 1u);

  simhost::CallModule([&] { Linkage.ModuleDeinit(); });
  m_host.Install();  // the first host's tables again
  simhost::CallModule([&] { Linkage.ModuleInit(); });
  simhost::CallModule([&] { ks8->query_routine(); });
  simhost::CallModule([&] { Linkage.ModuleDeinit(); });
  // One query from before the switch and one from after the return; the other host's count stays
  // at 1.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(g_otherHostQueries, 1);
}

TEST_F(GaugeCallbacksTest, RoutinesAndCallbacksSkipAMissingHost) {
  m_host.Uninstall();
  simhost::CallModule([&] { Linkage.gauge_header_ptr[0]->query_routine(); });
  AllGauges(host::kServiceConnectToWindow);
  AllGauges(host::kServicePostInstall);
  AllGauges(host::kServicePostUpdate);
  EXPECT_TRUE(m_host.Asked().elementCalls.empty());
  // Connect and post-install would normally create objects that register their variables, so an
  // empty list shows that creation stopped before reaching the host.
  EXPECT_TRUE(m_host.Host().NamedVars().Entries().empty());
}

TEST_F(GaugeCallbacksTest, APostInstallBeforeAnyConnectCreatesNothing) {
  // The permission flags start clear and only a connect has been shown to raise them, so a
  // post-install on its own has nothing to act on.
  AllGauges(host::kServicePostInstall);
  EXPECT_EQ(ModuleState().ks8, nullptr);
  EXPECT_EQ(ModuleState().diss, nullptr);
  EXPECT_EQ(ModuleState().anu, nullptr);
  EXPECT_TRUE(m_host.Host().NamedVars().Entries().empty());
}

TEST_F(GaugeCallbacksTest, AConnectThenTwoPostInstallsCreateOneObjectEach) {
  AllGauges(host::kServiceConnectToWindow);
  AllGauges(host::kServicePostInstall);
  auto* ks8 = ModuleState().ks8;
  auto* diss = ModuleState().diss;
  auto* anu = ModuleState().anu;
  ASSERT_NE(ks8, nullptr);
  ASSERT_NE(diss, nullptr);
  ASSERT_NE(anu, nullptr);
  const uint64_t registrations = m_host.Host().Count().namedVariableRegistrations;
  AllGauges(host::kServicePostInstall);
  EXPECT_EQ(ModuleState().ks8, ks8);
  EXPECT_EQ(ModuleState().diss, diss);
  EXPECT_EQ(ModuleState().anu, anu);
  // Equal pointers alone would not prove that the objects survived, because an allocator may hand
  // out a freed address again. A rebuilt KS-8 would also have to register its course signals anew,
  // which this count would show.
  EXPECT_EQ(m_host.Host().Count().namedVariableRegistrations, registrations);
  // Creation uses up the permission given by the connect.
  EXPECT_FALSE(ModuleState().ks8MayCreate);
}

TEST_F(GaugeCallbacksTest, ASecondConnectDoesNotReplaceALiveObject) {
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServicePostInstall, 0); });
  auto* ks8 = ModuleState().ks8;
  // Even after a further connect, the following post-install has to see that an object exists and
  // keep it; replacing it would lose its state.
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServicePostInstall, 0); });
  EXPECT_EQ(ModuleState().ks8, ks8);
}

TEST_F(GaugeCallbacksTest, ADisconnectDestroysAndTheNextPostInstallCreatesAFreshAnuWithClearedCounters) {
  AllGauges(host::kServiceConnectToWindow);
  AllGauges(host::kServicePostInstall);
  // Nonzero values in both counters, so that the zeros read after the object is recreated must
  // come from its constructor.
  m_host.SetVar("NAS1 S coordinate", 1234.0, "meters");
  m_host.SetVar("NAS1 V coordinate", -5.0, "kilometer");
  AllGauges(host::kServiceDisconnect);
  EXPECT_EQ(ModuleState().ks8, nullptr);
  EXPECT_EQ(ModuleState().diss, nullptr);
  EXPECT_EQ(ModuleState().anu, nullptr);
  // Disconnect leaves creation permitted, which is why the post-install below works with no new
  // connect in between.
  EXPECT_TRUE(ModuleState().anuMayCreate);
  // The KS-8 removes its two course signals from the host.
  EXPECT_FALSE(m_host.HasVar("KS8 Primary Course Signal"));
  EXPECT_FALSE(m_host.HasVar("KS8 Secondary Course Signal"));

  AllGauges(host::kServicePostInstall);
  ASSERT_NE(ModuleState().anu, nullptr);
  EXPECT_EQ(m_host.Var("NAS1 S coordinate", "meters"), 0.0);
  EXPECT_EQ(m_host.Var("NAS1 V coordinate", "meters"), 0.0);
  EXPECT_TRUE(m_host.HasVar("KS8 Primary Course Signal"));
}

TEST_F(GaugeCallbacksTest, OtherServicesAreIgnored) {
  // The list skips 3, 7, 14 and 15 and adds 99 and -1 as values beyond the ordinary run.
  for (int32_t service : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 16, 17, 99, -1}) {
    AllGauges(service);
  }
  EXPECT_FALSE(ModuleState().ks8MayCreate);
  // A post-install creates an object only if permission was given, so this also shows that none of
  // the services above acted as a connect.
  AllGauges(host::kServicePostInstall);
  EXPECT_EQ(ModuleState().ks8, nullptr);
}

TEST_F(GaugeCallbacksTest, CreatingDissAndAnuSeedsTheGenerator) {
  simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServicePostInstall, 0); });
  // The count is cumulative across the test, so each creation below has to add exactly one.
  EXPECT_EQ(m_host.SeedCalls(), 1);
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServicePostInstall, 0); });
  EXPECT_EQ(m_host.SeedCalls(), 2);
  // The KS-8's first gyro seeds once for the process; the second gyro does not.
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServicePostInstall, 0); });
  EXPECT_EQ(m_host.SeedCalls(), 3);
}

// The DISS step writes "DISS Signal Good" = 1 while unpowered; its write count shows the steps.
TEST_F(GaugeCallbacksTest, DissStepsOnlyWhenMoreThan0_333333SecondsPassed) {
  SetClock(10.0);
  simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServicePostInstall, 0); });
  // Counts writes made by the module, which reveal a step even when the value written does not
  // change.
  auto steps = [this] { return m_host.Asked().SetCount(); };
  // The first step after creation sees the whole clock since 0.
  simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServicePostUpdate, 0); });
  size_t count = steps();
  EXPECT_GT(count, 0);
  // A step stores the clock it ran at, and the next interval is measured from there.
  EXPECT_EQ(ModuleState().dissLastStepSec, 10.0);
  struct Row {
    double clockSec;
    bool steps;
  } rows[] = {
      {10.0, false},       // clock stands still (paused)
      {10.333333, false},  // exactly the limit does not step
      {10.3334, true},     // just beyond it does
      {10.5, false},
      {10.7, true},
  };
  // The reference time moves only when a step happens. After the step at 10.3334, the clock at
  // 10.5 is 0.1666 s later and does nothing; 10.7 is 0.3666 s later and steps, although it is only
  // 0.2 s after the previous callback.
  for (const Row& row : rows) {
    SetClock(row.clockSec);
    simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServicePostUpdate, 0); });
    EXPECT_EQ(steps() > count, row.steps) << row.clockSec;
    // Taken again after every row, so that each one is judged by its own writes.
    count = steps();
  }
}

TEST_F(GaugeCallbacksTest, AnuStepsWithTheTimeSinceItsLastStepBeyond0_333Seconds) {
  // Unlike the DISS, the ANU takes the clock at its creation as its last step time. Starting from
  // 0 instead would integrate 100 s at 100 m/s, or 10 km, in the first step.
  SetClock(100.0);
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServiceConnectToWindow, 0); });
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServicePostInstall, 0); });
  m_host.SetVar("NAS1 Counters Switch", 1, "number");
  m_host.SetVar("NAS1 Mode Switch", 1, "number");
  m_host.SetVar("DISS Wspeed", 100.0, "meters per second");
  auto s = [this] { return m_host.Var("NAS1 S coordinate", "meters"); };
  // Created at clock 100: the time before creation is not integrated.
  SetClock(100.333);
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServicePostUpdate, 0); });
  EXPECT_EQ(s(), 0.0);
  SetClock(100.5);
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServicePostUpdate, 0); });
  EXPECT_NEAR(s(), 50.0, 1e-9);  // 100 m/s for 0.5 s
  SetClock(100.8);
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServicePostUpdate, 0); });
  // Only 0.3 s have passed since the step at 100.5, so nothing is integrated yet. That time is not
  // lost: the step at 101.0 covers the full 0.5 s and adds another 50 m.
  EXPECT_NEAR(s(), 50.0, 1e-9);
  SetClock(101.0);
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServicePostUpdate, 0); });
  EXPECT_NEAR(s(), 100.0, 1e-9);
}

TEST_F(GaugeCallbacksTest, AServiceSevenWithoutAnObjectDoesNothing) {
  AllGauges(host::kServicePostUpdate);
  // With no object the callback has to return before it looks anything up on the host.
  EXPECT_EQ(m_host.Host().Count().lookupVarCalls, 0u);
  EXPECT_TRUE(m_host.Host().KeyLog().empty());
}

TEST_F(GaugeCallbacksTest, HandlesShareANameAcrossInstrumentsAndTheFirstFillsTheUnitsOnce) {
  // Registering first, as a panel would, gives the id that both instruments have to find by name.
  const int32_t panelsSwitch = m_host.SetVar("NAS1 Mode Switch", 2);  // the panel registered it first
  AllGauges(host::kServiceConnectToWindow);
  AllGauges(host::kServicePostInstall);
  // DISS and ANU each hold a handle on the panel's variable; neither registers it again.
  const auto* diss = ModuleState().diss;
  const auto* anu = ModuleState().anu;
  ASSERT_NE(diss, nullptr);
  ASSERT_NE(anu, nullptr);
  EXPECT_EQ(diss->modeSwitch.id, panelsSwitch);
  EXPECT_EQ(anu->modeSwitch.id, panelsSwitch);
  const auto& registered = m_host.Asked().registeredNames;
  // The list holds names registered by the module, so a zero count means both handles found the
  // existing variable.
  EXPECT_EQ(std::count(registered.begin(), registered.end(), "NAS1 Mode Switch"), 0);
  // Every instrument's first handle finds the table filled by the very first one.
  const std::vector<std::string> units = {"bool",      "number",          "degree",
                                          "radian",    "feet per second", "kilometer per hour",
                                          "kilometer", "meters per second", "meters"};
  // Comparing the whole list checks order and number together: a second fill by a later handle
  // would append the same nine names again.
  EXPECT_EQ(m_host.Asked().unitLookups, units);
  // A handle whose name the host cannot register keeps -1 and passes it on.
  m_host.Host().Panels().register_named_variable = [](const char*) HOST_STDCALL -> int32_t { return -1; };
  // Built after the host's entry was replaced, so its registration gets -1.
  navcomplex::CNamedVar orphan("No Such Variable", true);
  EXPECT_EQ(orphan.id, -1);
  EXPECT_EQ(orphan.Get(navcomplex::g_units.number), 0.0);
  // The units are already filled, so even a handle that fails to register must not ask for them
  // again.
  EXPECT_EQ(m_host.Asked().unitLookups.size(), units.size());
}

TEST_F(GaugeCallbacksTest, SwitchesAreTruncatedTowardZeroAndSaturate) {
  struct Row {
    double value;
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // before the minus sign is applied.
    int32_t expected;
  } rows[] = {{1.9, 1},   {-1.9, -1}, {0.99, 0}, {-0.99, 0}, {2.0, 2},
              {1e12, 2147483647}, {-1e12, -2147483647 - 1}, {NAN, 0}, {INFINITY, 2147483647}};
  // Converting NaN or an out-of-range double to int32_t with a plain cast is undefined in C++, so
  // the function has to settle those cases first: 1e12 becomes the highest value and NaN becomes
  // 0. The rows at -1.9 and -0.99 tell truncation from rounding down, which would give -2 and -1.
  for (const Row& r : rows) EXPECT_EQ(navcomplex::TruncateToInt32(r.value), r.expected) << r.value;
}

}  // namespace
