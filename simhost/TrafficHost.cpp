#include "simhost/TrafficHost.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "host/HostNames.h"
#include "simhost/PanelHost.h"
#include "simhost/Units.h"

namespace simhost {
namespace {

constexpr double kMetersPerFoot = 0.3048;
constexpr double kMpsPerKnot = 1852.0 / 3600.0;
constexpr double kMpsPerFpm = 0.3048 / 60.0;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr uint32_t kUserObjectId = 1;
constexpr char kInterfaceName[] = "ITrafficInfo";

bool SameIgnoringCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  // True only when both strings ended together: "ab" against "abc" stops with '\0' against 'c' and
  // does not match.
  return *a == *b;
}

// None marks an id that reads nothing. AtcId is text, so GetString serves it and BaseValue refuses
// it.
enum class Quantity { None, Lat, Lon, Alt, Vs, North, East, Heading, AtcId, Engine, IsUser, Agl };

struct VariableName {
  const char* name;
  Quantity quantity;
};
// Drives both the reads by id and the user's aircraft variables, so a new row takes effect in
// both. Two names may share a Quantity, as the two altitudes do.
const VariableName kVariables[] = {
    {"PLANE LATITUDE", Quantity::Lat},         {"PLANE LONGITUDE", Quantity::Lon},
    {"PLANE ALTITUDE", Quantity::Alt},         {"INDICATED ALTITUDE", Quantity::Alt},
    {"VELOCITY WORLD Y", Quantity::Vs},        {"VELOCITY WORLD Z", Quantity::North},
    {"VELOCITY WORLD X", Quantity::East},      {"PLANE HEADING DEGREES TRUE", Quantity::Heading},
    {"ATC ID", Quantity::AtcId},               {"ENG COMBUSTION", Quantity::Engine},
    {"IS USER SIM", Quantity::IsUser},         {"PLANE ALT ABOVE GROUND", Quantity::Agl},
};

constexpr size_t kVariableCount = sizeof(kVariables) / sizeof(kVariables[0]);

// The names' ids, looked up once: the host answers reads by id every frame.
const std::array<int32_t, kVariableCount>& VariableIds() {
  // Filled on the first call, in the order of kVariables, so index i means the same variable in
  // both. A name the host does not have leaves -1.
  static const std::array<int32_t, kVariableCount> ids = [] {
    std::array<int32_t, kVariableCount> found{};
    for (size_t i = 0; i < kVariableCount; ++i) found[i] = TrafficVariableId(kVariables[i].name);
    return found;
  }();
  return ids;
}

// What each aircraft-variable id reads, by id (index): a module reads every
// listed vehicle's values by id on every refresh.
std::vector<Quantity> QuantitiesById() {
  // Ids run from 1 to the count, hence one extra element; index 0 stays None.
  std::vector<Quantity> byId(static_cast<size_t>(host::kAircraftVarNameCount) + 1, Quantity::None);
  const auto& ids = VariableIds();
  for (size_t i = 0; i < kVariableCount; ++i) {
    // Skips names without an id, which would index out of range; if two names had the same id, the
    // first row would win.
    if (ids[i] > 0 && byId[static_cast<size_t>(ids[i])] == Quantity::None) {
      byId[static_cast<size_t>(ids[i])] = kVariables[i].quantity;
    }
  }
  return byId;
}

// The cosine and sine of the last track asked for: a module reads a
// vehicle's north and east velocities one after the other.
struct TrackCache {
  // NaN equals nothing, so the first call always computes.
  double trackDeg = std::numeric_limits<double>::quiet_NaN();
  double cosTrack = 0.0;
  double sinTrack = 0.0;
  void For(double headingDeg) {
    if (headingDeg == trackDeg) return;
    trackDeg = headingDeg;
    cosTrack = std::cos(headingDeg * kDegToRad);
    sinTrack = std::sin(headingDeg * kDegToRad);
  }
};

// The vehicle's value in the host's base unit of its kind.
bool BaseValue(const TrafficVehicle& v, bool isUser, Quantity q, TrackCache& track, double* out) {
  // Base units are degrees, metres and metres per second. A climb of 600 ft/min gives 600 * 0.3048
  // / 60 = 3.048 m/s; 100 kt on a heading of 90 gives about 51.4 m/s east and practically nothing
  // north.
  switch (q) {
    case Quantity::Lat: *out = v.latDeg; return true;
    case Quantity::Lon: *out = v.lonDeg; return true;
    case Quantity::Alt: *out = v.altFt * kMetersPerFoot; return true;
    case Quantity::Vs: *out = v.vsFpm * kMpsPerFpm; return true;
    case Quantity::North: track.For(v.headingDeg); *out = v.speedKt * track.cosTrack * kMpsPerKnot; return true;
    case Quantity::East: track.For(v.headingDeg); *out = v.speedKt * track.sinTrack * kMpsPerKnot; return true;
    case Quantity::Heading: *out = v.headingDeg; return true;
    case Quantity::Engine: *out = v.engineOn ? 1.0 : 0.0; return true;
    case Quantity::IsUser: *out = isUser ? 1.0 : 0.0; return true;
    case Quantity::Agl: *out = (v.altFt - v.groundElevFt) * kMetersPerFoot; return true;
    default: return false;
  }
}

}  // namespace

