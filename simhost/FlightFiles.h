// Saving a flight the way the simulator does: the whole file written anew
// (from a template flight, or a minimal one), after which it is the current
// flight. The module's own section is not kept: the module adds it again
// when its folder watch sees the save.
#pragma once

#include <string>

namespace simhost {

class PanelHost;

// Writes `<folder>/<name>.flt` and makes it the current flight. False when
// the file cannot be written.
bool SaveFlight(PanelHost& host, const std::string& folder, const std::string& name,
                const std::string& templatePath);

// Makes `<folder>/<name>` the current flight (as when the user starts it).
void SelectFlight(PanelHost& host, const std::string& folder, const std::string& name);

}  // namespace simhost
