// Checks of a scenario that find its mistakes before the first frame, so a
// run does not fly for minutes past a statement that can never work:
//   - timed statements after the scenario's own duration (never reached);
//   - named variables it sets or traces that no module registered (a typo
//     would otherwise register a new, unread variable), with the nearest
//     registered names;
//   - displays whose module registered no such callback or element;
//   - display parameters and properties a display did not declare, and
//     properties a panel cannot write (a write of the value a property holds
//     is refused: "Selected", "ToolTip").
// Each finding is one line for the user, without a prefix.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "simhost/NearestNames.h"
#include "simhost/Scenario.h"

namespace simhost {

class PanelHost;
class ScenarioRun;

// The scenario's own duration: its "duration" line, else `commandLineSec`
// (when >= 0), else its default. Statements after it are errors.
std::vector<std::string> CheckTimeline(const Scenario& scenario, double commandLineSec);
// How many timed statements lie after `runSec` (a run cut short).
size_t StatementsAfter(const Scenario& scenario, double runSec);
// After the modules are loaded and the displays created.
std::vector<std::string> CheckAgainstModules(const Scenario& scenario, PanelHost& host, ScenarioRun& run);

}  // namespace simhost