int32_t TrafficVariableId(const char* name) {
  if (name == nullptr) return -1;
  // Rewrites the name in the style of the host's table: "ATC ID" becomes "XML_ATC_ID".
  std::string wanted = "XML_";
  for (const char* c = name; *c != '\0'; ++c) wanted += *c == ' ' ? '_' : static_cast<char>(std::toupper(*c));
  for (size_t i = 0; i < host::kAircraftVarNameCount; ++i) {
    // Ids are the table position plus one, so 0 is never a valid id.
    if (wanted == host::kAircraftVarNames[i]) return static_cast<int32_t>(i + 1);
  }
  return -1;
}

// The units table is in lower case and compared exactly, so the name is lowered first: "FEET" is
// looked up as "feet" and gives 6.
int32_t TrafficUnitId(const char* name) {
  if (name == nullptr) return -1;
  std::string lower;
  for (const char* c = name; *c != '\0'; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return UnitsId(lower.c_str());
}

// The host's registered "ITrafficInfo" object and its interface in one (the
// interface derives from the panel callback). It makes no aircraft callback:
// a panel element on the host's "ITrafficInfo" cannot be made from it.
class TrafficHost::InterfaceObject final : public host::ITrafficInfo {
 public:
  explicit InterfaceObject(TrafficHost& owner) : m_owner(owner), m_quantities(QuantitiesById()) {}
  uint32_t HOST_THISCALL AddRef() override { return 1; }  // the host's own object: lives with the host
  uint32_t HOST_THISCALL Release() override { return 1; }
  void* HOST_THISCALL QueryInterface(const char* name) override {
    return SameIgnoringCase(name, kInterfaceName) ? static_cast<host::ITrafficInfo*>(this) : nullptr;
  }
  uint32_t HOST_THISCALL GetVersion() override { return 1; }
  host::IAircraftCCallback* HOST_THISCALL CreateAircraftCCallback(uint32_t) override { return nullptr; }
  bool HOST_THISCALL ConvertStringToProperty(const char*, int32_t*) override { return false; }
  bool HOST_THISCALL ConvertPropertyToString(int32_t, const char**) override { return false; }
  bool HOST_THISCALL GetPropertyUnits(int32_t, int32_t*) override { return false; }
  int32_t HOST_THISCALL GetVariableId(const char* name) override {
    return Silent() ? 0 : TrafficVariableId(name);
  }
  int32_t HOST_THISCALL GetUnitId(const char* name) override { return Silent() ? 0 : TrafficUnitId(name); }
  uint32_t HOST_THISCALL GetObjectsInRadius(double radiusM, uint32_t maximum, uint32_t* ids) override {
    const TrafficVehicle& user = m_owner.m_user;
    return List(user.latDeg, user.lonDeg, radiusM, maximum, ids);
  }
  uint32_t HOST_THISCALL GetObjectsNearPoint(double latitudeDeg, double longitudeDeg, double, double radiusM,
                                             uint32_t maximum, uint32_t* ids) override {
    return List(latitudeDeg, longitudeDeg, radiusM, maximum, ids);
  }
  host::HostBool HOST_THISCALL GetNumber(uint32_t objectId, int32_t variableId, int32_t unitId, double* value,
                                         int32_t) override {
    if (Silent() || m_owner.m_fault == TrafficFault::Fails || value == nullptr) return kFalse;
    const TrafficVehicle* v = m_owner.Find(objectId);
    double base = 0.0;
    if (v == nullptr || !BaseValue(*v, objectId == kUserObjectId, QuantityOf(variableId), m_track, &base)) {
      return kFalse;
    }
    *value = FromBaseUnits(base, unitId);
    return kTrue;
  }
  host::HostBool HOST_THISCALL GetString(uint32_t objectId, int32_t variableId, char* buffer, uint32_t length,
                                         int32_t) override {
    if (Silent() || m_owner.m_fault == TrafficFault::Fails || buffer == nullptr || length == 0) return kFalse;
    const TrafficVehicle* v = m_owner.Find(objectId);
    if (v == nullptr || QuantityOf(variableId) != Quantity::AtcId) return kFalse;
    if (m_owner.m_fault == TrafficFault::Unterminated) {
      std::memset(buffer, 'W', length);
      return kTrue;
    }
    std::strncpy(buffer, v->atcId.c_str(), length - 1);
    buffer[length - 1] = '\0';
    return kTrue;
  }
  // The stand-in host has no aircraft database.
  host::HostBool HOST_THISCALL GetDatabaseInfo(uint32_t, char* fileBuffer, uint32_t length, uint32_t*) override {
    if (fileBuffer != nullptr && length > 0) fileBuffer[0] = '\0';
    return kFalse;
  }
  host::HostBool HOST_THISCALL IsMultiplayerActive() override {
    return m_owner.m_fault == TrafficFault::Multiplayer ? kTrue : kFalse;
  }
  // In a multiplayer session every vehicle is a player, named by its ATC id;
  // otherwise they are AI traffic, with no player's name.
  const char* HOST_THISCALL GetPlayerName(uint32_t objectId) override {
    if (Silent() || m_owner.m_fault == TrafficFault::Fails) return nullptr;
    const TrafficVehicle* v = m_owner.Find(objectId);
    if (v == nullptr) return nullptr;
    if (m_owner.m_fault == TrafficFault::Unterminated) return kLongIdentifier;
    if (m_owner.m_fault != TrafficFault::Multiplayer && objectId != kUserObjectId) return "";
    m_identifier = v->atcId;
    return m_identifier.c_str();
  }

  uint64_t listCalls = 0;
  uint32_t lastLimit = 0;

 private:
  // A BOOL the way the host's own code returns one: any nonzero value is
  // true, so the true here has its low byte clear, as a caller that reads
  // only AL (a one-byte bool) would get wrong.
  static constexpr host::HostBool kTrue = 0x100;
  static constexpr host::HostBool kFalse = 0;
  static constexpr char kLongIdentifier[] = "IDENTIFIER-FAR-LONGER-THAN-TEN-CHARACTERS";
  bool Silent() const { return m_owner.m_fault == TrafficFault::Silent; }
  // Ids come from the module, so zero, negative and too large ones are turned into None instead of
  // indexing the table.
  Quantity QuantityOf(int32_t variableId) const {
    return variableId > 0 && static_cast<size_t>(variableId) < m_quantities.size()
               ? m_quantities[static_cast<size_t>(variableId)]
               : Quantity::None;
  }

  // The objects within `radiusM` metres of a point, the user among them at
  // the place the owner gives it.
  uint32_t List(double latDeg, double lonDeg, double radiusM, uint32_t maximum, uint32_t* ids) {
    ++listCalls;
    lastLimit = maximum;
    if (Silent() || ids == nullptr || maximum == 0) return 0;
    std::vector<uint32_t>& found = m_found;  // kept between listings: listing allocates nothing
    found.clear();
    const double cosLat = std::cos(latDeg * kDegToRad);
    auto within = [&](const TrafficVehicle& v) {
      // Flat-earth distance is plenty for choosing what is near.
      const double dy = (v.latDeg - latDeg) * 60.0 * 1852.0;
      const double dx = (v.lonDeg - lonDeg) * 60.0 * 1852.0 * cosLat;
      const double squared = dx * dx + dy * dy;
      // A vehicle whose position is not a finite number, or so far off that
      // its squared distance is beyond a double, is listed: the module must
      // survive it. The square itself is compared: x87 code may hold it in
      // the unit's wider exponent range, where its root comes out finite.
      const bool beyondDouble = !(squared <= std::numeric_limits<double>::max());
      return std::sqrt(squared) <= radiusM || beyondDouble;
    };
    for (const TrafficVehicle& v : m_owner.m_vehicles) {
      if (within(v)) found.push_back(v.id);
    }
    if (within(m_owner.m_user)) {
      const size_t place = m_owner.m_userPlace < 0 ? found.size()
                                                   : std::min(found.size(), static_cast<size_t>(m_owner.m_userPlace));
      found.insert(found.begin() + static_cast<std::ptrdiff_t>(place), kUserObjectId);
    }
    if (m_owner.m_fault == TrafficFault::DuplicateIds) {
      const std::vector<uint32_t> once = found;
      found.clear();
      for (uint32_t id : once) {
        found.push_back(id);
        found.push_back(id);
      }
    }
    if (m_owner.m_fault == TrafficFault::VanishingIds && listCalls % 2 == 0) {
      std::vector<uint32_t> kept;
      for (size_t i = 0; i < found.size(); i += 2) kept.push_back(found[i]);
      found.swap(kept);
    }
    const size_t n = std::min(found.size(), static_cast<size_t>(maximum));
    std::copy(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n), ids);
    if (m_owner.m_fault == TrafficFault::OverCount) return maximum * 2 + 5;
    return static_cast<uint32_t>(n);
  }

  TrafficHost& m_owner;
  const std::vector<Quantity> m_quantities;
  std::string m_identifier;
  std::vector<uint32_t> m_found;
  TrackCache m_track;
};

