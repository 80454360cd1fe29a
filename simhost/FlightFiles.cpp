/*
 * Writes and reads flights as INI text with CRLF lines. Every save goes through WriteFlightFile,
 * which puts the whole content together in memory (template or minimal flight, then the aircraft's
 * keys, then a stale module section) before it opens the target. ReadFlightAircraft goes the other
 * way and undoes the units and formats of PutAircraft, so the two must change together. File
 * access uses local paths; a path is converted when it is handed to the PanelHost or taken from
 * it.
 */
#include "simhost/FlightFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "simhost/FlightModel.h"

#include "simhost/HostPaths.h"
#include "simhost/PanelHost.h"

namespace simhost {

const char kModuleSectionName[] = "Ralvi Zenta";
const char kExitFlightFileName[] = "previous flight.flt";

namespace {
// The angles use '*' for the degree sign, which ParseAngle accepts. There is no Altitude, so
// ReadFlightAircraft refuses this text until PutAircraft has added one.
const char kMinimalFlight[] =
    "\r\n[Main]\r\nTitle=Zenta test flight\r\nDescription=Saved by simhost\r\n\r\n"
    "[Sim.0]\r\nSim=Zenta\r\n\r\n[SimVars.0]\r\nLatitude=N55* 58' 22.00\"\r\nLongitude=E37* 24' 53.00\"\r\n";

std::string Join(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, a relative path; a slash put before it would point to the
  // root.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool ReadAll(const std::string& path, std::string* bytes) {
  // Binary mode keeps the CRLF line ends, which the section and key edits below rely on. A file
  // that cannot be opened leaves `bytes` as it was; an empty one counts as read.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  *bytes = content.str();
  return true;
}

// The "[Ralvi Zenta]" section of an INI text, header to the next section, or "".
std::string ModuleSection(const std::string& text) {
  const std::string header = std::string("[") + kModuleSectionName + "]";
  const size_t begin = text.find(header);
  if (begin == std::string::npos || (begin != 0 && text[begin - 1] != '\n')) return "";
  // The search starts at the header's own bracket, so a match is a later section. The +1 leaves
  // the line end before that section with this one.
  size_t end = text.find("\n[", begin);
  end = end == std::string::npos ? text.size() : end + 1;
  return text.substr(begin, end - begin);
}

constexpr char kAircraftSection[] = "SimVars.0";
constexpr double kFeetPerMeter = 1.0 / 0.3048;
constexpr char kDegreeSign = '\xB0';  // Windows-1252, as the simulator writes it

// Sets `key=value` in the first [section] of an INI text with CRLF lines:
// the key's line replaced, or a new line right after the header; the section
// added at the end when missing.
void SetIniKey(std::string& text, const std::string& section, const std::string& key, const std::string& value) {
  // A header counts only at the start of a line; the same text within a value is passed over by
  // the loop below.
  const std::string header = "[" + section + "]";
  size_t begin = text.find(header);
  while (begin != std::string::npos && begin != 0 && text[begin - 1] != '\n') begin = text.find(header, begin + 1);
  if (begin == std::string::npos) {
    // A text whose last line is not ended gets a line end first, or the new header would hang on
    // to that line.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += "\r\n" + header + "\r\n" + key + "=" + value + "\r\n";
    return;
  }
  const size_t bodyBegin = text.find('\n', begin);
  // The header is the last line and has no line end, so one is added before the key.
  if (bodyBegin == std::string::npos) {
    text += "\r\n" + key + "=" + value + "\r\n";
    return;
  }
  // Searching from the header's own line end also finds a section that follows at once. For
  // "[A]\r\n[B]" the body of A is then empty, the loop does not run and the key goes in between
  // the two.
  size_t end = text.find("\n[", bodyBegin);
  end = end == std::string::npos ? text.size() : end + 1;
  for (size_t line = bodyBegin + 1; line < end;) {
    size_t next = text.find('\n', line);
    next = next == std::string::npos ? text.size() : next + 1;
    // The '=' is part of the comparison, so "Pitch" does not match a line "PitchTrim=1".
    if (text.compare(line, key.size() + 1, key + "=") == 0) {
      // Stopping at the carriage return keeps the line's own ending whatever the length of the new
      // value.
      size_t valueEnd = text.find_first_of("\r\n", line);
      if (valueEnd == std::string::npos) valueEnd = text.size();
      text.replace(line + key.size() + 1, valueEnd - line - key.size() - 1, value);
      return;
    }
    line = next;
  }
  // Each new key goes directly below the header, so keys added one after another stand in reverse
  // order.
  text.insert(bodyBegin + 1, key + "=" + value + "\r\n");
}

// "N55\xB0 58' 22.00\"": hemisphere letter, degrees, minutes, seconds.
std::string Angle(double deg, char positive, char negative) {
  // The sign lives in the letter alone, so it is not lost when the degrees are 0: -0.5 as a
  // latitude gives S, 0 degrees, 30 minutes. Zero itself takes the positive letter.
  const char hemisphere = deg < 0.0 ? negative : positive;
  double rest = std::fabs(deg);
  int degrees = static_cast<int>(rest);
  rest = (rest - degrees) * 60.0;
  int minutes = static_cast<int>(rest);
  double seconds = (rest - minutes) * 60.0;
  // Seconds that round up to 60 carry into the minutes and degrees.
  if (seconds >= 59.995) {
    // Two decimals would print 59.996 as 60.00. For example, 59.999999 splits into 59 degrees, 59
    // minutes and 59.9964 seconds, and comes out as 60 degrees, 0 minutes, 0.00 seconds.
    seconds = 0.0;
    if (++minutes == 60) {
      minutes = 0;
      ++degrees;
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%c%d%c %d' %.2f\"", hemisphere, degrees, kDegreeSign, minutes, seconds);
  return text;
}

// The inverse of Angle; the degree sign may also be '*'. False when unreadable.
bool ParseAngle(const std::string& text, char negative, double* deg) {
  if (text.size() < 2) return false;
  const char hemisphere = text[0];
  char* end = nullptr;
  const double degrees = std::strtod(text.c_str() + 1, &end);
  if (end == text.c_str() + 1) return false;
  double minutes = 0.0, seconds = 0.0;
  const char* p = end;
  while (*p == kDegreeSign || *p == '*' || *p == ' ') ++p;
  // Minutes and seconds may be missing: strtod then returns 0 and leaves `end` at `p`, so "N55"
  // reads as 55 degrees.
  minutes = std::strtod(p, &end);
  if (end != p) {
    p = end;
    while (*p == '\'' || *p == ' ') ++p;
    seconds = std::strtod(p, &end);
  }
  const double value = degrees + minutes / 60.0 + seconds / 3600.0;
  *deg = hemisphere == negative ? -value : value;
  // strtod also accepts "inf" and "nan", which end here. The result has been stored by then, even
  // when this returns false; ReadFlightAircraft parses into a copy for its caller.
  return std::isfinite(*deg);
}

// `width` counts the sign, the point and the padding zeros: 9842.52 with sign and width 10 becomes
// "+009842.52".
std::string Fixed(double value, int decimals, bool sign = false, int width = 0) {
  char text[64];
  std::snprintf(text, sizeof text, sign ? "%+0*.*f" : "%0*.*f", width, decimals, value);
  return text;
}

void PutAircraft(std::string& content, const FlightState& a) {
  const double tasFps = a.trueAirspeedMps * kFeetPerMeter;
  // Vertical speed is the climbing share of the airspeed: 100 m/s at a path angle of 30 degrees
  // gives 328.08 ft/s true and 164.04 ft/s up. ReadFlightAircraft gets the angle back from the
  // ratio of the two.
  const double vsFps = tasFps * std::sin(a.pathAngleDeg * 3.14159265358979323846 / 180.0);
  const std::pair<const char*, std::string> keys[] = {
      {"Latitude", Angle(a.latitudeDeg, 'N', 'S')},
      {"Longitude", Angle(a.longitudeDeg, 'E', 'W')},
      {"Altitude", Fixed(a.altitudeM * kFeetPerMeter, 2, true, 10)},
      {"Pitch", Fixed(a.pitchDeg, 6)},
      {"Bank", Fixed(a.bankDeg, 6)},
      {"Heading", Fixed(a.trueHeadingDeg, 6)},
      {"ZVelBodyAxis", Fixed(tasFps, 6)},
      {"YVelBodyAxis", Fixed(vsFps, 6)},
      {"PVelBodyAxis", Fixed(a.pitchRateDegPerSec, 6)},
      {"BVelBodyAxis", Fixed(a.rollRateDegPerSec, 6)},
  };
  for (const auto& key : keys) SetIniKey(content, kAircraftSection, key.first, key.second);
}

bool WriteFlightFile(const std::string& path, const std::string& templatePath, SaveMode mode,
                     const FlightState* aircraft) {
  std::string content = kMinimalFlight;
  // A template that cannot be read fails the save here, before the target is opened, so an
  // existing flight stays as it was.
  if (!templatePath.empty() && !ReadAll(templatePath, &content)) return false;
  if (aircraft != nullptr) PutAircraft(content, *aircraft);
  if (mode == SaveMode::kInPlaceStale) {
    std::string previous;
    // The old file has to be read before the stream below opens it, as opening with trunc empties
    // it. A missing file or section just means nothing is carried over.
    const std::string stale = ReadAll(path, &previous) ? ModuleSection(previous) : "";
    if (!stale.empty()) {
      if (content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") != 0) content += "\r\n";
      content += stale;
    }
  }
  const std::string target = mode == SaveMode::kReplace ? path + ".simhost-save" : path;
  {
    // The stream closes at the end of this block, so its buffered bytes are written out before the
    // rename gives the file its final name.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) return false;
  }
  return mode != SaveMode::kReplace || std::rename(target.c_str(), path.c_str()) == 0;
}

}  // namespace

const char kDefaultFlightName[] = "simhost default flight";

bool WriteStartFlight(const std::string& folder, const std::string& name, const std::string& templatePath,
                      const FlightState* aircraft) {
  return WriteFlightFile(Join(folder, name) + ".flt", templatePath, SaveMode::kInPlace, aircraft);
}

void SelectFlight(PanelHost& host, const std::string& folder, const std::string& name) {
  // The current flight is named without ".flt"; the functions that write add the extension
  // themselves.
  host.SetCurrentFlight(ToHostPath(Join(folder, name)));
}

bool SaveFlight(PanelHost& host, const std::string& folder, const std::string& name,
                const std::string& templatePath, SaveMode mode, const FlightState* aircraft) {
  // The simulator names the flight current first, then writes it.
  SelectFlight(host, folder, name);
  // The flight stays selected even when this write fails, so false does not mean that the current
  // flight is unchanged.
  return WriteFlightFile(Join(folder, name) + ".flt", templatePath, mode, aircraft);
}

bool SaveExitFlight(PanelHost& host, const std::string& templatePath, SaveMode mode, const FlightState* aircraft) {
  const std::string current = ToLocalPath(host.CurrentFlight());
  const size_t slash = current.find_last_of("/\\");
  if (current.empty() || slash == std::string::npos) return false;
  // The cut keeps the slash, so the file name can follow directly. Without a slash there is no
  // folder to write into, and the call has already failed.
  return WriteFlightFile(current.substr(0, slash + 1) + kExitFlightFileName, templatePath, mode, aircraft);
}

bool ReadFlightAircraft(const std::string& path, FlightState* aircraft) {
  std::string text;
  if (aircraft == nullptr || !ReadAll(path, &text)) return false;
  std::map<std::string, std::string> keys;
  const std::string header = std::string("[") + kAircraftSection + "]";
  std::istringstream lines(text);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      if (inside) break;  // the first section of the name only
      inside = line == header;
      continue;
    }
    const size_t equals = line.find('=');
    // emplace keeps the first of duplicate keys, the same one that SetIniKey replaces.
    if (inside && equals != std::string::npos) keys.emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  // Values are read into a copy that is assigned at the very end, so a failure halfway leaves the
  // caller's state untouched.
  FlightState read = *aircraft;
  double altitudeFt = 0.0;
  char* end = nullptr;
  if (keys.count("Latitude") == 0 || keys.count("Longitude") == 0 || keys.count("Altitude") == 0 ||
      !ParseAngle(keys["Latitude"], 'S', &read.latitudeDeg) || !ParseAngle(keys["Longitude"], 'W', &read.longitudeDeg)) {
    return false;
  }
  altitudeFt = std::strtod(keys["Altitude"].c_str(), &end);
  if (end == keys["Altitude"].c_str() || !std::isfinite(altitudeFt)) return false;
  // A position off the globe is no position (and no writer could turn it back into degrees and minutes).
  if (std::fabs(read.latitudeDeg) > 90.0 || std::fabs(read.longitudeDeg) > 180.0) return false;
  read.altitudeM = altitudeFt / kFeetPerMeter;
  // For optional keys: a missing, unreadable or non-finite value leaves `out` at what it held
  // before the call.
  const auto number = [&](const char* key, double* out) {
    auto found = keys.find(key);
    if (found == keys.end()) return;
    const double value = std::strtod(found->second.c_str(), &end);
    if (end != found->second.c_str() && std::isfinite(value)) *out = value;
  };
  number("Pitch", &read.pitchDeg);
  number("Bank", &read.bankDeg);
  number("Heading", &read.trueHeadingDeg);
  number("PVelBodyAxis", &read.pitchRateDegPerSec);
  number("BVelBodyAxis", &read.rollRateDegPerSec);
  // Preset with the speed already held, so that a file without ZVelBodyAxis keeps it.
  double tasFps = read.trueAirspeedMps * kFeetPerMeter;
  number("ZVelBodyAxis", &tasFps);
  read.trueAirspeedMps = tasFps / kFeetPerMeter;
  // NaN marks "not given"; 0 would be a real value, level flight, and would overwrite the path
  // angle.
  double vsFps = std::nan("");
  number("YVelBodyAxis", &vsFps);
  if (std::isfinite(vsFps) && tasFps > 0.0) {
    // Both speeds were rounded when written, so in a vertical climb the ratio can come out just
    // above 1, where asin gives NaN; hence the limits.
    read.pathAngleDeg = std::asin(std::fmax(-1.0, std::fmin(1.0, vsFps / tasFps))) * 180.0 / 3.14159265358979323846;
  }
  *aircraft = read;
  return true;
}

}  // namespace simhost
