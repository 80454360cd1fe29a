// The stand-in host's traffic: scripted vehicles around the user's aircraft,
// offered to modules through the traffic-information interface. The host
// registers its own object under "ITrafficInfo" (answering "ITrafficInfo" to
// QueryInterface with itself, the interface deriving from the panel
// callback); whether a module's registration of the same name is refused or
// takes the name over is the host's registration policy
// (PanelHost::SetRegistrationKept), and a module's withdrawal never removes
// the host's. Slots 12-15 answer 32-bit BOOLs, true as 0x100 (nonzero with
// its low byte clear), so a caller that read them as one-byte bools would fail.
//
// Variable ids are the host's aircraft-variable ids (the id of "PLANE
// LATITUDE" is that of XML_PLANE_LATITUDE), unit ids those of
// get_units_enum, so aircraft_varget answers the same ids for the user's
// aircraft; the host writes the user's values as aircraft variables every
// step. Object 1 is the user's aircraft; the listing places it first unless
// SetUserPlace says otherwise (the interface does not promise that it is).
//
// Vehicles move on straight or turning tracks and climb or descend at their
// vertical speed; one on the ground stays at its height above ground.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/CCallbacks.h"

namespace simhost {

class PanelHost;

struct TrafficVehicle {
  uint32_t id = 0;
  std::string atcId;
  double latDeg = 0.0;
  double lonDeg = 0.0;
  double altFt = 0.0;
  double headingDeg = 0.0;   // true track
  double speedKt = 0.0;      // ground speed
  double vsFpm = 0.0;
  double turnDegPerSec = 0.0;  // positive to the right
  double groundElevFt = 0.0;   // terrain under the vehicle
  bool engineOn = true;
};

// Ways the traffic interface can misbehave, for tests of the module's guards.
enum class TrafficFault {
  None,
  Silent,          // answers no objects, no ids, nothing
  Fails,           // every read fails and leaves its output untouched
  OverCount,       // claims twice the ids asked for (writes only the limit)
  DuplicateIds,    // lists every object twice
  Unterminated,    // fills string buffers to the end without a terminator
  Multiplayer,     // a multiplayer session: positions, altitude, heading and a player's name only
  VanishingIds,    // every other listing leaves out every other vehicle
};

class TrafficHost {
 public:
  explicit TrafficHost(PanelHost& host);
  ~TrafficHost();
  TrafficHost(const TrafficHost&) = delete;
  TrafficHost& operator=(const TrafficHost&) = delete;

  // The user's aircraft; `vehicle.id` is ignored (always 1).
  void SetUser(const TrafficVehicle& vehicle);
  const TrafficVehicle& User() const { return m_user; }
  // Adds or replaces (by id) a scripted vehicle; ids 0 and 1 are refused.
  bool AddVehicle(const TrafficVehicle& vehicle);
  void RemoveVehicle(uint32_t id);
  const std::vector<TrafficVehicle>& Vehicles() const { return m_vehicles; }
  // By id, through an index (the traffic interface asks for every listed
  // vehicle's values every refresh); null for an id not there.
  const TrafficVehicle* Find(uint32_t id) const {
    if (id < m_slots.size() && m_slots[id] != 0) return &m_vehicles[m_slots[id] - 1];
    return FindOther(id);
  }

  // Where the user's aircraft stands in a listing: 0 first (the default),
  // n after the first n vehicles, -1 (or past the end) last.
  void SetUserPlace(int32_t place) { m_userPlace = place; }

  // Moves every vehicle and the user by `dtSec` and writes the user's
  // aircraft variables.
  void Step(double dtSec);
  void SetFault(TrafficFault fault) { m_fault = fault; }

  // The object registered under "ITrafficInfo", and its interface (the same object).
  host::IPanelCCallback* Service();
  host::ITrafficInfo* Interface();

  // What modules asked of the interface.
  uint64_t ListCalls() const;
  // The limit of the last listing asked for (0 before the first).
  uint32_t LastLimit() const;

 private:
  class InterfaceObject;
  void WriteUserVars();
  void Index(uint32_t id, size_t position);
  const TrafficVehicle* FindOther(uint32_t id) const;  // the user, or an id without a slot

  PanelHost& m_host;
  TrafficVehicle m_user;
  std::vector<TrafficVehicle> m_vehicles;
  // Where each vehicle is in m_vehicles, by id: the ids a scenario gives
  // (small numbers) by slot, position + 1 (0: none); any other in a map.
  static constexpr uint32_t kSlotIds = 1u << 16;
  std::vector<size_t> m_slots;
  std::unordered_map<uint32_t, size_t> m_otherIds;
  TrafficFault m_fault = TrafficFault::None;
  int32_t m_userPlace = 0;
  std::unique_ptr<InterfaceObject> m_interface;
};

// The aircraft-variable id of a traffic variable name ("PLANE LATITUDE"), or -1.
int32_t TrafficVariableId(const char* name);
// The units id of a traffic unit name ("FEET"; letter case ignored), or -1.
int32_t TrafficUnitId(const char* name);

}  // namespace simhost
