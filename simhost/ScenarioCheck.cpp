/*
 * Turns the mistakes in a parsed scenario into one-line messages for the user. The timeline check
 * needs the scenario alone, whereas the check against the modules asks the live host and the run's
 * displays, so it comes after both exist. Findings are collected, not stopped at the first, and
 * come grouped by kind of check, not by line number. An empty list means nothing was found.
 */
#include "simhost/ScenarioCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "simhost/NamedVariables.h"
#include "simhost/NearestNames.h"
#include "simhost/PanelHost.h"
#include "simhost/ScenarioRun.h"
#include "simhost/TextCase.h"
#include "simhost/TrafficDisplay.h"

namespace simhost {

namespace {

std::string Seconds(double sec) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g s", sec);
  return text;
}

}  // namespace

std::vector<std::string> CheckTimeline(const Scenario& scenario, double commandLineSec) {
  std::vector<std::string> errors;
  // A "duration" line wins over the command line. With no such line and commandLineSec 30, ownSec
  // is 30, so a statement at 40 is reported; with commandLineSec -1 the limit is the scenario's
  // default.
  const double ownSec = scenario.durationGiven || commandLineSec < 0 ? scenario.durationSec : commandLineSec;
  for (const ScenarioAction& a : scenario.actions) {
    // A statement exactly at the duration passes, because ScenarioRun::Run still does it after its
    // last timed frame.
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

std::vector<std::string> CheckAgainstModules(const Scenario& scenario, PanelHost& host, ScenarioRun& run) {
  const NamedVariables& variables = host.NamedVars();
  std::vector<std::string> errors;
  std::vector<std::string> registered;
  for (const NamedVariables::Entry& e : variables.Entries()) {
    if (e.live) registered.push_back(e.name);
  }
  // The set is shared by the traced and the set variables, so a name misspelt in both is reported
  // once, at its trace statement, which is checked first.
  std::set<std::string> named;  // each unknown name once
  auto checkVariable = [&](const std::string& name, const std::string& where) {
    if (variables.Check(name) >= 0 || !named.insert(name).second) return;
    const std::vector<std::string> near = NearestNames(name, registered);
    errors.push_back(where + ": no module registered a named variable \"" + name + "\"" +
                     (near.empty() ? " (and none is spelt like it)" : "; nearest registered: " + QuotedList(near)));
  };
  for (const TracedVariable& v : scenario.traced) {
    checkVariable(v.name, v.line > 0 ? "line " + std::to_string(v.line) : std::string("trace"));
  }
  for (const ScenarioAction& a : scenario.actions) {
    if (a.kind == ScenarioAction::Kind::Set) checkVariable(a.name, "line " + std::to_string(a.line));
  }

  for (size_t i = 0; i < scenario.displays.size(); ++i) {
    const DisplaySetup& setup = scenario.displays[i];
    TrafficDisplay* display = run.Display(setup.name);
    if (display == nullptr) continue;
    // A display that could not be made is reported once here. Its parameters are skipped, and the
    // property checks below pass over it too, so one bad callback does not bring a string of
    // follow-up messages.
    if (!display->Ok()) {
      const std::string line = i < scenario.displayLines.size() ? "line " + std::to_string(scenario.displayLines[i]) + ": " : "";
      const std::vector<std::string> callbacks = host.RegisteredCCallbackNames();
      const std::vector<std::string> near = NearestNames(setup.callback, callbacks);
      // The hint has three forms: the nearest callback names, all registered names when none is
      // near, or a note that there are none at all.
      errors.push_back(line + "display " + setup.name + ": " + display->Error() +
                       (near.empty() ? (callbacks.empty() ? " (no module registered any)" : "; registered: " + QuotedList(callbacks))
                                     : "; nearest registered: " + QuotedList(near)));
      continue;
    }
    std::vector<std::string> declared;
    for (const auto& d : display->Parameters().Declarations()) declared.push_back(d.name);
    for (size_t k = 0; k < setup.parameters.size(); ++k) {
      const auto& p = setup.parameters[k];
      // Parameter names match without regard to ASCII case, so "Range" in the scenario finds a
      // declared "range".
      const bool known = std::any_of(declared.begin(), declared.end(),
                                     [&](const std::string& d) { return LowerAscii(d) == LowerAscii(p.first); });
      if (known) continue;
      const std::vector<std::string> near = NearestNames(p.first, declared);
      // The line lists run parallel to the displays and their parameters. Both indices are checked
      // first, so a setup without recorded lines still gets its message, just without the line
      // number.
      const bool lined = i < scenario.displayParamLines.size() && k < scenario.displayParamLines[i].size();
      errors.push_back((lined ? "line " + std::to_string(scenario.displayParamLines[i][k]) + ": " : std::string()) +
                       "display-param " + setup.name + " " + p.first + ": the display declared no such parameter" +
                       (near.empty() ? "" : "; nearest declared: " + QuotedList(near)));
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
    } else if (display->Ok()) {
      // Writing back what the property holds changes nothing, and the module
      // refuses it for a property a panel may only read.
      const double held = display->Property(a.property);
      // This test stands before the write because a value that is not finite cannot serve as a
      // harmless write-back.
      if (!std::isfinite(held)) {
        errors.push_back(where + "display " + a.name + "'s property \"" + a.property +
                         "\" holds no number (a text property?): a scenario writes numbers only");
      } else if (!display->SetProperty(a.property, held)) {
        errors.push_back(where + "display " + a.name + "'s property \"" + a.property +
                         "\" is read-only: a panel reads it, the module writes it");
      }
    }
  }
  return errors;
}

}  // namespace simhost
