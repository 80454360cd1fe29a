#include "ScenarioRig.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/Units.h"

namespace navscenario {
namespace {

std::string MakeOutDir(const std::string& name) {
  const std::string dir = std::string(NAV_SCENARIO_OUT) + "/" + name;
  std::filesystem::create_directories(dir + "/sim");
  return dir;
}

bool RunGnuplot(const std::string& script, const std::string& scriptPath) {
  {
    std::ofstream out(scriptPath);
    out << script;
  }
  const std::string command = "gnuplot '" + scriptPath + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

ScenarioRig::ScenarioRig(const std::string& name) : m_outDir(MakeOutDir(name)), m_sim(m_outDir + "/sim") {
  m_sim.Host().AddKeyListener([this](uint32_t id, uint32_t value) {
    if (id == host::KEY_HEADING_BUG_SET) model.SetHeadingBug(value);
  });
  m_sim.AddFrameHook([this](double dtSec) {
    model.Step(dtSec);
    m_eastM += model.GroundEastMps() * dtSec;
    m_northM += model.GroundNorthMps() * dtSec;
    std::array<double, host::kTokenCount + 1> tokens{};
    model.WriteTokens(tokens.data());
    for (int32_t id : std::initializer_list<int32_t>{host::PLANE_LATITUDE, host::PLANE_LONGITUDE, host::PLANE_HEADING_DEGREES_TRUE,
                       host::PLANE_HEADING_DEGREES_MAGNETIC, host::MAGNETIC_VAR, 551, 552, host::PLANE_BANK_DEGREES,
                       host::PLANE_PITCH_DEGREES}) {
      m_sim.Host().SetToken(id, tokens[id]);
    }
    m_sim.Host().SetAircraftVar(24, model.state.trueAirspeedMps);  // read in meters per second
  });
  m_loaded = m_sim.Load(NAVCOMPLEX_MODULE_PATH, &m_error);
}

void ScenarioRig::SetVar(const std::string& name, double value, const char* units) {
  m_sim.Host().NamedVars().SetByName(name, value, simhost::UnitsId(units));
}

double ScenarioRig::GetVar(const std::string& name, const char* units) {
  return m_sim.Host().NamedVars().GetByName(name, simhost::UnitsId(units));
}

void ScenarioRig::Run(double seconds, const std::function<void()>& sample) {
  const long frames = std::lround(seconds / kFrameSec);
  for (long i = 0; i < frames; ++i) {
    m_sim.Step(kFrameSec);
    if (sample) sample();
  }
}

size_t ScenarioRig::HeadingBugEvents() const {
  size_t count = 0;
  for (const simhost::KeyEventRecord& e : const_cast<simhost::Simulation&>(m_sim).Host().KeyLog()) {
    if (e.eventId == host::KEY_HEADING_BUG_SET) ++count;
  }
  return count;
}

std::string ScenarioRig::WriteCsv() const {
  const std::string path = m_outDir + "/trace.csv";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return path;
  for (size_t i = 0; i < m_columns.size(); ++i) std::fprintf(f, "%s%s", i ? "," : "", m_columns[i].c_str());
  std::fprintf(f, "\n");
  for (const auto& row : m_rows) {
    for (size_t i = 0; i < row.size(); ++i) std::fprintf(f, "%s%.9g", i ? "," : "", row[i]);
    std::fprintf(f, "\n");
  }
  std::fclose(f);
  return path;
}

bool ScenarioRig::PlotTimeSeries(const std::string& png, const std::vector<std::vector<int>>& panels) const {
  const std::string csv = m_outDir + "/trace.csv";
  std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 1000," +
                       std::to_string(320 * panels.size()) + "\nset output '" + m_outDir + "/" + png + "'\n" +
                       "set key autotitle columnhead\nset grid\nset xlabel 'simulation time, s'\n" +
                       "set multiplot layout " + std::to_string(panels.size()) + ",1\n";
  for (const auto& panel : panels) {
    script += "plot ";
    for (size_t i = 0; i < panel.size(); ++i) {
      script += (i ? ", " : "") + std::string("'") + csv + "' using 1:" + std::to_string(panel[i]) + " with lines";
    }
    script += "\n";
  }
  script += "unset multiplot\n";
  return RunGnuplot(script, m_outDir + "/" + png + ".gp");
}

bool ScenarioRig::PlotTrack(const std::string& png, int xColumn, int yColumn, const std::string& title,
                            const std::string& reference) const {
  const std::string csv = m_outDir + "/trace.csv";
  const std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 900,700\nset output '" +
                             m_outDir + "/" + png + "'\nset grid\nset offsets 0, 0, 0.5, 0.5\nset title '" + title +
                             "'\nset xlabel 'east, km'\nset ylabel 'north, km'\nplot '" + csv + "' using " +
                             std::to_string(xColumn) + ":" + std::to_string(yColumn) +
                             " with lines title 'ground track'" +
                             (reference.empty() ? "" : ", " + reference + " with lines title 'map line'") + "\n";
  return RunGnuplot(script, m_outDir + "/" + png + ".gp");
}

}  // namespace navscenario
