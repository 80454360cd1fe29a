// Runs a scenario in a simulation: the flight model (when the scenario has an
// aircraft), the starting flight, the timeline of panel actions and saves,
// and a trace sampled twice a second of the run's clock. Trace columns: time,
// east and north km, true heading, bank, heading bug, key events, heading-bug
// events, the traced variables, then altitude (m), pitch (deg), vertical
// speed (m/s), aileron and elevator commands, and the host clock (s).
#pragma once

#include <string>
#include <vector>

#include "simhost/FlightModel.h"
#include "simhost/Scenario.h"
#include "simhost/Trace.h"

namespace simhost {

class Simulation;

struct ScenarioResult {
  uint64_t frames = 0;
  double simulatedSec = 0.0;
  std::vector<std::string> savedFlights;  // paths written by saves
  std::vector<std::string> failures;      // actions that could not be carried out
  std::string exitFlight;                 // the exit save the host wrote at the end, if any
  Trace trace;
};

class ScenarioRun {
 public:
  // The flights live in `flightsFolder`. Call Prepare before loading modules
  // (it attaches the flight model and makes the starting flight current; a
  // starting flight that carries an aircraft state puts the aircraft there),
  // then Run. Saves write the aircraft's state into the flight.
  ScenarioRun(const Scenario& scenario, const std::string& flightsFolder);
  void Prepare(Simulation& simulation);
  ScenarioResult Run(Simulation& simulation, double frameSec);
  // Ends the run as the simulator ends a session: unloads every module and
  // writes the host's exit save before or after that, as the scenario says.
  void Finish(Simulation& simulation, ScenarioResult* result);

 private:
  void Apply(Simulation& simulation, const ScenarioAction& action, ScenarioResult* result);
  void Sample(Simulation& simulation, ScenarioResult* result);

  Scenario m_scenario;
  std::string m_flights;
  FlightModel m_model;
  double m_eastKm = 0.0;
  double m_northKm = 0.0;
};

}  // namespace simhost
