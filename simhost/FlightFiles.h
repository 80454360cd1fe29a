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
#pragma once

#include <string>

namespace simhost {

class PanelHost;

enum class SaveMode { kInPlace, kReplace, kInPlaceStale };

// The name of the section the modules keep in a flight.
extern const char kModuleSectionName[];

// The exit save the simulator writes when a flight ends ("previous flight"),
// in the current flight's folder; its file name as the modules know it.
extern const char kExitFlightFileName[];

// Writes `<folder>/<name>.flt` and makes it the current flight. False when
// the file cannot be written.
bool SaveFlight(PanelHost& host, const std::string& folder, const std::string& name,
                const std::string& templatePath, SaveMode mode = SaveMode::kInPlace);

// Makes `<folder>/<name>` the current flight (as when the user starts it).
void SelectFlight(PanelHost& host, const std::string& folder, const std::string& name);

// Writes the exit save into the current flight's folder, as the simulator does
// when the user leaves a flight. False when there is no current flight or the
// file cannot be written.
bool SaveExitFlight(PanelHost& host, const std::string& templatePath, SaveMode mode = SaveMode::kInPlace);

}  // namespace simhost
