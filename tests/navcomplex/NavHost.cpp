/*
 * Puts the module's globals back to a known state around each test and feeds its random draws from
 * a script. The script sits in file-level variables because the source's functions take no context
 * argument, so NavHost objects share it and two alive at once would disturb each other.
 */
#include "tests/navcomplex/NavHost.h"

#include "host/Tokens.h"
#include "navcomplex/CGyroUnit.h"
#include "navcomplex/CSystemANU.h"
#include "navcomplex/GaugeCallbacks.h"
#include "navcomplex/NavUnits.h"
#include "navcomplex/RandomSource.h"
#include "simhost/ModuleCall.h"

namespace navtest {
namespace {

std::vector<int32_t> g_draws;
size_t g_nextDraw = 0;
int g_seedCalls = 0;

void SeedScripted(uint32_t) { ++g_seedCalls; }

int32_t DrawScripted() {
  // An empty script must return here, since the modulo below would divide by zero.
  if (g_draws.empty()) return 0;
  // With four draws the fifth call reads index 4 % 4 = 0. Refilling Draws() in mid-test does not
  // rewind the count.
  const int32_t value = g_draws[g_nextDraw % g_draws.size()];
  ++g_nextDraw;
  return value;
}

const navcomplex::RandomSource kScripted = {SeedScripted, DrawScripted};

}  // namespace

void DestroyInstruments() {
  simhost::CallModule([&] { navcomplex::KS8GaugeCallback(nullptr, host::kServiceDisconnect, 0); });
  simhost::CallModule([&] { navcomplex::DISSGaugeCallback(nullptr, host::kServiceDisconnect, 0); });
  simhost::CallModule([&] { navcomplex::ANUGaugeCallback(nullptr, host::kServiceDisconnect, 0); });
}

NavHost::NavHost() : HostFixture(ImportTable) {
  // Comes before the resets below, so the gauges disconnect against the state they were left with.
  DestroyInstruments();  // anything an earlier test left behind
  navcomplex::ModuleState() = navcomplex::NavModuleState{};
  navcomplex::g_units = navcomplex::NavUnits{};
  navcomplex::g_previousVKm = 0.0;
  navcomplex::g_gyroRandomSeeded = false;
  g_draws.clear();
  g_nextDraw = 0;
  g_seedCalls = 0;
  navcomplex::SetRandomSource(&kScripted);
  // The journal starts with what the module does in the test, not here.
  Asked() = simhost::HostJournal{};
}

NavHost::~NavHost() {
  Install();  // a test may have taken the tables away; the objects still go
  DestroyInstruments();
  navcomplex::SetRandomSource(nullptr);
}

std::vector<int32_t>& NavHost::Draws() { return g_draws; }

int NavHost::SeedCalls() const { return g_seedCalls; }

void NavHost::AdvanceClock(double dtSec) {
  SetToken(host::ELAPSED_SECONDS, Token(host::ELAPSED_SECONDS) + dtSec);
}

}  // namespace navtest