TrafficHost::TrafficHost(PanelHost& host) : m_host(host), m_interface(new InterfaceObject(*this)) {
  m_user.id = kUserObjectId;
  m_user.atcId = "USER";
  m_host.RegisterHostCCallback(kInterfaceName, static_cast<host::IPanelCCallback*>(m_interface.get()));
  WriteUserVars();
}

TrafficHost::~TrafficHost() {
  // The host may be gone already (a run that outlives its simulation).
  if (CurrentPanelHost() == &m_host) m_host.WithdrawHostCCallback(kInterfaceName);
}

void TrafficHost::SetUser(const TrafficVehicle& vehicle) {
  m_user = vehicle;
  // Set after the copy, which brought the caller's id along.
  m_user.id = kUserObjectId;
  WriteUserVars();
}

bool TrafficHost::AddVehicle(const TrafficVehicle& vehicle) {
  if (vehicle.id <= kUserObjectId) return false;
  // Replacing in place keeps the vehicle's position, so the index needs no change. The const_cast
  // only undoes the const that Find adds to a member of this object.
  if (TrafficVehicle* known = const_cast<TrafficVehicle*>(Find(vehicle.id))) {
    *known = vehicle;
    return true;
  }
  // May move the whole vector, so pointers obtained from Find earlier must not be used afterwards.
  m_vehicles.push_back(vehicle);
  Index(vehicle.id, m_vehicles.size() - 1);
  return true;
}

