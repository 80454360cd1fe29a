// Runs a scenario in a simulation: the flight model (when the scenario has an
// aircraft), the starting flight, the timeline of panel actions and saves,
// and a trace sampled twice a second of the run's clock. Trace columns: time,
// east and north km, true heading, bank, heading bug, key events, heading-bug
// events, the traced variables, then altitude (m), pitch (deg), vertical
// speed (m/s), aileron and elevator commands, and the host clock (s).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simhost/FlightModel.h"
#include "simhost/Scenario.h"
#include "simhost/Trace.h"

namespace simhost {

class Simulation;

// One picture a traffic display rendered, with what it published.
struct DisplayRecord {
  std::string display;
  double timeSec = 0.0;
  double selected = 0.0;  // "Selected": the selected vehicle's category
  std::string selectedId;
  std::string tooltip;
  std::string png;  // the frame written, or "" when none
};

struct ScenarioResult {
  uint64_t frames = 0;
  double simulatedSec = 0.0;
  std::vector<std::string> savedFlights;  // paths written by saves
  std::vector<std::string> failures;      // actions that could not be carried out
  std::string exitFlight;                 // the exit save the host wrote at the end, if any
  Trace trace;
  std::vector<DisplayRecord> displayRecords;  // every render of every traffic display
};

class ScenarioRun {
 public:
  // The flights live in `flightsFolder`. Call Prepare before loading modules
  // (it attaches the flight model and makes the starting flight current; a
  // starting flight that carries an aircraft state puts the aircraft there),
  // then Run. Saves write the aircraft's state into the flight.
  ScenarioRun(const Scenario& scenario, const std::string& flightsFolder);
  ~ScenarioRun();
  // Where traffic displays write their PNG frames ("" = none written).
  void SetFramesFolder(const std::string& folder) { m_framesFolder = folder; }
  TrafficHost* Traffic() { return m_traffic.get(); }
  TrafficDisplay* Display(const std::string& name);
  void Prepare(Simulation& simulation);
  ScenarioResult Run(Simulation& simulation, double frameSec);
  // Ends the run as the simulator ends a session: unloads every module and
  // writes the host's exit save before or after that, as the scenario says.
  void Finish(Simulation& simulation, ScenarioResult* result);

 private:
  void Apply(Simulation& simulation, const ScenarioAction& action, ScenarioResult* result);
  void Sample(Simulation& simulation, ScenarioResult* result);
  void OpenDisplays(Simulation& simulation, ScenarioResult* result);
  void DrawDisplays(Simulation& simulation, ScenarioResult* result);

  Scenario m_scenario;
  std::string m_flights;
  FlightModel m_model;
  double m_eastKm = 0.0;
  double m_northKm = 0.0;
  std::string m_framesFolder;
  std::unique_ptr<TrafficHost> m_traffic;
  std::vector<std::unique_ptr<TrafficDisplay>> m_displays;
  std::map<std::string, double> m_lastFrameSec;  // by display
};

}  // namespace simhost
