#include "simhost/ScenarioCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "simhost/NamedVariables.h"
#include "simhost/ScenarioRun.h"
#include "simhost/TextCase.h"
#include "simhost/TrafficDisplay.h"

namespace simhost {

namespace {

// Edits (insert, delete, replace) from a to b.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "\"" : ", \"") + n + "\"";
  return text;
}

std::string Seconds(double sec) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g s", sec);
  return text;
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      size_t count) {
  const std::string wanted = LowerAscii(name);
  // A few edits, more for long names: "bat sw 1" finds "bat sw1", not every switch.
  const size_t limit = std::max<size_t>(2, wanted.size() / 3);
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& candidate : candidates) {
    const size_t d = EditDistance(wanted, LowerAscii(candidate));
    if (d <= limit) near.emplace_back(d, candidate);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < near.size() && i < count; ++i) names.push_back(near[i].second);
  return names;
}

std::vector<std::string> CheckTimeline(const Scenario& scenario, double commandLineSec) {
  std::vector<std::string> errors;
  const double ownSec = scenario.durationGiven || commandLineSec < 0 ? scenario.durationSec : commandLineSec;
  for (const ScenarioAction& a : scenario.actions) {
    if (a.atSec <= ownSec) continue;
    errors.push_back("line " + std::to_string(a.line) + ": '" + a.text + "' comes after the scenario's duration (" +
                     Seconds(ownSec) + ") and would never be done");
  }
  return errors;
}

size_t StatementsAfter(const Scenario& scenario, double runSec) {
  return static_cast<size_t>(std::count_if(scenario.actions.begin(), scenario.actions.end(),
                                           [runSec](const ScenarioAction& a) { return a.atSec > runSec; }));
}

std::vector<std::string> CheckAgainstModules(const Scenario& scenario, const NamedVariables& variables,
                                             ScenarioRun& run) {
  std::vector<std::string> errors;
  std::vector<std::string> registered;
  for (const NamedVariables::Entry& e : variables.Entries()) {
    if (e.live) registered.push_back(e.name);
  }
  std::set<std::string> named;  // each unknown name once
  auto checkVariable = [&](const std::string& name, const std::string& where) {
    if (variables.Check(name) >= 0 || !named.insert(name).second) return;
    const std::vector<std::string> near = NearestNames(name, registered);
    errors.push_back(where + ": no module registered a named variable \"" + name + "\"" +
                     (near.empty() ? " (and none is spelt like it)" : "; nearest registered: " + Joined(near)));
  };
  for (const TracedVariable& v : scenario.traced) checkVariable(v.name, "trace");
  for (const ScenarioAction& a : scenario.actions) {
    if (a.kind == ScenarioAction::Kind::Set) checkVariable(a.name, "line " + std::to_string(a.line));
  }

  for (const DisplaySetup& setup : scenario.displays) {
    TrafficDisplay* display = run.Display(setup.name);
    if (display == nullptr || !display->Ok()) continue;  // the run names why it has no drawable
    std::vector<std::string> declared;
    for (const auto& d : display->Parameters().Declarations()) declared.push_back(d.name);
    for (const auto& p : setup.parameters) {
      const bool known = std::any_of(declared.begin(), declared.end(),
                                     [&](const std::string& d) { return LowerAscii(d) == LowerAscii(p.first); });
      if (known) continue;
      const std::vector<std::string> near = NearestNames(p.first, declared);
      errors.push_back("display-param " + setup.name + " " + p.first + ": the display declared no such parameter" +
                       (near.empty() ? "" : "; nearest declared: " + Joined(near)));
    }
  }
  for (const TracedDisplayProperty& t : scenario.tracedProperties) {
    const std::string where = "line " + std::to_string(t.line) + ": trace display " + t.display + " " + t.property + ": ";
    TrafficDisplay* display = run.Display(t.display);
    if (display == nullptr) {
      errors.push_back(where + "no display named \"" + t.display + "\"");
    } else if (display->Ok() && !display->HasProperty(t.property)) {
      errors.push_back(where + "display " + t.display + " has no property \"" + t.property + "\"");
    }
  }
  for (const ScenarioAction& a : scenario.actions) {
    if (a.kind != ScenarioAction::Kind::Display) continue;
    const std::string where = "line " + std::to_string(a.line) + ": ";
    TrafficDisplay* display = run.Display(a.name);
    if (display == nullptr) {
      errors.push_back(where + "no display named \"" + a.name + "\"");
    } else if (display->Ok() && !display->HasProperty(a.property)) {
      errors.push_back(where + "display " + a.name + " has no property \"" + a.property + "\"");
    }
  }
  return errors;
}

}  // namespace simhost