void TrafficHost::RemoveVehicle(uint32_t id) {
  const TrafficVehicle* known = Find(id);
  // The user is not in m_vehicles, and the position computed below would be meaningless for it.
  if (known == nullptr || known == &m_user) return;
  m_vehicles.erase(m_vehicles.begin() + (known - m_vehicles.data()));
  // The vehicles after it moved up: index them all again.
  m_slots.clear();
  m_otherIds.clear();
  for (size_t i = 0; i < m_vehicles.size(); ++i) Index(m_vehicles[i].id, i);
}

void TrafficHost::Index(uint32_t id, size_t position) {
  if (id < kSlotIds) {
    if (id >= m_slots.size()) m_slots.resize(static_cast<size_t>(id) + 1, 0);
    // Zero means no vehicle, so positions are stored one higher: id 7 at position 0 stores 1 in
    // slot 7.
    m_slots[id] = position + 1;
  } else {
    m_otherIds[id] = position;
  }
}

const TrafficVehicle* TrafficHost::FindOther(uint32_t id) const {
  // The user is never indexed, so Find always ends up here for id 1.
  if (id == kUserObjectId) return &m_user;
  // Small ids live only in the slots, and Find has already looked there.
  if (id < kSlotIds) return nullptr;
  const auto found = m_otherIds.find(id);
  return found != m_otherIds.end() ? &m_vehicles[found->second] : nullptr;
}

