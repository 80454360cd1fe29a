/*
 * Loads modules, drives their gauges frame by frame and unloads them again, noting whatever they
 * leave registered. Load hands each module its import tables, inits it and connects its gauges;
 * from then on every Step reaches it through CallGauges. Step keeps two clocks: simulated time,
 * which stops in a pause and scales with the rate, and host time, which drives the timers and
 * TICK18. UnloadAll sends the disconnects, deinits, and lets WithdrawLeftovers clear the remains
 * through the table remembered at load.
 */
#include "simhost/Simulation.h"

#include <cmath>

#include "host/HostTables.h"
#include "simhost/ModuleCall.h"

namespace simhost {

std::string Leak::What() const {
  switch (kind) {
    case Kind::kTimer:
      return "a timer every " + std::to_string(detail) + " ms";
    case Kind::kKeyEventHandler:
      return "a key-event handler";
    case Kind::kEventHook:
      return "an event hook on host event " + std::to_string(detail);
  }
  return "something";
}

Simulation::Simulation(const std::string& simFolder) : m_simFolder(simFolder), m_os(MakeHostOs(simFolder)) {
  m_host.SetToken(host::ELAPSED_SECONDS, 0.0);
}

// Destroying the members alone would skip the gauges' disconnect and the modules' deinit, which
// run here while the host and its tables still exist.
Simulation::~Simulation() { UnloadAll(); }

bool Simulation::Load(const std::string& modulePath, std::string* error) {
  auto module = std::make_unique<LoadedModule>();
  if (!module->Open(modulePath)) {
    if (error != nullptr) *error = module->Error();
    return false;
  }
  const host::OsTable* os = m_os->TableFor(modulePath);
  module->FillImports([this, os](int32_t id) -> void* {
    if (id == host::kOsTableModuleId) return const_cast<host::OsTable*>(os);
    return m_host.Table(id);
  });
  // Kept per module because timers are traced back to their module by the table they were asked
  // for through.
  m_osTables[module.get()] = os;
  module->Init();
  for (host::GAUGEHDR* gauge : module->Gauges()) {
    if (gauge->gauge_callback == nullptr) continue;
    CallModule([gauge] { gauge->gauge_callback(gauge, host::kServiceConnectToWindow, 0); });
    CallModule([gauge] { gauge->gauge_callback(gauge, host::kServicePostInstall, 0); });
  }
  m_modules.push_back(std::move(module));
  return true;
}

void Simulation::UnloadAll() {
  while (!m_modules.empty()) {
    LoadedModule& module = *m_modules.back();
    for (host::GAUGEHDR* gauge : module.Gauges()) {
      if (gauge->gauge_callback == nullptr) continue;
      CallModule([gauge] { gauge->gauge_callback(gauge, host::kServiceDisconnect, 0); });
    }
    module.Deinit();
    // Must follow Deinit, so that only what the module failed to remove itself counts as a leak,
    // and precede pop_back, since the module's path and image range are still needed.
    WithdrawLeftovers(module);
    m_osTables.erase(&module);
    m_modules.pop_back();
  }
}

// Timers are the module's when they came through its own table; handlers and
// hooks when their function lies in its image (a test's own handler, say, is
// no module's and stays).
void Simulation::WithdrawLeftovers(const LoadedModule& module) {
  auto found = m_osTables.find(&module);
  if (found != m_osTables.end()) {
    for (uint32_t periodMs : m_os->WithdrawTimers(found->second)) {
      m_leaks.push_back(Leak{module.Path(), Leak::Kind::kTimer, periodMs});
    }
  }
  const auto inModule = [&module](const void* function) { return module.Contains(function); };
  const size_t handlers = m_host.WithdrawKeyHandlers(inModule);
  for (size_t i = 0; i < handlers; ++i) m_leaks.push_back(Leak{module.Path(), Leak::Kind::kKeyEventHandler, 0});
  for (int32_t number : m_host.WithdrawHooks(inModule)) {
    m_leaks.push_back(Leak{module.Path(), Leak::Kind::kEventHook, number});
  }
}

void Simulation::AddFrameHook(std::function<void(double)> hook) { m_frameHooks.push_back(std::move(hook)); }

void Simulation::SetPaused(bool paused) {
  m_paused = paused;
  m_host.SetSimStopped(paused);
}

void Simulation::SetSimRate(double rate) {
  // A zero, negative, infinite or NaN rate is ignored and the previous one stays.
  if (std::isfinite(rate) && rate > 0.0) m_simRate = rate;
}

void Simulation::WindowServices(bool open, bool postInstall) {
  CallGauges(open ? host::kServiceConnectToWindow : host::kServiceDisconnect);
  if (postInstall) CallGauges(host::kServicePostInstall);
}

void Simulation::CallGauges(int32_t serviceId) {
  for (const auto& module : m_modules) {
    for (host::GAUGEHDR* gauge : module->Gauges()) {
      if (gauge->gauge_callback != nullptr) CallModule([=] { gauge->gauge_callback(gauge, serviceId, 0); });
    }
  }
}

void Simulation::Step(double dtSec) {
  ++m_frame;
  // The negated test also turns a NaN step into 0. With dtSec 0.05 at rate 4, simulated time gains
  // 0.2 s and host time 0.05 s; paused, 0 and 0.05.
  const double stepSec = (m_paused || !(dtSec > 0.0)) ? 0.0 : dtSec * m_simRate;
  m_elapsedSec += stepSec;
  if (dtSec > 0.0) m_hostSec += dtSec;
  m_host.SetToken(host::ELAPSED_SECONDS, m_elapsedSec);
  // TICK18 counts the host's own time, which runs on while the simulation is
  // paused (an assumption about the simulator, host/Tokens.h).
  m_host.SetToken(host::TICK18, std::floor(m_hostSec * 18.0));
  for (auto& hook : m_frameHooks) hook(stepSec);
  m_host.BeginFrame(m_frame, m_elapsedSec);
  // Rounds the running total, not each step, so errors do not add up: frames of 1/60 s give 17,
  // 33, 50 ms, where summing rounded steps would give 51.
  m_os->AdvanceTo(static_cast<uint64_t>(std::llround(m_hostSec * 1000.0)));
  m_host.RaiseEvent(host::kSaveWatchPollEvent);
  CallGauges(host::kServicePreUpdate);
  CallGauges(host::kServicePostUpdate);
}

void Simulation::RunFor(double seconds, double dtSec) {
  if (!(dtSec > 0.0)) return;
  // Rounds to the nearest whole frame: 0.3 / 0.1 falls just below 3 in floating point, and
  // truncation would lose a frame.
  const auto frames = static_cast<uint64_t>(std::llround(seconds / dtSec));
  for (uint64_t i = 0; i < frames; ++i) Step(dtSec);
}

}  // namespace simhost
