#include "simhost/Scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/HostNames.h"

namespace simhost {

namespace {

// Splits a line into words; "quoted text" is one word. False on an unclosed quote.
bool Words(const std::string& line, std::vector<std::string>* words) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      words->push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      words->push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

bool Number(const std::string& word, double* out) {
  char* end = nullptr;
  *out = std::strtod(word.c_str(), &end);
  return !word.empty() && end == word.c_str() + word.size() && std::isfinite(*out);
}

// Units are the rest of the words, joined ("feet per second").
std::string Units(const std::vector<std::string>& words, size_t from) {
  std::string units;
  for (size_t i = from; i < words.size(); ++i) units += (units.empty() ? "" : " ") + words[i];
  return units.empty() ? "number" : units;
}

// Flights are named, not placed: a name must stay inside the flights folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool SaveModeNamed(const std::string& word, SaveMode* mode) {
  if (word == "in-place") {
    *mode = SaveMode::kInPlace;
  } else if (word == "replace") {
    *mode = SaveMode::kReplace;
  } else if (word == "in-place-stale") {
    *mode = SaveMode::kInPlaceStale;
  } else {
    return false;
  }
  return true;
}

bool ExitFlightNamed(const std::string& word, ExitFlight* when) {
  if (word == "before-unload") {
    *when = ExitFlight::kBeforeUnload;
  } else if (word == "after-unload") {
    *when = ExitFlight::kAfterUnload;
  } else if (word == "none") {
    *when = ExitFlight::kNone;
  } else {
    return false;
  }
  return true;
}

// The line without its comment and surrounding blanks ('#' inside quotes stays).
std::string StatementText(const std::string& line) {
  bool quoted = false;
  size_t end = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      end = i;
      break;
    }
  }
  const size_t first = line.find_first_not_of(" \t\r");
  const size_t last = line.find_last_not_of(" \t\r", end == 0 ? 0 : end - 1);
  if (first == std::string::npos || last == std::string::npos || first >= end) return "";
  return line.substr(first, last - first + 1);
}

}  // namespace