namespace {

void Move(TrafficVehicle& v, double dtSec) {
  // Knots times hours gives nautical miles, and 60 of them make a degree of latitude: 360 kt for
  // 10 s is 1 nm, or 1/60 degree due north.
  const double nm = v.speedKt * dtSec / 3600.0;
  const double trackRad = v.headingDeg * kDegToRad;
  v.latDeg += nm * std::cos(trackRad) / 60.0;
  const double cosLat = std::cos(v.latDeg * kDegToRad);
  // Close to a pole the division would blow up, so longitude is left alone there.
  if (std::fabs(cosLat) > 1e-9) v.lonDeg += nm * std::sin(trackRad) / (60.0 * cosLat);
  // A descent stops at the terrain: at 505 ft over ground at 500 ft, one second at -600 ft/min
  // would give 495, so 500 is kept.
  v.altFt = std::max(v.groundElevFt, v.altFt + v.vsFpm * dtSec / 60.0);
  // Adding 360 keeps a left turn through north positive: 2 - 5 + 360 = 357. The turn counts from
  // the next step on, as the move above used the old heading.
  v.headingDeg = std::fmod(v.headingDeg + v.turnDegPerSec * dtSec + 360.0, 360.0);
}

}  // namespace

void TrafficHost::Step(double dtSec) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dtSec > 0.0)) return;
  Move(m_user, dtSec);
  for (TrafficVehicle& v : m_vehicles) Move(v, dtSec);
  WriteUserVars();
}

void TrafficHost::WriteUserVars() {
  TrackCache track;
  const auto& ids = VariableIds();
  for (size_t i = 0; i < kVariableCount; ++i) {
    double base = 0.0;
    // Uses the same BaseValue as GetNumber, so both routes agree on the user's values. "ATC ID"
    // has no number and is skipped.
    if (BaseValue(m_user, true, kVariables[i].quantity, track, &base)) m_host.SetAircraftVar(ids[i], base);
  }
}

host::IPanelCCallback* TrafficHost::Service() { return m_interface.get(); }
host::ITrafficInfo* TrafficHost::Interface() { return m_interface.get(); }
uint64_t TrafficHost::ListCalls() const { return m_interface->listCalls; }
uint32_t TrafficHost::LastLimit() const { return m_interface->lastLimit; }

}  // namespace simhost
