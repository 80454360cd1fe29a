// libFuzzer target for the scenario language: any bytes are a scenario. It
// must parse without reading past the text; a text refused names its line
// and leaves the scenario as it was, a text taken gives a timeline in time
// order with every time, flight name and display size within its rules.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "simhost/Scenario.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  simhost::Scenario scenario;
  scenario.durationSec = -7.0;  // a mark: untouched by a refused text
  std::string error;
  if (!simhost::ParseScenario(text, "/base", &scenario, &error)) {
    Require(error.compare(0, 5, "line ") == 0);
    Require(scenario.durationSec == -7.0 && scenario.actions.empty());
    return 0;
  }
  Require(scenario.durationSec >= 0.0 && std::isfinite(scenario.durationSec));
  Require(scenario.flight.empty() || PlainName(scenario.flight));
  double previous = 0.0;
  for (const simhost::ScenarioAction& action : scenario.actions) {
    Require(action.atSec >= previous && std::isfinite(action.atSec));
    previous = action.atSec;
    if (action.kind == simhost::ScenarioAction::Kind::Save) Require(PlainName(action.name));
    if (action.kind == simhost::ScenarioAction::Kind::Token) Require(action.tokenId >= 1);
  }
  for (const simhost::DisplaySetup& display : scenario.displays) {
    Require(PlainName(display.name));
    Require(display.widthPx >= 1 && display.widthPx <= 4096 && display.heightPx >= 1 && display.heightPx <= 4096);
  }
  return 0;
}
