// Runs a scenario in a simulation: the flight model (when the scenario has an
// aircraft), the starting flight, the timeline of panel actions and saves,
// and a trace sampled twice a second of the run's clock. Trace columns: time,
// east and north km, true heading, bank, heading bug, key events, heading-bug
// events, the traced variables, then altitude (m), pitch (deg), vertical
// speed (m/s), aileron and elevator commands, and the host clock (s), each
// display's Selected and SelectedDist, the traced display properties
// ("NAME PROPERTY"; text properties as CSV text), then the switches the
// scenario throws ("switch: NAME", 0 or 1 as the host or module holds them).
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
  double selectedDistNm = 0.0;  // "SelectedDist"
  double rangeNm = 0.0;         // "range": the display range the module drew at
  std::string png;  // the frame written, or "" when none
};

// Every render of one display, counted; the renders written as frames (as
// many as the frames folder holds) and the first alert, kept.
struct DisplaySummary {
  uint64_t renders = 0;
  uint64_t alerts = 0;   // renders with a selected (alerting) vehicle
  std::string lastPng;   // the last frame written, or "" when none
  std::vector<DisplayRecord> frames;  // the renders written as frames, oldest first
  DisplayRecord firstAlert;           // the first render with a selected vehicle, when alerts > 0
};

struct ScenarioResult {
  uint64_t frames = 0;
  double simulatedSec = 0.0;
  std::vector<std::string> savedFlights;  // paths written by saves
  std::vector<std::string> failures;      // actions that could not be carried out
  std::string exitFlight;                 // the exit save the host wrote at the end, if any
  Trace trace;
  // The renders of every traffic display, oldest first: the first
  // ScenarioRun::KeepDisplayRecords(limit) only (all by default); the
  // summaries count them all.
  std::vector<DisplayRecord> displayRecords;
  std::map<std::string, DisplaySummary> displaySummaries;  // by display name
};

// A traffic display's frame file name at `timeSec` of a run `durationSec`
// long: "tcas-0012.30s.png"; zero-padded so that name order is time order.
// Frames drawn while paused, at one simulated time, follow as
// "tcas-0012.30s_01.png", "_02", ...
std::string FrameFileName(const std::string& display, double timeSec, double durationSec);

// A switch the scenario throws: a named variable or a host token it only
// sets to 0 and 1, or the simulator's sound switch. Each is traced as the
// column "switch: NAME" (SwitchColumn), so that what the switch was, not what
// the scenario wrote, can be shown (a module may reset a flag it was given).
struct ThrownSwitch {
  enum class Kind { kNamed, kToken, kSound };
  Kind kind = Kind::kNamed;
  std::string name;  // the variable's or token's name; "sound switch"
  int32_t tokenId = 0;
};
// In the order of their first statements; statements after the duration are left out.
std::vector<ThrownSwitch> ThrownSwitches(const Scenario& scenario);
std::string SwitchColumn(const std::string& name);

class ScenarioRun {
 public:
  static constexpr int kFramesAfterSave = 3;
  // The flights live in `flightsFolder`. Call Prepare before loading modules
  // (it attaches the flight model; makes the starting flight current, the
  // scenario's or the default one, writing it from the template when it is
  // not there, while one saved earlier puts the aircraft back where it was;
  // and puts the scenario's starting state, its statements at 0, in force),
  // then Run. Saves write the aircraft's state into the flight; a save at the
  // run's end is followed by kFramesAfterSave frames, so that the modules
  // see it as they would in the simulator, which runs on.
  ScenarioRun(const Scenario& scenario, const std::string& flightsFolder);
  ~ScenarioRun();
  // Where traffic displays write their PNG frames ("" = none written), named
  // by display and simulated time: tcas-0012.30s.png.
  void SetFramesFolder(const std::string& folder) { m_framesFolder = folder; }
  // Where the trace is streamed as it is sampled ("" = kept in memory, the
  // result's trace then holds every row).
  void SetTraceFile(const std::string& csvPath) { m_traceFile = csvPath; }
  void KeepDisplayRecords(size_t limit) { m_displayRecordLimit = limit; }
  TrafficHost* Traffic() { return m_traffic.get(); }
  TrafficDisplay* Display(const std::string& name);
  void Prepare(Simulation& simulation);
  // Creates the traffic displays through the loaded modules (Run does it
  // when not done before); call it after loading to check them first
  // (CheckAgainstModules names a display that could not be made).
  void OpenDisplays(Simulation& simulation);
  ScenarioResult Run(Simulation& simulation, double frameSec);
  // Ends the run as the simulator ends a session: unloads every module and
  // writes the host's exit save before or after that, as the scenario says.
  void Finish(Simulation& simulation, ScenarioResult* result);
  // Ends a run that never flew: releases the displays, unloads the modules, no save.
  void Abandon(Simulation& simulation);

 private:
  void Apply(Simulation& simulation, const ScenarioAction& action, ScenarioResult* result);
  void Sample(Simulation& simulation, ScenarioResult* result);
  void DrawDisplays(Simulation& simulation, ScenarioResult* result);

  Scenario m_scenario;
  std::string m_flights;
  FlightModel m_model;
  double m_eastKm = 0.0;
  double m_northKm = 0.0;
  std::string m_framesFolder;
  std::string m_traceFile;
  size_t m_displayRecordLimit = static_cast<size_t>(-1);
  std::unique_ptr<TrafficHost> m_traffic;
  std::vector<std::unique_ptr<TrafficDisplay>> m_displays;
  // Per display (as m_displays), made when the displays open: the module's
  // ids of the properties read at every render, and its frames so far.
  struct DisplayState {
    int32_t selected = -1;
    int32_t selectedId = -1;
    int32_t toolTip = -1;
    int32_t selectedDist = -1;
    int32_t range = -1;
    double lastFrameSec = 0.0;
    std::string lastFrameName;
    int repeats = 0;  // frames written at lastFrameName's time after the first
    DisplaySummary* summary = nullptr;  // in the running result, once it rendered
  };
  std::vector<DisplayState> m_displayStates;
  std::vector<std::string> m_displayFailures;
  bool m_displaysOpen = false;
  bool m_startApplied = false;  // Prepare put the statements at 0 in force
  // The traced variables' ids (-1 until registered) and units, and the row
  // being sampled: sampling looks nothing up by name and allocates nothing.
  std::vector<int32_t> m_tracedIds;
  std::vector<int32_t> m_tracedUnits;
  std::vector<double> m_row;
  // The traced display properties (Scenario::tracedProperties): display
  // index (-1: none), the module's property id, whether it holds text; the
  // texts of a row, one per text column, reused sample after sample.
  struct TracedProperty {
    int display = -1;
    int32_t id = -1;
    bool text = false;
  };
  std::vector<TracedProperty> m_tracedProperties;
  std::vector<ThrownSwitch> m_switches;
  std::vector<int32_t> m_switchIds;  // named ones' ids, -1 until registered
  std::vector<std::string> m_texts;
};

}  // namespace simhost