bool ParseScenario(const std::string& text, const std::string& baseFolder, Scenario* scenario, std::string* error) {
  Scenario parsed;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  std::vector<std::string> w;
  while (std::getline(lines, line)) {
    ++number;
    if (!Words(line, &w)) return fail("unclosed quote");
    if (w.empty()) continue;
    const std::string& verb = w[0];
    double a = 0, b = 0, c = 0, d = 0;
    if (verb == "aircraft") {
      if (w.size() != 5 || !Number(w[1], &a) || !Number(w[2], &b) || !Number(w[3], &c) || !Number(w[4], &d)) {
        return fail("aircraft LAT LON HEADING TAS");
      }
      parsed.aircraft.latitudeDeg = a;
      parsed.aircraft.longitudeDeg = b;
      parsed.aircraft.trueHeadingDeg = c;
      parsed.aircraft.trueAirspeedMps = d;
      parsed.flightModel = true;
    } else if (verb == "wind") {
      if (w.size() != 3 || !Number(w[1], &a) || !Number(w[2], &b)) return fail("wind FROM SPEED");
      parsed.aircraft.windFromDeg = a;
      parsed.aircraft.windSpeedMps = b;
    } else if (verb == "magvar") {
      if (w.size() != 2 || !Number(w[1], &a)) return fail("magvar DEG");
      parsed.aircraft.magneticVariationDeg = a;
    } else if (verb == "altitude") {
      if (w.size() != 2 || !Number(w[1], &a) || a < 0) return fail("altitude METRES");
      parsed.aircraft.altitudeM = a;
    } else if (verb == "attitude") {
      if (w.size() != 3 || !Number(w[1], &a) || !Number(w[2], &b)) return fail("attitude PITCH_DEG BANK_DEG");
      parsed.aircraft.pitchDeg = a;
      parsed.aircraft.bankDeg = b;
      parsed.aircraft.pathAngleDeg = -a;  // flying steadily along the nose
    } else if (verb == "display-units") {
      if (w.size() != 2 || (w[1] != "0" && w[1] != "1" && w[1] != "2")) return fail("display-units 0 | 1 | 2");
      parsed.aircraft.displayUnits = w[1][0] - '0';
    } else if (verb == "flight" && w.size() == 2) {
      if (!PlainName(w[1])) return fail("a flight name is a file name, without folders");
      parsed.flight = w[1];
    } else if (verb == "template" && w.size() == 2) {
      parsed.templatePath = (!w[1].empty() && w[1][0] == '/') ? w[1] : baseFolder + "/" + w[1];
    } else if (verb == "save-mode" && w.size() == 2 && SaveModeNamed(w[1], &parsed.saveMode)) {
    } else if (verb == "save-mode") {
      return fail("save-mode in-place | replace | in-place-stale");
    } else if (verb == "exit-flight" && w.size() == 2 && ExitFlightNamed(w[1], &parsed.exitFlight)) {
      parsed.exitFlightGiven = true;
    } else if (verb == "exit-flight") {
      return fail("exit-flight before-unload | after-unload | none");
    } else if (verb == "duration") {
      if (w.size() != 2 || !Number(w[1], &a) || a < 0) return fail("duration SECONDS");
      parsed.durationSec = a;
      parsed.durationGiven = true;
    } else if (verb == "trace" && w.size() >= 2 && w[1] == "display") {
      if (w.size() != 4) return fail("trace display NAME PROPERTY");
      parsed.tracedProperties.push_back(TracedDisplayProperty{w[2], w[3], number});
    } else if (verb == "trace" && w.size() >= 2) {
      parsed.traced.push_back(TracedVariable{w[1], Units(w, 2)});
    } else if (verb == "traffic-user-place") {
      if (w.size() != 2 || (w[1] != "first" && w[1] != "last" && (!Number(w[1], &a) || a < 0 || a > 1e6 ||
                                                                  a != std::floor(a)))) {
        return fail("traffic-user-place first | last | N");
      }
      parsed.trafficUserPlace = w[1] == "first" ? 0 : w[1] == "last" ? -1 : static_cast<int32_t>(a);
    } else if (verb == "registration-kept") {
      if (w.size() != 2 || (w[1] != "first" && w[1] != "last")) return fail("registration-kept first | last");
      parsed.registrationKeepsLast = w[1] == "last";
    } else if (verb == "traffic-user") {
      if ((w.size() != 2 && w.size() != 4) || !Number(w[1], &a) ||
          (w.size() == 4 && (!Number(w[2], &b) || !Number(w[3], &c)))) {
        return fail("traffic-user ALT_FT [TRACK_DEG SPEED_KT]");
      }
      parsed.traffic = true;
      parsed.trafficUser.altFt = a;
      if (w.size() == 4) {
        parsed.trafficUser.headingDeg = b;
        parsed.trafficUser.speedKt = c;
      }
    } else if (verb == "traffic") {
      double v[10] = {};
      bool ok = w.size() >= 8 && w.size() <= 11;
      for (size_t i = 1; ok && i < w.size(); ++i) ok = i == 2 || Number(w[i], &v[i - 1]);
      // An id is a 32-bit number: one beyond it has no vehicle to name.
      if (!ok || v[0] < 2 || v[0] > 4294967295.0 || v[0] != std::floor(v[0])) {
        return fail("traffic ID(2..) ATC_ID NORTH_NM EAST_NM ALT_FT TRACK_DEG SPEED_KT [VS_FPM [TURN_DEG_S [GROUND_FT]]]");
      }
      TrafficVehicle vehicle;
      vehicle.id = static_cast<uint32_t>(v[0]);
      vehicle.atcId = w[2];
      vehicle.latDeg = v[2] / 60.0;  // nm north, converted when placed
      vehicle.lonDeg = v[3] / 60.0;
      vehicle.altFt = v[4];
      vehicle.headingDeg = v[5];
      vehicle.speedKt = v[6];
      vehicle.vsFpm = v[7];
      vehicle.turnDegPerSec = v[8];
      vehicle.groundElevFt = v[9];
      parsed.traffic = true;
      parsed.vehicles.push_back(vehicle);
    } else if (verb == "display") {
      DisplaySetup setup;
      if (w.size() < 6 || w.size() > 8 || !Number(w[4], &a) || !Number(w[5], &b) || a < 1 || b < 1 || a > 4096 ||
          b > 4096 || (w.size() >= 7 && (!Number(w[6], &c) || !(c > 0))) ||
          (w.size() == 8 && (!Number(w[7], &d) || d < 0))) {
        return fail("display NAME CALLBACK ELEMENT WIDTH HEIGHT [SCALE [EVERY_S]]");
      }
      if (w.size() == 8) setup.framesEverySec = d;
      if (!PlainName(w[1])) return fail("a display name is a file name, without folders");
      setup.name = w[1];
      setup.callback = w[2];
      setup.element = w[3];
      setup.widthPx = static_cast<int32_t>(a);
      setup.heightPx = static_cast<int32_t>(b);
      if (w.size() >= 7) setup.scale = c;
      parsed.displays.push_back(setup);
    } else if (verb == "display-param") {
      DisplaySetup* setup = nullptr;
      for (DisplaySetup& each : parsed.displays) {
        if (w.size() == 4 && each.name == w[1]) setup = &each;
      }
      if (setup == nullptr) return fail("display-param NAME PARAMETER VALUE, after its display");
      setup->parameters.emplace_back(w[2], w[3]);
    } else if (verb == "at") {
      if (w.size() < 3 || !Number(w[1], &a) || a < 0) return fail("at SECONDS ...");
      ScenarioAction action;
      action.atSec = a;
      action.line = number;
      action.text = StatementText(line);
      if (w[2] == "set" && w.size() >= 5 && Number(w[4], &b)) {
        action.kind = ScenarioAction::Kind::Set;
        action.name = w[3];
        action.value = b;
        action.units = Units(w, 5);
      } else if (w[2] == "save" && (w.size() == 4 || w.size() == 5)) {
        if (!PlainName(w[3])) return fail("a flight name is a file name, without folders");
        action.kind = ScenarioAction::Kind::Save;
        action.name = w[3];
        action.ownSaveMode = w.size() == 5;
        if (action.ownSaveMode && !SaveModeNamed(w[4], &action.saveMode)) {
          return fail("at SECONDS save NAME [in-place | replace | in-place-stale]");
        }
      } else if (w[2] == "pause" && w.size() == 3) {
        action.kind = ScenarioAction::Kind::Pause;
      } else if (w[2] == "resume" && w.size() == 3) {
        action.kind = ScenarioAction::Kind::Resume;
      } else if (w[2] == "sound") {
        if (w.size() != 4 || (w[3] != "on" && w[3] != "off")) return fail("at SECONDS sound on | off");
        action.kind = ScenarioAction::Kind::SoundSwitch;
        action.value = w[3] == "on" ? 1.0 : 0.0;
      } else if (w[2] == "token") {
        if (w.size() != 5 || !Number(w[4], &b)) return fail("at SECONDS token NAME VALUE");
        const auto name = std::find_if(std::begin(host::kTokenNames), std::end(host::kTokenNames),
                                       [&](const char* n) { return w[3] == n; });
        if (name == std::end(host::kTokenNames)) return fail("no token named '" + w[3] + "'");
        action.kind = ScenarioAction::Kind::Token;
        action.name = w[3];
        action.tokenId = static_cast<int32_t>(name - std::begin(host::kTokenNames)) + 1;
        action.value = b;
      } else if (w[2] == "view") {
        if (w.size() != 4 || !Number(w[3], &b)) return fail("at SECONDS view NUMBER");
        action.kind = ScenarioAction::Kind::View;
        action.value = b;
      } else if (w[2] == "display" && w.size() == 6 && Number(w[5], &b)) {
        action.kind = ScenarioAction::Kind::Display;
        action.name = w[3];
        action.property = w[4];
        action.value = b;
      } else if (w[2] == "display") {
        return fail("at SECONDS display NAME PROPERTY VALUE");
      } else {
        return fail("at SECONDS set NAME VALUE [UNITS] | save NAME | pause | resume");
      }
      parsed.actions.push_back(action);
    } else {
      return fail("unknown statement '" + verb + "'");
    }
  }
  // A run that starts from no flight has no flight to leave: no exit save.
  if (parsed.flight.empty() && !parsed.exitFlightGiven) parsed.exitFlight = ExitFlight::kNone;
  std::stable_sort(parsed.actions.begin(), parsed.actions.end(),
                   [](const ScenarioAction& x, const ScenarioAction& y) { return x.atSec < y.atSec; });
  *scenario = parsed;
  return true;
}

}  // namespace simhost
