// One run of the stand-in host: modules loaded as the simulator loads them,
// frames on simulated time, a host clock for the operating-system side, and
// the host's gauge service sequence (connect 14 and post-install 3 after
// init; pre-update 6 and post-update 7 every frame; disconnect 15 and
// connect 14 when the panel window closes and opens; disconnect 15 before
// deinit).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/OsTable.h"
#include "simhost/HostOs.h"
#include "simhost/ModuleLoader.h"
#include "simhost/PanelHost.h"

namespace simhost {

class SimOs;

// Something a module still had registered with the host after its deinit.
// The host withdraws it before the module's code is unloaded, so no call
// reaches code that is gone.
struct Leak {
  enum class Kind { kTimer, kKeyEventHandler, kEventHook };
  std::string modulePath;
  Kind kind;
  int64_t detail;  // the timer's period in ms; the hooked host event; 0 for a key-event handler

  // e.g. "a timer every 100 ms", "an event hook on host event 36".
  std::string What() const;
};

class Simulation {
 public:
  // `simFolder` is the simulator's folder (what "EXE Path" names); it holds
  // the aircraft data folder and the flights.
  explicit Simulation(const std::string& simFolder);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Opens, fills the import table, inits, and connects the module's gauges.
  bool Load(const std::string& modulePath, std::string* error);
  // Disconnects every gauge and deinits every module, newest first. What a
  // module left registered after its deinit (timers, key-event handlers,
  // event hooks; named variables stay with the host by design) is withdrawn
  // and listed in Leaks() before the module is unloaded.
  void UnloadAll();
  const std::vector<Leak>& Leaks() const { return m_leaks; }

  // One host frame of `dtSec` seconds (0 or less: a frame in which the
  // simulation time stands still). The host clock advances by `dtSec` in
  // every frame, paused or not: the simulator's window-message timers and
  // high-resolution counter run on real time, so a pause lasts host time
  // and the first timer tick after it sees the whole gap. ELAPSED_SECONDS
  // advances only while not paused.
  //
  // At a simulation rate N (SetSimRate) each frame covers N x dtSec of
  // simulated time (ELAPSED_SECONDS and the frame hooks' step, so the flight
  // model), while the host clock, and with it the modules' timers, the
  // high-resolution counter and TICK18, advances by dtSec: the simulator
  // accelerates its simulation, not the operating system's clock.
  void Step(double dtSec);
  void RunFor(double seconds, double dtSec);
  void SetPaused(bool paused);
  // 1 (real time) at the start; the simulator offers 1, 2, 4, 8 and 16 (any
  // positive finite rate is taken).
  void SetSimRate(double rate);
  double SimRate() const { return m_simRate; }

  // The panel window that holds the gauges closes (disconnect, service 15)
  // or opens (connect, service 14), each service sent to every gauge of every
  // module; with `postInstall` a post-install (3) to every gauge follows.
  void WindowServices(bool open, bool postInstall);

  // Called at the start of every frame with the frame's time step, before
  // the modules run (the flight model writes the tokens here).
  void AddFrameHook(std::function<void(double dtSec)> hook);

  PanelHost& Host() { return m_host; }
  SimOs* Os() { return m_os->Sim(); }  // null on Windows, where modules use Windows
  ModuleLogBook& Log() { return m_os->Log(); }  // the modules' log, on every platform
  uint64_t Frame() const { return m_frame; }
  double ElapsedSec() const { return m_elapsedSec; }
  double HostSec() const { return m_hostSec; }  // the host clock: timers and counter
  const std::string& SimFolder() const { return m_simFolder; }
  const std::vector<std::unique_ptr<LoadedModule>>& Modules() const { return m_modules; }

 private:
  void CallGauges(int32_t serviceId);
  void WithdrawLeftovers(const LoadedModule& module);

  std::string m_simFolder;
  PanelHost m_host;
  std::unique_ptr<HostOs> m_os;
  std::vector<std::unique_ptr<LoadedModule>> m_modules;
  std::map<const LoadedModule*, const host::OsTable*> m_osTables;
  std::vector<Leak> m_leaks;
  std::vector<std::function<void(double)>> m_frameHooks;
  uint64_t m_frame = 0;
  double m_elapsedSec = 0.0;
  double m_hostSec = 0.0;
  bool m_paused = false;
  double m_simRate = 1.0;
};

}  // namespace simhost
