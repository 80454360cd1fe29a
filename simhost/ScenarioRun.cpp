/*
 * Plays a scenario on a simulation and gathers what happened into a result. Prepare sets the host
 * up before the modules load; Run then does the timed actions, steps the simulation, draws the
 * displays and samples the trace; Finish writes the exit flight and unloads, while Abandon only
 * unloads. The aircraft's state lives in m_model, which the frame hooks, saves and trace rows all
 * read. The hooks hold a pointer to this object, so it must outlive the simulation's stepping.
 */
#include "simhost/ScenarioRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>

#include "host/KeyEvents.h"
#include "simhost/AttachFlightModel.h"
#include "simhost/FlightFiles.h"
#include "simhost/HostPaths.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"

namespace simhost {

namespace {
// Spacing of the trace rows, measured on the run's own clock, so rows keep coming while the
// simulation is paused.
constexpr double kSampleSec = 0.5;
}

ScenarioRun::ScenarioRun(const Scenario& scenario, const std::string& flightsFolder)
    : m_scenario(scenario), m_flights(flightsFolder) {
  // This is only the first value: Prepare replaces it from the flight file when the starting
  // flight already exists.
  m_model.state = scenario.aircraft;
}

ScenarioRun::~ScenarioRun() = default;

// Returns null for an unknown name, and also before OpenDisplays has run. The pointer belongs to
// m_displays and is dead once Finish or Abandon clears that list.
TrafficDisplay* ScenarioRun::Display(const std::string& name) {
  for (auto& d : m_displays) {
    if (d->Setup().name == name) return d.get();
  }
  return nullptr;
}

void ScenarioRun::Prepare(Simulation& simulation) {
  // The flight current at the start: the scenario's, else the default one,
  // as the simulator always has one (a module watching its folder sees the
  // first save). One that is not there yet is written, from the template
  // (the default flight from a minimal one without), with the aircraft as
  // the scenario starts it; one that is there, saved earlier, puts the
  // aircraft back where it was.
  const std::string start = m_scenario.flight.empty() ? kDefaultFlightName : m_scenario.flight;
  const std::string startFile = m_flights + "/" + start + ".flt";
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // there. A named flight that is missing and has no template is not written, only selected below.
  if (std::filesystem::exists(startFile, ec)) {
    ReadFlightAircraft(startFile, &m_model.state);
  } else if (m_scenario.flight.empty() || !m_scenario.templatePath.empty()) {
    // Without an "aircraft" line a null state is passed, since the scenario then gives no position
    // to write into the flight.
    WriteStartFlight(m_flights, start, m_scenario.templatePath, m_scenario.flightModel ? &m_model.state : nullptr);
  }
  SelectFlight(simulation.Host(), m_flights, start);
  if (m_scenario.flightModel) {
    AttachFlightModel(simulation, m_model);
    simulation.AddFrameHook([this](double dtSec) {
      // Adds up the distance covered from the start, metres per second times seconds over 1000:
      // 100 m/s east for 0.05 s adds 0.005 km. Sample writes both sums to the trace.
      m_eastKm += m_model.GroundEastMps() * dtSec / 1000.0;
      m_northKm += m_model.GroundNorthMps() * dtSec / 1000.0;
    });
  }
  // The starting state: what the scenario gives at 0 is the host's state
  // when the modules load and make their first update (zentasys updates once
  // in its init), so that nothing the modules see at the start is a change.
  for (const ScenarioAction& action : m_scenario.actions) {
    // Saves, key events, window services and display properties at 0 are left for Run, which comes
    // to them once the modules and displays exist.
    if (!StartingState(action)) continue;
    if (action.kind == ScenarioAction::Kind::Set) {
      // No module registered the name yet: the value waits for the one that does.
      simulation.Host().NamedVars().Preset(action.name, action.value, UnitsId(action.units.c_str()));
    } else {
      // The null result is allowed because only the Save and Display branches of Apply use it, and
      // StartingState is declared to exclude both kinds.
      Apply(simulation, action, nullptr);
    }
  }
  simulation.Host().SetRegistrationKept(m_scenario.registrationKeepsLast ? PanelHost::RegistrationKept::kLast
                                                                          : PanelHost::RegistrationKept::kFirst);
  // Tells Run to step over the starting actions. Without it they would be applied a second time in
  // the first frame, and could overwrite what a module had set while loading.
  m_startApplied = true;
  if (m_scenario.traffic || !m_scenario.displays.empty()) {
    // The host's traffic object is registered before any module loads.
    m_traffic.reset(new TrafficHost(simulation.Host()));
    m_traffic->SetUserPlace(m_scenario.trafficUserPlace);
    TrafficVehicle user = m_scenario.trafficUser;
    user.latDeg = m_scenario.aircraft.latitudeDeg;
    user.lonDeg = m_scenario.aircraft.longitudeDeg;
    // Without a flight model the heading stays as the "traffic-user" statement gave it.
    if (m_scenario.flightModel) user.headingDeg = m_scenario.aircraft.trueHeadingDeg;
    m_traffic->SetUser(user);
    const double cosLat = std::cos(user.latDeg * 3.14159265358979323846 / 180.0);
    for (TrafficVehicle v : m_scenario.vehicles) {
      v.latDeg += user.latDeg;
      // The east offset arrives as degrees measured along the equator and is stretched for the
      // latitude: at 60 degrees the cosine is 0.5, so 0.1 becomes 0.2 degrees of longitude. At a
      // pole the cosine is practically zero, and the vehicle takes the user's longitude instead of
      // a huge quotient.
      v.lonDeg = user.lonDeg + (std::fabs(cosLat) > 1e-9 ? v.lonDeg / cosLat : 0.0);
      m_traffic->AddVehicle(v);
    }
    simulation.AddFrameHook([this](double dtSec) {
      if (m_scenario.flightModel) {
        // The user flies with the flight model; the traffic interface follows it.
        TrafficVehicle flown = m_traffic->User();
        flown.latDeg = m_model.state.latitudeDeg;
        flown.lonDeg = m_model.state.longitudeDeg;
        flown.headingDeg = m_model.state.trueHeadingDeg;
        flown.speedKt = 0.0;  // moved by the model, not by the traffic
        // The user is moved before Step, so the traffic of this frame already works with the
        // aircraft's new position.
        m_traffic->SetUser(flown);
      }
      m_traffic->Step(dtSec);
    });
  }
}

void ScenarioRun::OpenDisplays(Simulation& simulation) {
  // Callers may open the displays early, to check the scenario against them, and Run calls this
  // again; the flag makes the second call do nothing.
  if (m_displaysOpen) return;
  m_displaysOpen = true;
  for (const DisplaySetup& setup : m_scenario.displays) {
    auto display = std::make_unique<TrafficDisplay>(simulation.Host(), setup);
    // A failed display is still added to the list, so its failure is kept here, outside any
    // result, until Run copies it into the one it builds.
    if (!display->Ok()) m_displayFailures.push_back("display " + setup.name + ": " + display->Error());
    DisplayState state;
    // The property ids are looked up once here, so that the reads made for each render and each
    // trace row need no search by name.
    state.selected = display->PropertyId("Selected");
    state.selectedId = display->PropertyId("SelectedId");
    state.toolTip = display->PropertyId("ToolTip");
    state.selectedDist = display->PropertyId("SelectedDist");
    state.range = display->PropertyId("range");
    // m_displayStates and m_displays are indexed together everywhere below, so each display must
    // add exactly one entry to both.
    m_displayStates.push_back(state);
    m_displays.push_back(std::move(display));
  }
}

// The frame's name by simulated time, zero-padded so that name order is time
// order over the whole run: 4 digits of seconds, more for runs that need them.
std::string FrameFileName(const std::string& display, double timeSec, double durationSec) {
  int digits = 4;
  // A run of 9999 s keeps 4 digits, while one of 10000 s reaches the first limit and gets 5. The
  // cap of 12 ends the loop and keeps the text well inside the buffer.
  for (double limit = 1e4; durationSec >= limit && digits < 12; limit *= 10) ++digits;
  char name[64];
  // The width covers the point and two decimals as well, hence the 3 added: with 4 digits, 4 s is
  // written "-0004.00s.png".
  std::snprintf(name, sizeof(name), "-%0*.2fs.png", digits + 3, timeSec);
  return display + name;
}

// Finds what the scenario uses as an on/off switch: variables, tokens and the sound switch that
// are given nothing but 0 or 1 within the duration. They come in order of first use, each once,
// and Run and Sample rely on that order for the trace columns.
std::vector<ThrownSwitch> ThrownSwitches(const Scenario& scenario) {
  std::vector<ThrownSwitch> switches;
  std::set<std::string> notSwitches;
  for (const ScenarioAction& a : scenario.actions) {
    ThrownSwitch s;
    if (a.kind == ScenarioAction::Kind::Set) {
      s.name = a.name;
    } else if (a.kind == ScenarioAction::Kind::Token) {
      s.kind = ThrownSwitch::Kind::kToken;
      s.name = a.name;
      s.tokenId = a.tokenId;
    } else if (a.kind == ScenarioAction::Kind::SoundSwitch) {
      s.kind = ThrownSwitch::Kind::kSound;
      s.name = "sound switch";
    } else {
      continue;
    }
    // Statements past the duration neither add a switch nor rule one out, because the run does not
    // reach them.
    if (a.atSec > scenario.durationSec) continue;
    if (a.value != 0.0 && a.value != 1.0) notSwitches.insert(s.name);
    const bool known = std::any_of(switches.begin(), switches.end(),
                                   [&](const ThrownSwitch& t) { return t.name == s.name && t.kind == s.kind; });
    if (!known) switches.push_back(s);
  }
  // Removal waits until all actions are seen, since a later value can rule out an earlier entry: a
  // variable set to 1 and afterwards to 0.5 is listed first and dropped here.
  switches.erase(std::remove_if(switches.begin(), switches.end(),
                                [&](const ThrownSwitch& s) { return notSwitches.count(s.name) != 0; }),
                 switches.end());
  return switches;
}

// The prefix keeps a switch's column apart from that of a traced variable with the same name,
// which is headed by the name and its units.
std::string SwitchColumn(const std::string& name) { return "switch: " + name; }

void ScenarioRun::DrawDisplays(Simulation& simulation, ScenarioResult* result) {
  for (size_t i = 0; i < m_displays.size(); ++i) {
    TrafficDisplay& display = *m_displays[i];
    DisplayState& state = m_displayStates[i];
    // Nothing more is done for a display that has no new render, so the counts below are renders,
    // not simulation frames.
    if (!display.Frame()) continue;
    const double timeSec = simulation.ElapsedSec();
    const double selected = display.Property(state.selected);
    const double selectedDistNm = display.Property(state.selectedDist);
    // The first render is always due. After that the gap is measured from the last frame written:
    // with 2 s between frames and one written at 4.00, the next is the first render at 6.00 or
    // later.
    const bool due = display.Renders() == 1 || timeSec - state.lastFrameSec >= display.Setup().framesEverySec;
    const bool writeFrame = !m_framesFolder.empty() && due;
    // The pointer saves a search by name for each render. It points into the result being filled,
    // which is why Run sets it back to null before starting a new one.
    if (state.summary == nullptr) state.summary = &result->displaySummaries[display.Setup().name];
    DisplaySummary& summary = *state.summary;
    ++summary.renders;
    // Counts the renders with a selection, not separate alerts. The count rises only when Selected
    // is above 0, and the first such render finds it at 0.
    const bool firstAlert = selected > 0 && summary.alerts++ == 0;
    // The limit is shared by all displays of the result and bounds its memory on a long run.
    const bool kept = result->displayRecords.size() < m_displayRecordLimit;
    // Most renders are only counted: the record, with its texts, is made for
    // a frame written, the first alert and the records kept.
    if (!writeFrame && !firstAlert && !kept) continue;
    DisplayRecord record;
    record.display = display.Setup().name;
    record.timeSec = timeSec;
    record.selected = selected;
    record.selectedId = display.TextProperty(state.selectedId);
    record.tooltip = display.TextProperty(state.toolTip);
    record.selectedDistNm = selectedDistNm;
    record.rangeNm = display.Property(state.range);
    if (writeFrame) {
      state.lastFrameSec = record.timeSec;
      std::string name = FrameFileName(record.display, record.timeSec, m_scenario.durationSec);
      // While paused the simulated time stands still: the renders of one time
      // are told apart after it, in order ("tcas-0004.00s_01.png" sorts
      // after "tcas-0004.00s.png" and before the next time's frame).
      if (state.lastFrameName == name) {
        char suffix[24];
        std::snprintf(suffix, sizeof(suffix), "_%02d.png", ++state.repeats);
        name = name.substr(0, name.size() - 4) + suffix;
      } else {
        // The plain name is remembered, never the suffixed one, so a third render of the same time
        // still matches it and becomes "_02". Times that differ by less than the two decimals show
        // are told apart the same way.
        state.lastFrameName = name;
        state.repeats = 0;
      }
      const std::string path = m_framesFolder + "/" + name;
      // The path is set only when the file was written, so a failed write leaves the record out of
      // the summary's frames.
      if (display.WritePng(path)) record.png = path;
    }
    // Copied after the PNG step, so that the first alert carries the path of its picture when
    // there is one.
    if (firstAlert) summary.firstAlert = record;
    if (!record.png.empty()) {
      summary.lastPng = record.png;
      summary.frames.push_back(record);
    }
    if (kept) result->displayRecords.push_back(record);
  }
}

// Does one action at once. Failures go into the result and the run carries on. The result may be
// null only for kinds that do not report, as in Prepare.
void ScenarioRun::Apply(Simulation& simulation, const ScenarioAction& action, ScenarioResult* result) {
  switch (action.kind) {
    case ScenarioAction::Kind::Set:
      // The units were checked when the scenario was read.
      simulation.Host().NamedVars().SetByName(action.name, action.value, UnitsId(action.units.c_str()));
      return;
    case ScenarioAction::Kind::Save:
      if (SaveFlight(simulation.Host(), m_flights, action.name, m_scenario.templatePath,
                     action.ownSaveMode ? action.saveMode : m_scenario.saveMode, &m_model.state)) {
        result->savedFlights.push_back(m_flights + "/" + action.name + ".flt");
      } else {
        result->failures.push_back("cannot save flight '" + action.name + "'");
      }
      return;
    case ScenarioAction::Kind::Pause:
      simulation.SetPaused(true);
      return;
    case ScenarioAction::Kind::Resume:
      simulation.SetPaused(false);
      return;
    case ScenarioAction::Kind::SoundSwitch:
      simulation.Host().SetSoundOn(action.value != 0.0);
      return;
    case ScenarioAction::Kind::Token:
      simulation.Host().SetToken(action.tokenId, action.value);
      return;
    case ScenarioAction::Kind::View:
      simulation.Host().SetViewState(action.value);
      return;
    case ScenarioAction::Kind::AircraftVar:
      // For this kind tokenId holds the variable's id. The value is converted first because the
      // host call takes no units.
      simulation.Host().SetAircraftVar(action.tokenId, ToBaseUnits(action.value, UnitsId(action.units.c_str())));
      return;
    case ScenarioAction::Kind::Key:
      simulation.Host().SendUserKeyEvent(action.eventId, action.keyValue);
      return;
    case ScenarioAction::Kind::SimRate:
      simulation.SetSimRate(action.value);
      return;
    case ScenarioAction::Kind::Window:
      simulation.WindowServices(action.value != 0.0, action.postInstall);
      return;
    case ScenarioAction::Kind::Display: {
      TrafficDisplay* display = Display(action.name);
      // A display that does not exist is reported in the same way as a property it refuses.
      if (display == nullptr || !display->SetProperty(action.property, action.value)) {
        result->failures.push_back("display " + action.name + " refuses property " + action.property);
      }
      return;
    }
  }
}

// Adds one row to the trace. The values must be pushed in exactly the order in which Run names the
// columns; a value added in one place needs its name at the same position in the other.
void ScenarioRun::Sample(Simulation& simulation, ScenarioResult* result) {
  PanelHost& host = simulation.Host();
  std::vector<double>& row = m_row;
  row.clear();
  for (double value : {simulation.ElapsedSec(), m_eastKm, m_northKm, m_model.state.trueHeadingDeg,
                       m_model.state.bankDeg, m_model.HeadingBugDeg(), static_cast<double>(host.KeyEventsSent()),
                       static_cast<double>(host.KeyEventCount(host::KEY_HEADING_BUG_SET))}) {
    row.push_back(value);
  }
  // Fills the id and unit caches on the first sample. The ids start at -1, meaning not found yet.
  if (m_tracedIds.size() != m_scenario.traced.size()) {
    m_tracedIds.assign(m_scenario.traced.size(), -1);
    m_tracedUnits.clear();
    for (const TracedVariable& v : m_scenario.traced) m_tracedUnits.push_back(UnitsId(v.units.c_str()));
  }
  for (size_t i = 0; i < m_tracedIds.size(); ++i) {
    // A variable not registered yet reads 0, and is looked for again next time.
    if (m_tracedIds[i] < 0) m_tracedIds[i] = host.NamedVars().Check(m_scenario.traced[i].name);
    row.push_back(host.NamedVars().Get(m_tracedIds[i], m_tracedUnits[i]));
  }
  const FlightState& a = m_model.state;
  for (double value : {a.altitudeM, a.pitchDeg, m_model.VerticalSpeedMps(), m_model.Aileron(), m_model.Elevator(),
                       simulation.HostSec()}) {
    row.push_back(value);
  }
  for (size_t i = 0; i < m_displays.size(); ++i) {
    row.push_back(m_displays[i]->Property(m_displayStates[i].selected));
    row.push_back(m_displays[i]->Property(m_displayStates[i].selectedDist));
  }
  size_t text = 0;
  for (const TracedProperty& p : m_tracedProperties) {
    const TrafficDisplay* display = p.display >= 0 ? m_displays[static_cast<size_t>(p.display)].get() : nullptr;
    if (p.text) {
      if (display != nullptr) {
        display->ReadTextProperty(p.id, &m_texts[text]);
      } else {
        m_texts[text].clear();
      }
      ++text;
      // A text property takes up a number cell too, to keep the later columns in line; its text
      // travels in m_texts, whose index counts text properties only.
      row.push_back(0.0);
    } else {
      // A property of a display that does not exist is recorded as not-a-number, so it cannot be
      // mistaken for a real 0.
      row.push_back(display != nullptr ? display->Property(p.id) : std::numeric_limits<double>::quiet_NaN());
    }
  }
  PanelHost& panel = simulation.Host();
  static const int32_t kSwitchUnits = UnitsId("number");
  for (size_t i = 0; i < m_switches.size(); ++i) {
    const ThrownSwitch& s = m_switches[i];
    double value = 0.0;
    if (s.kind == ThrownSwitch::Kind::kSound) {
      value = panel.SoundOn() ? 1.0 : 0.0;
    } else if (s.kind == ThrownSwitch::Kind::kToken) {
      value = panel.Token(s.tokenId);
    } else {
      // A switch variable may be registered only during the run, so a failed lookup is tried again
      // at the next sample.
      if (m_switchIds[i] < 0) m_switchIds[i] = panel.NamedVars().Check(s.name);
      value = panel.NamedVars().Get(m_switchIds[i], kSwitchUnits);
    }
    row.push_back(value);
  }
  result->trace.Record(row, m_texts);
}

// Plays the whole timeline, in steps of frameSec, which must be above zero because the duration is
// divided by it. It expects the modules to be loaded already, and leaves them loaded for Finish.
ScenarioResult ScenarioRun::Run(Simulation& simulation, double frameSec) {
  ScenarioResult result;
  std::vector<std::string> columns = {"time_s",   "east_km",      "north_km",   "true_heading_deg",
                                      "bank_deg", "heading_bug_deg", "key_events", "heading_bug_events"};
  for (const TracedVariable& v : m_scenario.traced) columns.push_back(v.name + " (" + v.units + ")");
  for (const char* name : {"altitude_m", "pitch_deg", "vertical_speed_mps", "aileron", "elevator", "host_time_s"}) {
    columns.push_back(name);
  }
  // The displays must exist before the columns are named, since each adds two columns and decides
  // whether a traced property is text.
  OpenDisplays(simulation);
  for (DisplayState& state : m_displayStates) state.summary = nullptr;
  result.failures = m_displayFailures;
  for (const auto& display : m_displays) {
    columns.push_back(display->Setup().name + " Selected");
    columns.push_back(display->Setup().name + " SelectedDist (nm)");
  }
  std::vector<size_t> textColumns;
  m_tracedProperties.clear();
  for (const TracedDisplayProperty& t : m_scenario.tracedProperties) {
    TracedProperty p;
    for (size_t i = 0; i < m_displays.size(); ++i) {
      if (m_displays[i]->Setup().name == t.display) p.display = static_cast<int>(i);
    }
    if (p.display >= 0) {
      p.id = m_displays[static_cast<size_t>(p.display)]->PropertyId(t.property);
      p.text = m_displays[static_cast<size_t>(p.display)]->IsTextProperty(p.id);
    }
    // Taken before the push, the size is this column's own index: with one traced variable and one
    // display, 8 + 1 + 6 + 2 makes the first property column 17, counted from 0.
    if (p.text) textColumns.push_back(columns.size());
    columns.push_back(t.display + " " + t.property);
    m_tracedProperties.push_back(p);
  }
  m_switches = ThrownSwitches(m_scenario);
  m_switchIds.assign(m_switches.size(), -1);
  for (const ThrownSwitch& s : m_switches) columns.push_back(SwitchColumn(s.name));
  m_texts.assign(textColumns.size(), std::string());
  // Room is set aside once, so that texts of ordinary length reuse it from row to row.
  for (std::string& t : m_texts) t.reserve(256);
  if (!m_traceFile.empty() && !result.trace.StreamTo(m_traceFile)) {
    result.failures.push_back("cannot write the trace " + m_traceFile);
  }
  result.trace.Columns(columns, textColumns);

  // Rounded because the quotient can fall just short: 0.3 / 0.1 gives slightly less than 3 in
  // floating point, and cutting it off would lose a frame.
  const auto frames = static_cast<uint64_t>(std::llround(m_scenario.durationSec / frameSec));
  size_t next = 0;
  double nextSampleSec = 0.0;
  // Actions are timed on the run's own clock, which keeps going while the
  // simulation is paused (as the user's does).
  for (uint64_t f = 0; f < frames; ++f) {
    // Multiplied afresh for each frame instead of summed, so rounding errors do not build up over
    // a long run.
    const double wallSec = static_cast<double>(f) * frameSec;
    // One index is enough because the actions are in time order. An action is done before the
    // first frame starting at or after its time: with frames of 0.1 s, one at 0.25 comes before
    // the frame at 0.3.
    while (next < m_scenario.actions.size() && m_scenario.actions[next].atSec <= wallSec) {
      const ScenarioAction& action = m_scenario.actions[next++];
      if (!(m_startApplied && StartingState(action))) Apply(simulation, action, &result);
    }
    simulation.Step(frameSec);
    DrawDisplays(simulation, &result);
    if (wallSec >= nextSampleSec) {
      // Sampled after the step, so a row shows the state its frame left behind, with the actions
      // done before it already in effect.
      Sample(simulation, &result);
      // Advances by a fixed amount, not from the current time, so frames that do not divide the
      // spacing evenly cause no drift.
      nextSampleSec += kSampleSec;
    }
  }
  // A statement timed at the very end is done before the run ends.
  const double endSec = static_cast<double>(frames) * frameSec;
  bool savedAtEnd = false;
  while (next < m_scenario.actions.size() && m_scenario.actions[next].atSec <= endSec + 1e-9) {
    const ScenarioAction& action = m_scenario.actions[next++];
    savedAtEnd = savedAtEnd || action.kind == ScenarioAction::Kind::Save;
    if (!(m_startApplied && StartingState(action))) Apply(simulation, action, &result);
  }
  // The watcher sees a save at the start of the next frame and the module
  // stores into it in that frame's update; the frames after it see the
  // module's own write go by.
  uint64_t extra = 0;
  // These frames run only after a save made at the end. They are drawn and counted in the result,
  // but add no trace rows.
  for (; savedAtEnd && extra < static_cast<uint64_t>(kFramesAfterSave); ++extra) {
    simulation.Step(frameSec);
    DrawDisplays(simulation, &result);
  }
  result.frames = frames + extra;
  result.simulatedSec = simulation.ElapsedSec();
  return result;
}

void ScenarioRun::Finish(Simulation& simulation, ScenarioResult* result) {
  const std::string current = ToLocalPath(simulation.Host().CurrentFlight());
  // Puts the exit flight in the current flight's folder. When the path has no separator, the
  // search result plus 1 wraps to 0 and the folder part is empty. This path is only for the
  // report; SaveExitFlight is not given it.
  const std::string exitFlight = current.substr(0, current.find_last_of("/\\") + 1) + kExitFlightFileName;
  auto writeExitFlight = [&] {
    if (SaveExitFlight(simulation.Host(), m_scenario.templatePath, m_scenario.saveMode, &m_model.state)) {
      result->exitFlight = exitFlight;
    } else {
      result->failures.push_back("cannot write the exit flight '" + exitFlight + "'");
    }
  };
  // Written while the modules are still loaded, so they can react to it. With kAfterUnload the
  // same save comes when they are gone, and with kNone it is left out.
  if (m_scenario.exitFlight == ExitFlight::kBeforeUnload) writeExitFlight();
  m_displays.clear();  // the host releases its drawables before the modules go
  // Cleared along with the displays to keep the two lists in step. m_displaysOpen stays set, so
  // OpenDisplays will not make them again on this object.
  m_displayStates.clear();
  simulation.UnloadAll();
  if (m_scenario.exitFlight == ExitFlight::kAfterUnload) writeExitFlight();
}

// Ends a run without an exit flight or a report. The order is the same as in Finish: displays
// first, then the modules.
void ScenarioRun::Abandon(Simulation& simulation) {
  m_displays.clear();
  m_displayStates.clear();
  simulation.UnloadAll();
}

}  // namespace simhost
