/*
 * Runs the module against simhost the way a simulator would. Load selects a flight and initialises
 * the module, each Frame moves the clocks and triggers one save poll and one module frame, and
 * Unload ends the session. Log and SavedValue then show what the module reported and stored.
 */
#include "tests/zentasys/HostedZentasys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/HostTables.h"
#include "host/SimulatorRegistry.h"
#include "host/Tokens.h"
#include "simhost/FlightFiles.h"
#include "simhost/Units.h"
#include "zentasys/frame/ModuleEntry.h"
#include "zentasys/frame/ProfileFile.h"

// Members are initialised in the order the class declares them: m_folder has to come before
// m_fixture, and m_fixture before host and os.
HostedZentasys::HostedZentasys()
    : m_fixture(ImportTable, m_folder.HostPath("sim") + "\\Modules\\zentasys.so"),
      host(m_fixture.Host()),
      os(m_fixture.Os()) {
  std::filesystem::create_directories(m_folder.Path("Flights"));
  os.SetRegistryString(host::kSimulatorRegistryKey, host::kSimulatorExePathValue, Root());
}

// Unloads while the fixture's members still exist; does nothing if the test has already unloaded.
HostedZentasys::~HostedZentasys() { Unload(); }

void HostedZentasys::Load(const std::string& flight) {
  simhost::SelectFlight(host, Flights(), flight);
  ModuleInit();
  m_loaded = true;
}

void HostedZentasys::Unload() {
  if (!m_loaded) return;
  ModuleDeinit();
  m_loaded = false;
}

void HostedZentasys::Frame(double dtSec) {
  m_elapsedSec += dtSec;
  // Host time moves on even when simulator time stands still: Frame(0.0) keeps m_elapsedSec but
  // adds kFrameSec here.
  m_hostSec += dtSec > 0.0 ? dtSec : kFrameSec;
  host.SetToken(host::ELAPSED_SECONDS, m_elapsedSec);
  host.BeginFrame(++m_frame, m_elapsedSec);
  os.AdvanceTo(static_cast<uint64_t>(m_hostSec * 1000.0));
  host.RaiseEvent(host::kSaveWatchPollEvent);
  LogicGaugeCallback(nullptr, host::kServicePreUpdate, 0);
}

void HostedZentasys::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void HostedZentasys::SetNumber(const char* name, double value) {
  host.NamedVars().SetByName(name, value, simhost::UnitsId("number"));
}

std::string HostedZentasys::SavedValue(const std::string& flightFile, const char* key) {
  // The "(missing)" default tells an absent key from a stored value.
  CProfileFile flight((HostFlights() + "\\" + flightFile).c_str());
  return ReadProfileString(&flight, "Ralvi Zenta", key, "(missing)");
}

std::vector<std::string> HostedZentasys::Log() const {
  std::vector<std::string> lines;
  for (const auto& record : os.ModuleLog()) {
    EXPECT_EQ(record.module, "zentasys");
    lines.push_back(record.line);
  }
  return lines;
}

size_t HostedZentasys::LinesContaining(const std::string& text) const {
  const std::vector<std::string> lines = Log();
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}
