// A scenario for the stand-in host: the aircraft's initial state, the flight
// to start with, and a timeline of panel actions and saves. Text, one
// statement a line; names with spaces in double quotes; '#' starts a comment.
//
//   aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS
//   wind FROM_DEG SPEED_MPS
//   magvar DEG                      (positive east)
//   altitude METRES                 (barometric, above the ground; 0 = on the ground)
//   attitude PITCH_DEG BANK_DEG     (host signs: pitch positive nose down, bank left wing down)
//   display-units 0 | 1 | 2         (DISPLAY_UNITS; with 2 the barometric altitude is in metres)
//   flight NAME                     (the flight current at start, in the flights folder; written
//                                   from the template with the aircraft's state when not there)
//   template PATH                   (flight file the host writes on a save; relative to the scenario)
// Without "flight" the host starts the default flight (kDefaultFlightName),
// written so, as the simulator starts with one.
//   duration SECONDS                (10 when not given; a timed statement after it is an error)
//   trace NAME [UNITS]              (a named variable written to the trace, "number" by default)
//   trace display NAME PROPERTY     (a display's property, as a panel gauge reads it: text or number)
//   at SECONDS set NAME VALUE [UNITS]
//   at SECONDS save NAME [MODE]     (the user saves a flight under NAME; MODE, one of save-mode's,
//                                   for this save only)
//   at SECONDS pause | at SECONDS resume
//   at SECONDS sound on | off       (the simulator's sound switch; on at start)
//   at SECONDS token NAME VALUE     (a host token variable by its host name, e.g. PANEL_LIGHTS;
//                                   the flight model's own tokens are rewritten every frame)
//   at SECONDS view NUMBER          (the answer of the host's view query; 0, the cockpit,
//                                   at start: 1 and 2 are views from outside the cockpit)
//   at SECONDS key NAME [VALUE]     (a key event by its host name, sent as the simulator
//                                   sends one: to the flight model, then the modules' handlers)
//   at SECONDS aircraft-var NAME VALUE [UNITS]
//                                   (an aircraft variable by its host name, e.g. XML_...)
//   at SECONDS sim-rate 1 | 2 | 4 | 8 | 16
//                                   (the simulation rate: each frame covers N times the
//                                   simulated time; timers and the host clock keep real time)
//   at SECONDS window close | open [post-install]
//                                   (the panel window holding the gauges: services 15 or 14,
//                                   followed by 3 when post-install is written)
// Statements at 0 are the starting state: in force before the modules load,
// except saves, key events and window services, which need the modules.
//   save-mode in-place | replace | in-place-stale
//                                   (how the host writes a saved flight; in-place by default)
//   exit-flight before-unload | after-unload | none
//                                   (when the host writes its exit save "previous flight" at the
//                                   end of the run; before-unload by default when a flight is
//                                   given, none without one)
// Traffic and traffic displays (the traffic interface, TrafficHost.h; displays, TrafficDisplay.h):
//   traffic-user ALT_FT [TRACK_DEG SPEED_KT]
//                                   (the user's aircraft for the traffic interface: at the aircraft's
//                                   position, moving with the flight model when there is one)
//   traffic ID ATC_ID NORTH_NM EAST_NM ALT_FT TRACK_DEG SPEED_KT [VS_FPM [TURN_DEG_S [GROUND_FT]]]
//                                   (a vehicle placed from the user's start; on the ground when its
//                                   altitude equals GROUND_FT)
//   display NAME CALLBACK ELEMENT WIDTH HEIGHT [SCALE [EVERY_S]]
//                                   (e.g. display tcas TrafficMap tcas 256 256; its renders are written
//                                   as NAME-SSSS.SSs.png, named by simulated time, at most one every
//                                   EVERY_S seconds when given)
//   display-param NAME PARAMETER VALUE
//   traffic-user-place first | last | N
//                                   (where the user's aircraft stands in the traffic interface's
//                                   listing: first by default, last, or after the first N vehicles)
//   registration-kept first | last  (which of two panel-callback registrations of one name the host
//                                   answers: the first, by default, or the last; the host's
//                                   "ITrafficInfo" comes before trafficscope's)
//   at SECONDS display NAME PROPERTY VALUE   (a panel gauge writes a display property)
#pragma once

