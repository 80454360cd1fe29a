// zentasys linked into the test program and driven frame by frame as the
// simulator's panel loop drives it, over the one test fixture (simhost's
// panel host and operating-system table): a simulator folder with a flights
// folder below a fresh temporary folder, the registry's "EXE Path" naming it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/PanelHost.h"
#include "simhost/SimOs.h"
#include "tests/support/HostFixture.h"
#include "tests/zentasys/TempFolder.h"

class HostedZentasys {
 public:
  static constexpr double kFrameSec = 1.0 / 30.0;

  HostedZentasys();
  ~HostedZentasys();
  HostedZentasys(const HostedZentasys&) = delete;
  HostedZentasys& operator=(const HostedZentasys&) = delete;

  std::string Root() const { return m_folder.HostPath("sim"); }  // the simulator folder, host form
  std::string Flights() const { return m_folder.Path("Flights"); }
  std::string HostFlights() const { return m_folder.HostPath("Flights"); }
  std::string Local(const std::string& name) const { return m_folder.Path(name); }

  // Makes `flight` (in the flights folder) current, then module init.
  void Load(const std::string& flight);
  void Unload();
  // One host frame; `dtSec` 0 is a frame in which the simulation time stands
  // still (paused). The host's clock (timers, high-resolution counter) runs
  // on in every frame, by `dtSec` or, in a paused frame, by kFrameSec.
  void Frame(double dtSec = kFrameSec);
  void Frames(int count);

  void SetNumber(const char* name, double value);
  // The key's value in the flight's "Ralvi Zenta" section, or "(missing)".
  std::string SavedValue(const std::string& flightFile, const char* key);

  // zentasys's log lines, oldest first.
  std::vector<std::string> Log() const;
  size_t LinesContaining(const std::string& text) const;

 private:
  TempFolder m_folder;  // first: the host's objects below may point into it
  testhost::HostFixture m_fixture;

 public:
  simhost::PanelHost& host;
  simhost::SimOs& os;

 private:
  bool m_loaded = false;
  uint64_t m_frame = 0;
  double m_elapsedSec = 0.0;
  double m_hostSec = 0.0;
};
