/*
 * Drives one simulated flight for a test: builds an output folder, couples the flight model to a
 * simulation, loads navcomplex into it and steps it in fixed frames. The constructor does the
 * wiring, after which SetVar and GetVar talk to the module through named panel variables and Run
 * moves time on. A frame hook integrates the model's ground speed into an east and north position
 * that serves as truth. Plots read trace.csv from disk, so WriteCsv has to come before them.
 */
#include "ScenarioRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/AttachFlightModel.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"

namespace navscenario {
namespace {

std::string MakeOutDir(const std::string& name) {
  const std::string dir = std::string(test_locations::kScenarioOut) + "/" + name;
  std::filesystem::create_directories(dir + "/sim");
  return dir;
}

bool GnuplotInstalled() {
  static const bool installed = std::system("command -v gnuplot >/dev/null 2>&1") == 0;
  // The static keeps the shell lookup to one run per process; exit status 0 means found.
  return installed;
}

void Plotted(bool made, const std::string& png) {
  if (made) return;
  if (GnuplotInstalled()) {
    ADD_FAILURE() << "gnuplot is installed but made no plot " << png;
  } else {
    std::printf("[   NOTE   ] no plot %s: gnuplot is not installed\n", png.c_str());
  }
}

}  // namespace

// The hook keeps `this`, so the rig must stay at one address while the simulation lives.
ScenarioRig::ScenarioRig(const std::string& name) : m_outDir(MakeOutDir(name)), m_sim(m_outDir + "/sim") {
  simhost::AttachFlightModel(m_sim, model);
  m_sim.AddFrameHook([this](double dtSec) {
    m_eastM += model.GroundEastMps() * dtSec;
    m_northM += model.GroundNorthMps() * dtSec;
  });
  m_loaded = m_sim.Load(test_locations::kNavcomplexModule, &m_error);
}

void ScenarioRig::SetVar(const std::string& name, double value, const char* units) {
  m_sim.Host().NamedVars().SetByName(name, value, simhost::UnitsId(units));
}

double ScenarioRig::GetVar(const std::string& name, const char* units) {
  return m_sim.Host().NamedVars().GetByName(name, simhost::UnitsId(units));
}

void ScenarioRig::Run(double seconds, const std::function<void()>& sample) {
  // Rounds to whole frames: 130 s gives 2340 of them, while 0.02 s gives 0.36 and so none.
  const long frames = std::lround(seconds / kFrameSec);
  for (long i = 0; i < frames; ++i) {
    m_sim.Step(kFrameSec);
    if (sample) sample();
  }
}

size_t ScenarioRig::HeadingBugEvents() const {
  size_t count = 0;
  // The cast is there because Host() is called on a non-const Simulation.
  for (const simhost::KeyEventRecord& e : const_cast<simhost::Simulation&>(m_sim).Host().KeyLog()) {
    if (e.eventId == host::KEY_HEADING_BUG_SET) ++count;
  }
  return count;
}

std::string ScenarioRig::WriteCsv() const {
  const std::string path = m_outDir + "/trace.csv";
  m_trace.WriteCsv(path);
  return path;
}

void ScenarioRig::PlotTimeSeries(const std::string& png, const std::vector<std::vector<int>>& panels) const {
  const std::string path = m_outDir + "/" + png;
  Plotted(simhost::Trace::PlotTimeSeries(m_outDir + "/trace.csv", path, panels), path);
}

void ScenarioRig::PlotTrack(const std::string& png, int xColumn, int yColumn, const std::string& title,
                            const std::string& reference) const {
  const std::string path = m_outDir + "/" + png;
  Plotted(simhost::Trace::PlotTrack(m_outDir + "/trace.csv", path, xColumn, yColumn, title, reference), path);
}

}  // namespace navscenario
