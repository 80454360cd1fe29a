// A scenario around the stand-in host: navcomplex loaded through its Linkage
// and ImportTable, the flight model feeding the host's tokens every frame and
// following the heading bug, a trace of chosen values, and its plots (made
// only where gnuplot is installed).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "simhost/FlightModel.h"
#include "simhost/Simulation.h"
#include "simhost/Trace.h"

namespace navscenario {

constexpr double kFrameSec = 1.0 / 18.0;

class ScenarioRig {
 public:
  // Output goes to <build>/scenario-out/<name>/.
  explicit ScenarioRig(const std::string& name);
  bool Loaded() const { return m_loaded; }
  const std::string& LoadError() const { return m_error; }
  const std::string& OutDir() const { return m_outDir; }

  void SetVar(const std::string& name, double value, const char* units);
  double GetVar(const std::string& name, const char* units);

  // Runs whole frames for `seconds`; `sample` is called after every frame.
  void Run(double seconds, const std::function<void()>& sample = {});
  double TimeSec() { return m_sim.ElapsedSec(); }

  // Ground truth since the start, metres: east and north of the start point.
  double EastM() const { return m_eastM; }
  double NorthM() const { return m_northM; }
  size_t HeadingBugEvents() const;

  // The trace: one row per Record call.
  void Columns(std::vector<std::string> names) { m_trace.Columns(std::move(names)); }
  void Record(std::vector<double> row) { m_trace.Record(std::move(row)); }
  const std::vector<std::vector<double>>& Rows() const { return m_trace.Rows(); }
  // Writes trace.csv; returns its path.
  std::string WriteCsv() const;
  // Plots are output, not outcome: where gnuplot is not installed the rig
  // says so on the test's output and the test goes on to stand or fall on its
  // numbers; where it is, a plot that cannot be made fails the test.
  //
  // Plots columns (1-based in the CSV, 1 = time) against time into `png`,
  // one panel per group.
  void PlotTimeSeries(const std::string& png, const std::vector<std::vector<int>>& panels) const;
  // Plots column y against column x, with an optional gnuplot expression of x
  // drawn as the map line.
  void PlotTrack(const std::string& png, int xColumn, int yColumn, const std::string& title,
                 const std::string& reference = "") const;

  simhost::Simulation& Sim() { return m_sim; }
  simhost::FlightModel model;

 private:
  std::string m_outDir;
  simhost::Simulation m_sim;
  bool m_loaded = false;
  std::string m_error;
  double m_eastM = 0.0;
  double m_northM = 0.0;
  simhost::Trace m_trace;
};

}  // namespace navscenario
