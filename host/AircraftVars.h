// Aircraft-variable ids (aircraft_varget) the modules and the stand-in host
// use by number. Ids are the host's enumeration 1..1199; HostNames.h names
// every one of them.
#pragma once

#include <cstdint>

namespace host {

constexpr int32_t kAircraftVarCount = 1199;

enum AircraftVarId : int32_t {
  XML_AIRSPEED_TRUE = 24,  // true airspeed
};

}  // namespace host
