/*
 * Holds a fixed table of what is known about the values behind simulator names, each entry with
 * its source and its users, and finds entries in it by kind and name. The lookups hand out
 * pointers into the table, not copies, so a result stays valid for the whole run and must not be
 * freed. The spelling function works on the name alone and needs no entry in the table.
 */
#include "tools/zenta-check/NameUnits.h"

#include <cstring>
#include <iterator>

namespace {

// Shared source texts, so that entries resting on the same evidence read alike in the manual.
constexpr const char* kAbi = "the host's SDK documentation (host-abi.md, Tokens and conventions)";
constexpr const char* kNone = "no source: neither the host's SDK documentation nor a module that reads it gives it";

// Each entry gives its strings in the order of NameUnit's fields. Neighbouring literals without a
// comma between them are joined into one string, which is how the long texts are wrapped. A comma
// lost between two fields therefore still compiles: the two texts merge, the later fields move up
// by one and usedBy becomes null. An unknown range is written as "" and not left out, for the same
// reason.
const NameUnit kUnits[] = {
    // Tokens the modules and the stand-in host read or write by id (host/Tokens.h).
    {"tokens", "TICK18", "count, 18 a second", "", "the host's SDK documentation (host-abi.md); that it runs on through a "
     "pause is an assumption (host/Tokens.h)", "trafficscope; the stand-in host"},
    {"tokens", "AIRCRAFT_ON_GROUND", "0 in the air, non-zero on the ground", "", "zentasys's autopilot (its on-ground "
     "gate)", "zentasys (autopilot); the stand-in host"},
    {"tokens", "PLANE_LATITUDE", "raw: 10001750 = 90 degrees north", "-10001750 to 10001750", kAbi,
     "navcomplex (KS-8); the stand-in host"},
    {"tokens", "PLANE_LONGITUDE", "raw: 2^48 = 360 degrees, east positive", "", kAbi,
     "navcomplex (KS-8); the stand-in host"},
    {"tokens", "PLANE_ALTITUDE", "feet in the stand-in host (simhost/FlightModel.cpp)", "", kNone,
     "the stand-in host"},
    {"tokens", "ALT_FROM_BAROMETRIC_PRESSURE", "feet; metres while DISPLAY_UNITS is 2", "",
     "the host's SDK documentation (host-abi.md); zentasys's altitude hold", "zentasys (autopilot); the stand-in host"},
    {"tokens", "PLANE_PITCH_DEGREES", "degrees, positive nose down", "", kAbi,
     "zentasys (autopilot), navcomplex (DISS-013); the stand-in host"},
    {"tokens", "PLANE_BANK_DEGREES", "degrees, positive left wing down (the autopilot reads above 180 as the bank "
     "less 360)", "", "the host's SDK documentation (host-abi.md); zentasys's autopilot",
     "zentasys (autopilot), navcomplex (DISS-013); the example aircraft (Landing light horn); the stand-in host"},
    {"tokens", "PLANE_HEADING_DEGREES_MAGNETIC", "degrees: the true heading less MAGNETIC_VAR", "0 to 360 in the "
     "stand-in host", kAbi, "the stand-in host"},
    {"tokens", "MAGNETIC_VAR", "degrees, positive east", "", kAbi, "navcomplex (KS-8); the stand-in host"},
    {"tokens", "PLANE_HEADING_DEGREES_TRUE", "degrees", "", "navcomplex's KS-8, which reads it",
     "navcomplex (KS-8); the stand-in host"},
    {"tokens", "DISPLAY_UNITS", "0 English, 1 metric with altitude in feet, 2 metric with altitude in metres", "0, 1, 2",
     kAbi, "zentasys (autopilot); the stand-in host"},
    {"tokens", "FORWARD_GROUND_VELOCITY", "feet per second along the aircraft's axis", "", kAbi,
     "navcomplex (DISS-013); the stand-in host"},
    {"tokens", "SIDE_GROUND_VELOCITY", "feet per second across it, positive to the right", "", kAbi,
     "navcomplex (DISS-013); the stand-in host"},
    {"tokens", "VERTICAL_VELOCITY", "feet per second, positive up", "", kAbi, "zentasys (autopilot); the stand-in host"},
    {"tokens", "ELAPSED_SECONDS", "seconds of simulated time (stands still while paused)", "", kAbi,
     "zentasys (frame pacing), navcomplex; the example aircraft (Engine hum, Battery off, Wind outside)"},
    // Tokens only the example aircraft and the test scenarios use.
    {"tokens", "PANEL_LIGHTS", "0 off, 1 on, as the example aircraft and the scenarios take it", "", kNone,
     "the example aircraft (Panel lights switch); the scenarios examples/demo.scenario, tests/report/pause.scenario"},
    {"tokens", "LANDING_LIGHTS", "0 off, 1 on, as the example aircraft and the scenarios take it", "", kNone,
     "the example aircraft (Landing light horn); the scenarios examples/demo.scenario, tests/report/pause.scenario"},
    // Aircraft variables (host/AircraftVars.h).
    {"aircraft-vars", "XML_AIRSPEED_TRUE",
     "read in unit \"number\": metres per second in the stand-in host (simhost/AttachFlightModel.cpp)", "", kNone,
     "the example aircraft (Heading bug chime, Heading bug south); the stand-in host"},
    // Key events the modules send (host/KeyEvents.h).
    {"key-events", "KEY_AILERON_SET", "the aileron command", "-16383 to +16384",
     "the host's SDK documentation (host-abi.md, Key events); its direction is the stand-in host's "
     "assumption",
     "zentasys (autopilot); the stand-in host"},
    {"key-events", "KEY_ELEVATOR_SET", "the elevator command", "-16383 to +16384",
     "the host's SDK documentation (host-abi.md, Key events); its direction is the stand-in host's "
     "assumption",
     "zentasys (autopilot); the stand-in host"},
    {"key-events", "KEY_AUTOCOORD_SET", "1 while the roll channel is on, else 0", "0, 1",
     "zentasys's autopilot, which sends it", "zentasys (autopilot)"},
    {"key-events", "KEY_HEADING_BUG_SET", "the heading, whole degrees", "", "navcomplex's ANU, which sends it",
     "navcomplex (ANU); the example aircraft (Heading bug chime, Heading bug south); the stand-in host"},
};

}  // namespace

// `count` is written unconditionally, so it must not be null.
const NameUnit* NameUnits(size_t* count) {
  *count = std::size(kUnits);
  return kUnits;
}

// Kind and name must both match exactly, letter case included. The search stops at the first
// match, so a second entry for the same pair would never be returned.
const NameUnit* FindNameUnit(const std::string& kind, const std::string& name) {
  for (const NameUnit& u : kUnits) {
    if (kind == u.kind && name == u.name) return &u;
  }
  return nullptr;
}

// For example, "XML_AIRSPEED_TRUE" loses its first four characters, then "AIRSPEED_TRUE" becomes
// "AIRSPEED TRUE" and the result is "(A:AIRSPEED TRUE)". A name without the prefix keeps all its
// characters. One shorter than four characters is handled too, because compare limits the length
// to what the string has.
std::string XmlSpelling(const std::string& name) {
  std::string spelt = name.compare(0, 4, "XML_") == 0 ? name.substr(4) : name;
  for (char& c : spelt) {
    if (c == '_') c = ' ';
  }
  return "(A:" + spelt + ")";
}