#include <string>
#include <vector>

#include "simhost/FlightFiles.h"
#include "simhost/FlightModel.h"
#include "simhost/TrafficDisplay.h"
#include "simhost/TrafficHost.h"

namespace simhost {

struct ScenarioAction {
  enum class Kind { Set, Save, Pause, Resume, SoundSwitch, View, Token, Display, Key, AircraftVar, SimRate, Window };
  double atSec = 0.0;
  Kind kind = Kind::Set;
  std::string name;  // variable or flight
  int32_t tokenId = 0;  // Token: the token id; AircraftVar: the variable id
  uint32_t eventId = 0;  // Key: the event id (0x10000 + number)
  uint32_t keyValue = 0;  // Key: the event's value, as the host passes it (two's complement)
  // Set, View, AircraftVar (in `units`), SimRate; SoundSwitch: 1 on, 0 off; Window: 1 open, 0 close
  double value = 0.0;
  bool postInstall = false;  // Window: service 3 follows
  std::string units = "number";
  std::string property;  // Display: the property written
  int line = 0;          // where the statement stands in the scenario text
  std::string text;      // the statement as written, without its comment
  bool ownSaveMode = false;  // Save: written in saveMode, not the scenario's
  SaveMode saveMode = SaveMode::kInPlace;
};

struct TracedVariable {
  std::string name;
  std::string units;
  int line = 0;  // where its statement stands
};

// A display's property traced as a panel gauge reads it ("trace display NAME PROPERTY").
struct TracedDisplayProperty {
  std::string display;
  std::string property;
  int line = 0;
};

enum class ExitFlight { kBeforeUnload, kAfterUnload, kNone };

struct Scenario {
  FlightState aircraft;
  bool flightModel = false;  // an "aircraft" line was given
  std::string flight;
  std::string templatePath;
  SaveMode saveMode = SaveMode::kInPlace;
  // Without a starting flight there is no exit save unless the scenario asks
  // for one; with one, before-unload.
  ExitFlight exitFlight = ExitFlight::kBeforeUnload;
  bool exitFlightGiven = false;
  double durationSec = 10.0;
  bool durationGiven = false;  // a "duration" line was given
  std::vector<TracedVariable> traced;
  std::vector<TracedDisplayProperty> tracedProperties;
  std::vector<ScenarioAction> actions;  // in time order

  bool traffic = false;  // a traffic statement was given
  TrafficVehicle trafficUser;
  std::vector<TrafficVehicle> vehicles;  // latDeg/lonDeg relative to the user's start
  std::vector<DisplaySetup> displays;
  std::vector<int> displayLines;  // where each display's statement stands, as displays
  std::vector<std::vector<int>> displayParamLines;  // where each display's parameters stand
  int aircraftLine = 0;           // the "aircraft" statement's line, 0 when none
  int flightLine = 0;             // the "flight" statement's line, 0 when none
  int32_t trafficUserPlace = 0;  // TrafficHost::SetUserPlace: 0 first, -1 last
  bool registrationKeepsLast = false;  // PanelHost::RegistrationKept::kLast
};

// Whether a timed statement belongs to the starting state when it stands at
// 0: host state the modules find when they load (not a save, a key event or a
// window service, nor a display property, whose display is made later).
bool StartingState(const ScenarioAction& action);

// The full description with an example of each statement: docs/scenarios.md.
// Parses `text`; false with "line N: why" in `error` on the first bad line.
bool ParseScenario(const std::string& text, const std::string& baseFolder, Scenario* scenario, std::string* error);

}  // namespace simhost
