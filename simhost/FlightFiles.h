// Saving a flight the way the simulator does: the whole file written anew
// (from a template flight, or a minimal one), after which it is the current
// flight. Which way the simulator writes the file is not known, so the host
// can do either:
//   kInPlace        the existing file truncated and written again: a folder
//                   watch sees only a change of its last-write time;
//   kReplace        a new file written beside it and renamed over it: a
//                   watch sees file names change;
//   kInPlaceStale   as kInPlace, but the module's section of the old file is
//                   carried over unchanged (stale values), as a simulator
//                   that keeps sections it does not know would do.
// Apart from kInPlaceStale the module's own section is not kept: the module
// adds it again when its folder watch sees the save.
//
// A save given the flight model's state writes it into the simulator's own
// section [SimVars.0], over the template's values: Latitude and Longitude
// ("N55\xB0 58' 22.00\""), Altitude (feet, "+009842.52"), Pitch and Bank
// (degrees, host signs), Heading (true), ZVelBodyAxis (true airspeed, ft/s),
// YVelBodyAxis (vertical speed, ft/s), PVelBodyAxis and BVelBodyAxis (pitch
// and roll rates, degrees per second). Starting from such a flight restores it.
#pragma once

#include <string>

namespace simhost {

class PanelHost;
struct FlightState;

enum class SaveMode { kInPlace, kReplace, kInPlaceStale };

// The name of the section the modules keep in a flight.
extern const char kModuleSectionName[];

// The exit save the simulator writes when a flight ends ("previous flight"),
// in the current flight's folder; its file name as the modules know it.
extern const char kExitFlightFileName[];

// Writes `<folder>/<name>.flt` and makes it the current flight. False when
// the file cannot be written.
bool SaveFlight(PanelHost& host, const std::string& folder, const std::string& name,
                const std::string& templatePath, SaveMode mode = SaveMode::kInPlace,
                const FlightState* aircraft = nullptr);

// Writes `<folder>/<name>.flt` as a flight the user could start: the
// template's content (a minimal flight without one) with `aircraft`'s state.
// Nothing changes the current flight. False when it cannot be written.
bool WriteStartFlight(const std::string& folder, const std::string& name, const std::string& templatePath,
                      const FlightState* aircraft);

// The flight the host starts when a scenario names none, in the flights
// folder, as the simulator starts with its default flight.
extern const char kDefaultFlightName[];

// Makes `<folder>/<name>` the current flight (as when the user starts it).
void SelectFlight(PanelHost& host, const std::string& folder, const std::string& name);

// Writes the exit save into the current flight's folder, as the simulator does
// when the user leaves a flight. False when there is no current flight or the
// file cannot be written.
bool SaveExitFlight(PanelHost& host, const std::string& templatePath, SaveMode mode = SaveMode::kInPlace,
                    const FlightState* aircraft = nullptr);

// The aircraft state in the flight file at `path` ([SimVars.0], as above)
// into `aircraft`; fields the file does not give keep their values. False,
// with `aircraft` untouched, when the file or its Latitude, Longitude or
// Altitude is missing or unreadable.
bool ReadFlightAircraft(const std::string& path, FlightState* aircraft);

}  // namespace simhost
