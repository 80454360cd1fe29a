/*
 * Reads a scenario's text line by line into a Scenario. Each line is split into words, and the
 * first word picks the branch that checks the rest and fills a local copy; an "at" line branches
 * again on its third word and adds a timed action. The first line that does not fit ends the parse
 * with its number, the expected form and, for misspelt names, the nearest known ones. Rules that
 * depend on several statements are checked after the last line, then the actions are sorted by
 * time. The caller's Scenario is assigned only when all of that has passed.
 */
#include "simhost/Scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/FlightModel.h"
#include "simhost/NearestNames.h"
#include "simhost/Units.h"

namespace simhost {

namespace {

// Splits a line into words; "quoted text" is one word. False on an unclosed quote.
bool Words(const std::string& line, std::vector<std::string>* words) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A '#' opens a comment only where a word would begin; inside a word it is an ordinary
    // character, so x#1 is one word.
    if (i >= line.size() || line[i] == '#') break;
    // A quote counts only at the start of a word. An empty pair of quotes gives an empty word,
    // which is why the checks further down test for empty words.
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      // There is no escape for a quote inside quotes, and text that touches the closing quote
      // becomes the next word: "a"b gives a and b.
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

// The whole word must be consumed, so 12ft is refused, and strtod's own "inf" and "nan" fall to
// the finite test. `out` is written even on failure; use it only after a true result.
bool Number(const std::string& word, double* out) {
  char* end = nullptr;
  *out = std::strtod(word.c_str(), &end);
  return !word.empty() && end == word.c_str() + word.size() && std::isfinite(*out);
}

// Why `word` is not a number a statement can use: not a number at all, a
// decimal comma, not finite or beyond a double ("" when it is one).
std::string NotANumber(const std::string& word) {
  double v = 0.0;
  if (Number(word, &v)) return "";
  char* end = nullptr;
  // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
  // otherwise be taken for this word's.
  errno = 0;
  const double read = std::strtod(word.c_str(), &end);
  // Number has already refused the word, so one that strtod reads to its end can only be a NaN or
  // infinite: 1e999 sets ERANGE and "overflows", a written inf is "infinite".
  const bool whole = !word.empty() && end == word.c_str() + word.size();
  if (whole && std::isnan(read)) return "'" + word + "' is not a number";
  if (whole) return "'" + word + "' is beyond the range of a number (" + (errno == ERANGE ? "overflows" : "infinite") + ")";
  std::string pointed = word;
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  // The comma is blamed only when swapping it yields a number: 1,5 suggests 1.5, while 1,2,3
  // becomes 1.2.3 and gets the plain message below.
  if (pointed != word && Number(pointed, &v)) return "'" + word + "': decimals take a point here (" + pointed + ")";
  return "'" + word + "' is not a number";
}

// Units are the rest of the words, joined ("feet per second").
std::string Units(const std::vector<std::string>& words, size_t from) {
  std::string units;
  for (size_t i = from; i < words.size(); ++i) units += (units.empty() ? "" : " ") + words[i];
  // With no words left the units are "number", so a statement may leave its units out.
  return units.empty() ? "number" : units;
}

// Flights are named, not placed: a name must stay inside the flights folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// `mode` is left alone when the word is unknown, so callers can pass the target field itself
// inside a condition and still fall through to an error.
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

// As with SaveModeNamed, an unknown word leaves `when` as it was.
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
  // The search for the last character starts just before the comment. The guard keeps end - 1 from
  // wrapping round to the largest size_t when '#' is the first character. In "at 1 set X 1  # on"
  // the comment is at 14, the search runs back from 13 to 11, and 12 characters are kept.
  const size_t last = line.find_last_not_of(" \t\r", end == 0 ? 0 : end - 1);
  // A line with nothing but blanks before its comment has its first non-blank at `end` itself, so
  // it comes out empty.
  if (first == std::string::npos || last == std::string::npos || first >= end) return "";
  return line.substr(first, last - first + 1);
}

// Gives text to append straight to an error message, empty when nothing is near enough.
std::string Nearest(const std::string& word, const std::vector<std::string>& candidates) {
  const std::vector<std::string> near = NearestNames(word, candidates);
  return near.empty() ? "" : "; nearest: " + QuotedList(near);
}

// Serves only the hint for an unknown statement; what is accepted is decided by the branches of
// ParseScenario. A new statement needs an entry in both.
const std::vector<std::string>& Verbs() {
  static const std::vector<std::string> verbs = {
      "aircraft", "wind",  "magvar",       "altitude", "attitude", "display-units", "flight",  "template",
      "save-mode", "exit-flight", "duration", "trace", "traffic-user", "traffic-user-place", "registration-kept",
      "traffic",  "display", "display-param", "at"};
  return verbs;
}

// Used for the hint and for the list of forms in the error, not for recognising a statement, so it
// has to be kept in step with the branches under "at".
const std::vector<std::string>& TimedVerbs() {
  static const std::vector<std::string> verbs = {"set",  "save", "pause", "resume",       "sound",    "token",
                                                 "view", "display", "key", "aircraft-var", "sim-rate", "window"};
  return verbs;
}

// A host name table's names (null entries left out).
template <size_t N>
std::vector<std::string> TableNames(const char* const (&table)[N]) {
  std::vector<std::string> names;
  for (const char* n : table) {
    // A null entry is a gap in the table, and building a std::string from a null pointer is
    // undefined.
    if (n != nullptr) names.push_back(n);
  }
  return names;
}

std::vector<std::string> KeyEventNames() {
  std::vector<std::string> names;
  std::string name;
  for (const char* entry : host::kKeyEventEntries) {
    // Entries that do not parse are left out, as KeyEventId passes over them too, so a suggested
    // name is one it can find.
    if (host::ParseKeyEventEntry(entry, &name, nullptr)) names.push_back(name);
  }
  return names;
}

// The event id of a key event's host name, 0 when the host has none.
uint32_t KeyEventId(const std::string& wanted) {
  std::string name;
  int32_t number = 0;
  for (const char* entry : host::kKeyEventEntries) {
    if (host::ParseKeyEventEntry(entry, &name, &number) && name == wanted) {
      // The number in a table entry is relative; the id is that number plus kKeyEventBase.
      return static_cast<uint32_t>(number) + host::kKeyEventBase;
    }
  }
  return 0;
}

// The id (index + 1) of `name` in a host table, 0 when it is not there.
template <size_t N>
int32_t TableId(const char* const (&table)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i) {
    // Null entries are skipped but still count towards the index, so the third entry has id 3 even
    // when the second is null. Starting at 1 leaves 0 free to mean not found.
    if (table[i] != nullptr && name == table[i]) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

// A hint for a statement whose words run past its form: a name with blanks
// that was not quoted ("" when the words do not look like one).
std::string QuoteHint(const std::vector<std::string>& words, size_t nameAt, size_t nameEnd) {
  // `nameEnd` is one past the last word of the name, and a name of one word needs no quotes. For
  // "flight my trip" the range 1 to 3 gives the hint "my trip"; "flight" alone gives none.
  if (nameEnd <= nameAt + 1 || nameEnd > words.size()) return "";
  std::string name;
  for (size_t i = nameAt; i < nameEnd; ++i) name += (i == nameAt ? "" : " ") + words[i];
  return "; a name with blanks goes in double quotes: \"" + name + "\"";
}

}  // namespace

// Only an action at exactly 0 s can count, and then its kind decides: those that put a value,
// switch, view or rate in place do, while saves, key events, display writes and window actions do
// not.
bool StartingState(const ScenarioAction& action) {
  if (action.atSec != 0.0) return false;
  // There is no default case, so a compiler can warn when a new kind is added without a decision
  // here.
  switch (action.kind) {
    case ScenarioAction::Kind::Set:
    case ScenarioAction::Kind::Pause:
    case ScenarioAction::Kind::Resume:
    case ScenarioAction::Kind::SoundSwitch:
    case ScenarioAction::Kind::View:
    case ScenarioAction::Kind::Token:
    case ScenarioAction::Kind::AircraftVar:
    case ScenarioAction::Kind::SimRate:
      return true;
    case ScenarioAction::Kind::Save:
    case ScenarioAction::Kind::Display:
    case ScenarioAction::Kind::Key:
    case ScenarioAction::Kind::Window:
      return false;
  }
  return false;
}

// `baseFolder` is what a relative template path is joined to. On failure `scenario` stays
// untouched and the reason goes to `error`, which may be null.
bool ParseScenario(const std::string& text, const std::string& baseFolder, Scenario* scenario, std::string* error) {
  Scenario parsed;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Returns false so that a branch can report and leave in one statement. It reads `number` when
  // called, so whoever reports a line other than the current one must set `number` first.
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  // Refilled for each line and captured by reference in the helpers below, which therefore work on
  // the current line's words.
  std::vector<std::string> w;
  // The words from `from` on as numbers into `out`; on the first that is not
  // one, the reason in `why`.
  std::string why;
  auto numbers = [&](size_t from, std::initializer_list<double*> out) {
    size_t i = from;
    for (double* v : out) {
      // Running out of words leaves `why` empty, so form() then shows the statement's form alone;
      // a bad word puts its reason in front.
      if (i >= w.size()) return false;
      why = NotANumber(w[i]);
      if (!why.empty()) return false;
      Number(w[i++], v);
    }
    return true;
  };
  // "why (FORM)" when a number was wrong, else "FORM".
  auto form = [&](const std::string& statement) { return why.empty() ? statement : why + " (" + statement + ")"; };
  // Builds, for example, "latitude 91 is outside -90..90 (FORM)". snprintf cuts the message off at
  // the buffer's size instead of overrunning it.
  auto outside = [](const char* what, double v, double low, double high, const char* statement) {
    char message[256];
    std::snprintf(message, sizeof(message), "%s %g is outside %g..%g (%s)", what, v, low, high, statement);
    return std::string(message);
  };
  // Units written after a value: known to the host, or refused with the nearest names.
  auto unitsKnown = [&](const std::string& units, const std::string& hint) {
    // A negative id is the host's answer for units it does not know.
    if (UnitsId(units.c_str()) >= 0) return true;
    why = "unknown units '" + units + "'" + Nearest(units, UnitNames()) + hint;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    why.clear();
    if (!Words(line, &w)) return fail("unclosed quote");
    // Blank and comment-only lines are skipped after they were counted, so error messages match
    // the line numbers of the file.
    if (w.empty()) continue;
    const std::string& verb = w[0];
    double a = 0, b = 0, c = 0, d = 0;
    if (verb == "aircraft") {
      static const char* kForm = "aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS";
      // The word count is tested first, so a line that is too short or too long reports the form
      // and not a bad number.
      if (w.size() != 5 || !numbers(1, {&a, &b, &c, &d})) return fail(form(kForm));
      if (a < -90 || a > 90) return fail(outside("latitude", a, -90, 90, kForm));
      if (b < -180 || b > 180) return fail(outside("longitude", b, -180, 180, kForm));
      // Both ends are accepted, so north may be written 0 or 360.
      if (c < 0 || c > 360) return fail(outside("true heading", c, 0, 360, kForm));
      if (d < 0 || d > 1000) return fail(outside("true airspeed", d, 0, 1000, kForm));
      parsed.aircraft.latitudeDeg = a;
      parsed.aircraft.longitudeDeg = b;
      parsed.aircraft.trueHeadingDeg = c;
      parsed.aircraft.trueAirspeedMps = d;
      // Only this statement turns the flight model on; wind, magvar, altitude and attitude just
      // fill in values. The check after the loop depends on this flag.
      parsed.flightModel = true;
      parsed.aircraftLine = number;
    } else if (verb == "wind") {
      static const char* kForm = "wind FROM_DEG SPEED_MPS";
      if (w.size() != 3 || !numbers(1, {&a, &b})) return fail(form(kForm));
      if (a < 0 || a > 360) return fail(outside("wind direction", a, 0, 360, kForm));
      if (b < 0 || b > 200) return fail(outside("wind speed", b, 0, 200, kForm));
      parsed.aircraft.windFromDeg = a;
      parsed.aircraft.windSpeedMps = b;
    } else if (verb == "magvar") {
      if (w.size() != 2 || !numbers(1, {&a})) return fail(form("magvar DEG"));
      if (a < -180 || a > 180) return fail(outside("magnetic variation", a, -180, 180, "magvar DEG"));
      parsed.aircraft.magneticVariationDeg = a;
    } else if (verb == "altitude") {
      if (w.size() != 2 || !numbers(1, {&a})) return fail(form("altitude METRES"));
      if (a < 0 || a > 30000) return fail(outside("altitude", a, 0, 30000, "altitude METRES"));
      parsed.aircraft.altitudeM = a;
    } else if (verb == "attitude") {
      static const char* kForm = "attitude PITCH_DEG BANK_DEG";
      if (w.size() != 3 || !numbers(1, {&a, &b})) return fail(form(kForm));
      if (a < -90 || a > 90) return fail(outside("pitch", a, -90, 90, kForm));
      if (b < -180 || b > 180) return fail(outside("bank", b, -180, 180, kForm));
      parsed.aircraft.pitchDeg = a;
      parsed.aircraft.bankDeg = b;
      // The path angle has the opposite sign to the pitch: a pitch of -5 is stored with a path
      // angle of 5.
      parsed.aircraft.pathAngleDeg = -a;  // flying steadily along the nose
    } else if (verb == "display-units") {
      if (w.size() != 2 || (w[1] != "0" && w[1] != "1" && w[1] != "2")) return fail("display-units 0 | 1 | 2");
      // The test above let through only a single digit from 0 to 2, so subtracting '0' gives its
      // value.
      parsed.aircraft.displayUnits = w[1][0] - '0';
    } else if (verb == "flight") {
      if (w.size() != 2) return fail("flight NAME" + QuoteHint(w, 1, w.size()));
      if (!PlainName(w[1])) return fail("a flight name is a file name, without folders");
      // A repeated flight statement replaces the earlier one, as with the other single-valued
      // statements; only displays refuse a repeat.
      parsed.flight = w[1];
      parsed.flightLine = number;
    } else if (verb == "template") {
      if (w.size() != 2) return fail("template PATH" + QuoteHint(w, 1, w.size()));
      // Only a leading '/' marks an absolute path. With a base folder of /s, a.flt becomes
      // /s/a.flt.
      parsed.templatePath = (!w[1].empty() && w[1][0] == '/') ? w[1] : baseFolder + "/" + w[1];
    } else if (verb == "save-mode" && w.size() == 2 && SaveModeNamed(w[1], &parsed.saveMode)) {
    } else if (verb == "save-mode") {
      // The branch above has an empty body because its condition already stored the mode; this one
      // is reached when the word count or the mode was wrong.
      return fail("save-mode in-place | replace | in-place-stale");
    } else if (verb == "exit-flight" && w.size() == 2 && ExitFlightNamed(w[1], &parsed.exitFlight)) {
      // Remembered so that the default applied after the loop does not override an explicit
      // choice.
      parsed.exitFlightGiven = true;
    } else if (verb == "exit-flight") {
      return fail("exit-flight before-unload | after-unload | none");
    } else if (verb == "duration") {
      if (w.size() != 2 || !numbers(1, {&a})) return fail(form("duration SECONDS"));
      // Frames are counted in 64 bits: ten million seconds is far inside.
      if (a < 0 || a > 1e7) return fail(outside("duration", a, 0, 1e7, "duration SECONDS"));
      parsed.durationSec = a;
      // Tells "duration 0" apart from a scenario that gives no duration.
      parsed.durationGiven = true;
    } else if (verb == "trace" && w.size() >= 2 && w[1] == "display") {
      // The second word "display" always selects this form, quoted or not, so a variable of
      // exactly that name cannot be traced.
      if (w.size() != 4) return fail("trace display NAME PROPERTY");
      parsed.tracedProperties.push_back(TracedDisplayProperty{w[2], w[3], number});
    } else if (verb == "trace" && w.size() >= 2) {
      const std::string units = Units(w, 2);
      // Without quotes, unknown units may be the rest of a name: "trace bat sw1" reads as variable
      // bat in units sw1, and the hint then offers "bat sw1".
      const bool unquoted = w.size() > 2 && line.find('"') == std::string::npos;
      if (!unitsKnown(units, unquoted ? QuoteHint(w, 1, w.size()) : "")) return fail(why + " (trace NAME [UNITS])");
      parsed.traced.push_back(TracedVariable{w[1], units, number});
    } else if (verb == "traffic-user-place") {
      if (w.size() != 2 || (w[1] != "first" && w[1] != "last" && (!Number(w[1], &a) || a < 0 || a > 1e6 ||
                                                                  a != std::floor(a)))) {
        return fail("traffic-user-place first | last | N");
      }
      // "last" is stored as -1, which N cannot collide with because negative numbers were refused;
      // the limit of a million keeps the cast within 32 bits.
      parsed.trafficUserPlace = w[1] == "first" ? 0 : w[1] == "last" ? -1 : static_cast<int32_t>(a);
    } else if (verb == "registration-kept") {
      if (w.size() != 2 || (w[1] != "first" && w[1] != "last")) return fail("registration-kept first | last");
      parsed.registrationKeepsLast = w[1] == "last";
    } else if (verb == "traffic-user") {
      // Track and speed come together or not at all: one number or three, never two.
      if ((w.size() != 2 && w.size() != 4) || !numbers(1, {&a}) || (w.size() == 4 && !numbers(2, {&b, &c}))) {
        return fail(form("traffic-user ALT_FT [TRACK_DEG SPEED_KT]"));
      }
      parsed.traffic = true;
      parsed.trafficUser.altFt = a;
      if (w.size() == 4) {
        parsed.trafficUser.headingDeg = b;
        parsed.trafficUser.speedKt = c;
      }
    } else if (verb == "traffic") {
      double v[10] = {};
      // The verb and seven required words, then up to three optional ones, each of which needs
      // those before it.
      bool ok = w.size() >= 8 && w.size() <= 11;
      for (size_t i = 1; ok && i < w.size(); ++i) {
        // The second word after the verb is text, so v[1] stays 0 and word i otherwise lands in
        // v[i - 1]. Optional words left out also stay 0.
        if (i == 2) continue;
        why = NotANumber(w[i]);
        ok = why.empty() && Number(w[i], &v[i - 1]);
      }
      // An id is a 32-bit number: one beyond it has no vehicle to name.
      if (!ok || v[0] < 2 || v[0] > 4294967295.0 || v[0] != std::floor(v[0])) {
        return fail(form("traffic ID(2..) ATC_ID NORTH_NM EAST_NM ALT_FT TRACK_DEG SPEED_KT [VS_FPM [TURN_DEG_S [GROUND_FT]]]"));
      }
      TrafficVehicle vehicle;
      vehicle.id = static_cast<uint32_t>(v[0]);
      vehicle.atcId = w[2];
      // Until the vehicle is placed these two fields hold offsets, not a position: 30 nm north is
      // stored as 0.5. The east offset gets the same divisor, with no allowance for latitude here.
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
      static const char* kForm = "display NAME CALLBACK ELEMENT WIDTH HEIGHT [SCALE [EVERY_S]]";
      DisplaySetup setup;
      // Numbers start at word 4, after name, callback and element. The optional ones are read only
      // when present, so that a missing word is not taken for a bad number.
      if (w.size() < 6 || w.size() > 8 || !numbers(4, {&a, &b}) || (w.size() >= 7 && !numbers(6, {&c})) ||
          (w.size() == 8 && !numbers(7, {&d}))) {
        return fail(form(kForm));
      }
      if (a < 1 || b < 1 || a > 4096 || b > 4096) return fail("a display is 1..4096 pixels each way (" + std::string(kForm) + ")");
      // A scale of 0 is refused, while a frame interval of 0 is accepted below.
      if (w.size() >= 7 && !(c > 0 && c <= 64)) return fail(outside("scale", c, 0, 64, kForm));
      if (w.size() == 8 && !(d >= 0 && d <= 1e7)) return fail(outside("frame interval", d, 0, 1e7, kForm));
      // Copied only when given, as the scale is further down; otherwise the default in
      // DisplaySetup stands.
      if (w.size() == 8) setup.framesEverySec = d;
      if (!PlainName(w[1])) return fail("a display name is a file name, without folders");
      for (size_t i = 0; i < parsed.displays.size(); ++i) {
        if (parsed.displays[i].name == w[1]) {
          return fail("a second display named \"" + w[1] + "\" (the first is on line " +
                      std::to_string(parsed.displayLines[i]) + "): each display needs a name of its own");
        }
      }
      setup.name = w[1];
      setup.callback = w[2];
      setup.element = w[3];
      setup.widthPx = static_cast<int32_t>(a);
      setup.heightPx = static_cast<int32_t>(b);
      if (w.size() >= 7) setup.scale = c;
      // displays, displayLines and displayParamLines share one index, so the three must grow
      // together; display-param and the duplicate check above rely on it.
      parsed.displays.push_back(setup);
      parsed.displayLines.push_back(number);
      parsed.displayParamLines.emplace_back();
    } else if (verb == "display-param") {
      // The size stands for not found. The word count is tested inside the loop, so a wrong count,
      // an unknown name and a display declared further down all end in the same message.
      size_t index = parsed.displays.size();
      for (size_t i = 0; i < parsed.displays.size(); ++i) {
        if (w.size() == 4 && parsed.displays[i].name == w[1]) index = i;
      }
      if (index == parsed.displays.size()) return fail("display-param NAME PARAMETER VALUE, after its display");
      // The value is passed on as written, with no check that it is a number.
      parsed.displays[index].parameters.emplace_back(w[2], w[3]);
      parsed.displayParamLines[index].push_back(number);
    } else if (verb == "at") {
      if (w.size() < 3 || !numbers(1, {&a})) return fail(form("at SECONDS ..."));
      if (a < 0) return fail("at " + w[1] + ": a time is 0 or later");
      ScenarioAction action;
      action.atSec = a;
      action.line = number;
      // Kept so that the check after the loop can quote the statement once its line is gone.
      action.text = StatementText(line);
      const std::string& timed = w[2];
      if (timed == "set") {
        static const char* kForm = "at SECONDS set NAME VALUE [UNITS]";
        if (w.size() < 5) return fail(kForm);
        if (!numbers(4, {&b})) {
          // "at 1 set bat sw1 1": the value is further on.
          size_t valueAt = 5;
          while (valueAt < w.size() && !Number(w[valueAt], &b)) ++valueAt;
          // In "at 1 set bat sw1 1" word 4 is sw1, no number; the scan finds the 1 at word 5, so
          // words 3 and 4 are offered as "bat sw1". With no number further on, the reason for word
          // 4 is given instead.
          return fail(valueAt < w.size() ? std::string(kForm) + QuoteHint(w, 3, valueAt) : form(kForm));
        }
        action.units = Units(w, 5);
        if (!unitsKnown(action.units, "")) return fail(why + " (" + kForm + ")");
        action.kind = ScenarioAction::Kind::Set;
        action.name = w[3];
        action.value = b;
      } else if (timed == "save") {
        static const char* kForm = "at SECONDS save NAME [in-place | replace | in-place-stale]";
        if (w.size() < 4) return fail(kForm);
        // The mode is stored while it is being tested. In "at 1 save my trip" trip is no mode, so
        // the hint offers "my trip" as one quoted name.
        if (w.size() > 5 || (w.size() == 5 && !SaveModeNamed(w[4], &action.saveMode))) {
          return fail(std::string(kForm) + QuoteHint(w, 3, w.size()));
        }
        if (!PlainName(w[3])) return fail("a flight name is a file name, without folders");
        action.kind = ScenarioAction::Kind::Save;
        action.name = w[3];
        // Records whether the save names its own mode, since action.saveMode alone cannot show
        // that it was left at its default.
        action.ownSaveMode = w.size() == 5;
      } else if (timed == "pause" && w.size() == 3) {
        action.kind = ScenarioAction::Kind::Pause;
      } else if (timed == "resume" && w.size() == 3) {
        action.kind = ScenarioAction::Kind::Resume;
      } else if (timed == "pause" || timed == "resume") {
        return fail("at SECONDS " + timed + " (nothing follows it)");
      } else if (timed == "sound") {
        if (w.size() != 4 || (w[3] != "on" && w[3] != "off")) return fail("at SECONDS sound on | off");
        action.kind = ScenarioAction::Kind::SoundSwitch;
        action.value = w[3] == "on" ? 1.0 : 0.0;
      } else if (timed == "token") {
        if (w.size() != 5 || !numbers(4, {&b})) return fail(form("at SECONDS token NAME VALUE"));
        const int32_t id = TableId(host::kTokenNames, w[3]);
        if (id == 0) return fail("no token named '" + w[3] + "'" + Nearest(w[3], TableNames(host::kTokenNames)));
        action.kind = ScenarioAction::Kind::Token;
        action.name = w[3];
        action.tokenId = id;
        action.value = b;
      } else if (timed == "aircraft-var") {
        static const char* kForm = "at SECONDS aircraft-var NAME VALUE [UNITS]";
        if (w.size() < 5 || !numbers(4, {&b})) return fail(form(kForm));
        const int32_t id = TableId(host::kAircraftVarNames, w[3]);
        if (id == 0) {
          return fail("no aircraft variable named '" + w[3] + "'" + Nearest(w[3], TableNames(host::kAircraftVarNames)));
        }
        action.units = Units(w, 5);
        if (!unitsKnown(action.units, "")) return fail(why + " (" + kForm + ")");
        action.kind = ScenarioAction::Kind::AircraftVar;
        action.name = w[3];
        // An aircraft variable's id shares the tokenId field with host tokens; `kind` tells which
        // table it indexes, so test it before using the id.
        action.tokenId = id;
        action.value = b;
      } else if (timed == "key") {
        static const char* kForm = "at SECONDS key NAME [VALUE]";
        if (w.size() != 4 && w.size() != 5) return fail(kForm);
        const uint32_t id = KeyEventId(w[3]);
        if (id == 0) return fail("no key event named '" + w[3] + "'" + Nearest(w[3], KeyEventNames()));
        if (w.size() == 5) {
          // The host passes a 32-bit value: signed ones (surface
          // deflections) as their two's complement.
          if (!numbers(4, {&b})) return fail(form(kForm));
          if (b != std::floor(b) || b < -2147483648.0 || b > 4294967295.0) {
            return fail("a key event's value is a whole number from -2147483648 to 4294967295 (" + std::string(kForm) + ")");
          }
          // Converting a negative double straight to an unsigned type is undefined, so it goes
          // through 64 bits: -1 plus 4294967296 gives 4294967295. action.value keeps the number as
          // written.
          action.keyValue = b < 0 ? static_cast<uint32_t>(static_cast<int64_t>(b) + 4294967296LL) : static_cast<uint32_t>(b);
          action.value = b;
        }
        action.kind = ScenarioAction::Kind::Key;
        action.name = w[3];
        action.eventId = id;
      } else if (timed == "view") {
        if (w.size() != 4 || !numbers(3, {&b})) return fail(form("at SECONDS view NUMBER"));
        action.kind = ScenarioAction::Kind::View;
        action.value = b;
      } else if (timed == "sim-rate") {
        static const char* kForm = "at SECONDS sim-rate 1 | 2 | 4 | 8 | 16";
        if (w.size() != 4 || !numbers(3, {&b})) return fail(form(kForm));
        // The rates are whole powers of two, which a double holds exactly, so comparing with != is
        // sound and 2.0 passes as 2.
        if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16) return fail(kForm);
        action.kind = ScenarioAction::Kind::SimRate;
        action.value = b;
      } else if (timed == "window") {
        static const char* kForm = "at SECONDS window close | open [post-install]";
        if (w.size() < 4 || w.size() > 5 || (w[3] != "close" && w[3] != "open") ||
            (w.size() == 5 && w[4] != "post-install")) {
          return fail(kForm);
        }
        action.kind = ScenarioAction::Kind::Window;
        action.value = w[3] == "open" ? 1.0 : 0.0;
        action.postInstall = w.size() == 5;
      } else if (timed == "display") {
        if (w.size() != 6 || !numbers(5, {&b})) return fail(form("at SECONDS display NAME PROPERTY VALUE"));
        action.kind = ScenarioAction::Kind::Display;
        action.name = w[3];
        action.property = w[4];
        action.value = b;
      } else {
        std::string verbs;
        for (const std::string& v : TimedVerbs()) verbs += (verbs.empty() ? "" : " | ") + v;
        return fail("unknown timed statement '" + timed + "'" + Nearest(timed, TimedVerbs()) + " (at SECONDS " + verbs + " ...)");
      }
      parsed.actions.push_back(action);
    } else {
      return fail("unknown statement '" + verb + "'" + Nearest(verb, Verbs()));
    }
  }
  // Writes to what the host itself keeps, the run's clock always and the
  // flight model's state while it flies, would be overwritten the next frame.
  for (const ScenarioAction& action : parsed.actions) {
    // This waits for the last line because the aircraft statement may stand below the actions it
    // affects. It runs before the sort, so the first offender in file order is reported.
    std::string writer;
    const char* instead = nullptr;
    // The clock tokens are refused with or without a flight model; other tokens and aircraft
    // variables are checked only when an aircraft statement was given.
    if (action.kind == ScenarioAction::Kind::Token &&
        (action.tokenId == host::ELAPSED_SECONDS || action.tokenId == host::TICK18)) {
      writer = "the host's clock";
      instead = "duration, pause, resume or sim-rate";
    } else if (action.kind == ScenarioAction::Kind::Token && parsed.flightModel) {
      instead = FlightModelStatementForToken(action.tokenId);
    } else if (action.kind == ScenarioAction::Kind::AircraftVar && parsed.flightModel) {
      instead = FlightModelStatementForAircraftVar(action.tokenId);
    }
    // A null statement means no conflict was found for this action, so it may stand.
    if (instead == nullptr) continue;
    if (writer.empty()) writer = "the flight model (the aircraft of line " + std::to_string(parsed.aircraftLine) + ")";
    // The loop left `number` at the last line read; the error has to name the action's own line.
    number = action.line;
    return fail("'" + action.text + "': " + writer + " writes " + action.name + " every frame; set it with " + instead);
  }
  // A run that starts from no flight has no flight to leave: no exit save.
  if (parsed.flight.empty() && !parsed.exitFlightGiven) parsed.exitFlight = ExitFlight::kNone;
  // The sort must be stable: actions with the same time keep their file order, so of two sets of
  // one variable at 5 s the later line still comes last.
  std::stable_sort(parsed.actions.begin(), parsed.actions.end(),
                   [](const ScenarioAction& x, const ScenarioAction& y) { return x.atSec < y.atSec; });
  *scenario = parsed;
  return true;
}

}  // namespace simhost
