#include "simhost/Simulation.h"

#include <cmath>

#include "host/OsTable.h"
#include "simhost/HostPaths.h"
#include "simhost/MessagePump.h"
#if !defined(_WIN32)
#include "simhost/SimOs.h"
#endif

namespace simhost {

namespace {
constexpr int32_t kSaveWatchEvent = 36;
constexpr char kSimulatorKey[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
}  // namespace

#if defined(_WIN32)
class SimOs {};
#endif

Simulation::Simulation(const std::string& simFolder) : m_simFolder(simFolder) {
#if !defined(_WIN32)
  m_os = std::make_unique<SimOs>();
  std::string root = ToHostPath(simFolder);
  while (root.size() > 1 && root.back() == '\\') root.pop_back();
  m_os->SetRegistryString(kSimulatorKey, "EXE Path", root);
#endif
  m_host.SetToken(host::ELAPSED_SECONDS, 0.0);
}

Simulation::~Simulation() { UnloadAll(); }

bool Simulation::Load(const std::string& modulePath, std::string* error) {
  auto module = std::make_unique<LoadedModule>();
  if (!module->Open(modulePath)) {
    if (error != nullptr) *error = module->Error();
    return false;
  }
#if !defined(_WIN32)
  const host::OsTable* os = m_os->TableFor(ToHostPath(modulePath));
#else
  const host::OsTable* os = nullptr;
#endif
  module->FillImports([this, os](int32_t id) -> void* {
    if (id == host::kOsTableModuleId) return const_cast<host::OsTable*>(os);
    return m_host.Table(id);
  });
  module->Init();
  for (host::GAUGEHDR* gauge : module->Gauges()) {
    if (gauge->gauge_callback == nullptr) continue;
    gauge->gauge_callback(gauge, host::kServiceConnectToWindow, 0);
    gauge->gauge_callback(gauge, host::kServicePostInstall, 0);
  }
  m_modules.push_back(std::move(module));
  return true;
}

void Simulation::UnloadAll() {
  while (!m_modules.empty()) {
    LoadedModule& module = *m_modules.back();
    for (host::GAUGEHDR* gauge : module.Gauges()) {
      if (gauge->gauge_callback != nullptr) gauge->gauge_callback(gauge, host::kServiceDisconnect, 0);
    }
    module.Deinit();
    m_modules.pop_back();
  }
}

void Simulation::AddFrameHook(std::function<void(double)> hook) { m_frameHooks.push_back(std::move(hook)); }

void Simulation::SetPaused(bool paused) {
  m_paused = paused;
  m_host.SetSimStopped(paused);
}

void Simulation::CallGauges(int32_t serviceId) {
  for (const auto& module : m_modules) {
    for (host::GAUGEHDR* gauge : module->Gauges()) {
      if (gauge->gauge_callback != nullptr) gauge->gauge_callback(gauge, serviceId, 0);
    }
  }
}

void Simulation::Step(double dtSec) {
  ++m_frame;
  const double stepSec = (m_paused || !(dtSec > 0.0)) ? 0.0 : dtSec;
  m_elapsedSec += stepSec;
  m_host.SetToken(host::ELAPSED_SECONDS, m_elapsedSec);
  m_host.SetToken(host::TICK18, std::floor(m_elapsedSec * 18.0));
  for (auto& hook : m_frameHooks) hook(stepSec);
  m_host.BeginFrame(m_frame, m_elapsedSec);
#if !defined(_WIN32)
  m_os->AdvanceTo(static_cast<uint64_t>(std::llround(m_elapsedSec * 1000.0)));
#endif
  PumpThreadMessages();
  m_host.RaiseEvent(kSaveWatchEvent);
  CallGauges(host::kServicePreUpdate);
  CallGauges(host::kServicePostUpdate);
}

void Simulation::RunFor(double seconds, double dtSec) {
  if (!(dtSec > 0.0)) return;
  const auto frames = static_cast<uint64_t>(std::llround(seconds / dtSec));
  for (uint64_t i = 0; i < frames; ++i) Step(dtSec);
}

}  // namespace simhost
