/*
 * Turns the host's traffic service into a list of vehicle records placed relative to the user's
 * aircraft. Each successful UpdateTraffic queries the objects in a radius, fills a second buffer,
 * computes geometry and matches each vehicle by object id with its record from the previous
 * refresh. That pair and the time between the refreshes feed the alert classification and the
 * selection. The buffers are swapped at the end, so this refresh becomes the history for the next.
 */
#include "trafficscope/TrafficData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "host/Tokens.h"
#include "trafficscope/DisplayDefaults.h"
#include "trafficscope/TrafficLink.h"
#include "trafficscope/TrafficProperties.h"

namespace trafficscope {
namespace {

// Position matters: the constructor stores the id of entry i in m_varIds[i], and Number and
// UserVar index that array by Var. A reordered name would silently read another quantity.
const char* const kVarNames[] = {"PLANE LATITUDE",   "PLANE LONGITUDE",  "PLANE ALTITUDE",
                                 "INDICATED ALTITUDE", "VELOCITY WORLD Y", "VELOCITY WORLD Z",
                                 "VELOCITY WORLD X", "PLANE HEADING DEGREES TRUE", "ATC ID",
                                 "ENG COMBUSTION",   "IS USER SIM",      "PLANE ALT ABOVE GROUND"};
// Indexed by Unit in the same way, so the order must match that enumeration.
const char* const kUnitNames[] = {"FEET", "BOOL", "DEGREES", "KNOTS", "FEET PER MINUTE"};

// Copies at most `chars` characters of `text` and always terminates.
void CopyId(char (&out)[kAtcIdChars + 1], const char* text) {
  // Clearing all bytes supplies the terminator, as the loop never writes the last one; a null text
  // gives an empty identifier.
  std::memset(out, 0, sizeof(out));
  if (text == nullptr) return;
  for (int i = 0; i < kAtcIdChars && text[i] != '\0'; ++i) out[i] = text[i];
}

// The sort and the binary search in UpdateTraffic must use this same order.
bool ById(const VehicleRecord& a, const VehicleRecord& b) { return a.objectId < b.objectId; }

}  // namespace

TrafficData::TrafficData() : m_windows(kTcasDefaults.windows) {
  // Ids stay at -1 if one of the returns below is taken before the lookups.
  std::fill(std::begin(m_varIds), std::end(m_varIds), -1);
  std::fill(std::begin(m_unitIds), std::end(m_unitIds), -1);
  std::memset(&m_selected, 0, sizeof(m_selected));
  StartToken(m_elapsed, host::ELAPSED_SECONDS);
  m_previousElapsedSec = gaugekit::TokenValue(m_elapsed);
  const host::PanelServicesTable* panels = Panels();
  if (panels == nullptr || panels->panel_get_registered_c_callback == nullptr) return;
  m_service = static_cast<host::IPanelCCallback*>(panels->panel_get_registered_c_callback(kTrafficInfoName));
  if (m_service == nullptr) return;
  // The registered callback is only the way in; the traffic interface is asked of it by the same
  // name.
  m_traffic = static_cast<host::ITrafficInfo*>(m_service->QueryInterface(kTrafficInfoName));
  if (m_traffic == nullptr) return;
  for (int i = 0; i < kVarCount; ++i) m_varIds[i] = m_traffic->GetVariableId(kVarNames[i]);
  for (int i = 0; i < kUnitCount; ++i) m_unitIds[i] = m_traffic->GetUnitId(kUnitNames[i]);
}

TrafficData::~TrafficData() = default;

double TrafficData::Number(uint32_t objectId, Var var, Unit unit) {
  // Preset so that a query that writes nothing yields 0. Callers must have checked m_traffic.
  double value = 0.0;
  m_traffic->GetNumber(objectId, m_varIds[var], m_unitIds[unit], &value, 1);
  return value;
}

// Reads the user's own aircraft from the panel service rather than the traffic interface, with the
// same ids; 0 when the service is unavailable.
double TrafficData::UserVar(Var var, Unit unit) const {
  const host::PanelServicesTable* panels = Panels();
  if (panels == nullptr || panels->aircraft_varget == nullptr) return 0.0;
  return panels->aircraft_varget(m_varIds[var], m_unitIds[unit], 0);
}

// Fills what the source reports; distances, bearing and altitude difference come later in
// UpdateTraffic. With positionsOnly, speeds, height above ground and the user flag stay 0 from the
// clearing.
void TrafficData::Fill(VehicleRecord& r, uint32_t objectId, bool positionsOnly) {
  std::memset(&r, 0, sizeof(r));
  r.objectId = static_cast<int32_t>(objectId);
  r.category = kUnclassified;
  r.latitudeDeg = Number(objectId, kLat, kDegrees);
  r.longitudeDeg = Number(objectId, kLon, kDegrees);
  if (positionsOnly) {
    r.altitudeFt = Number(objectId, kPlaneAlt, kFeet);
    CopyId(r.atcId, m_traffic->GetPlayerName(objectId));
    // Not queried in this mode, so a nonzero value is set in place of the cleared 0.
    r.engineCombustion = 1.0;
    // Heading stands in for track here, as there are no velocities to derive one from.
    r.trackDeg = Number(objectId, kHeadingTrue, kDegrees);
    return;
  }
  r.altitudeFt = Number(objectId, kIndicatedAlt, kFeet);
  // One byte more than offered, so an answer that fills all ten stays terminated.
  char id[kAtcIdChars + 1] = {};
  m_traffic->GetString(objectId, m_varIds[kAtcId], id, kAtcIdChars, 0);
  id[kAtcIdChars] = '\0';
  CopyId(r.atcId, id);
  r.engineCombustion = Number(objectId, kEngine, kBool);
  r.isUser = Number(objectId, kIsUser, kBool);
  r.verticalSpeedFpm = Number(objectId, kVelY, kFeetPerMinute);
  r.velocityNorthKt = Number(objectId, kVelZ, kKnots);
  r.velocityEastKt = Number(objectId, kVelX, kKnots);
  r.heightAboveGroundFt = Number(objectId, kAltAboveGround, kFeet);
}

// An early return before the swap keeps the old list, its count and its time stamp, so the next
// successful refresh measures its interval from the last completed one. The thresholds are stored
// even then.
int32_t TrafficData::UpdateTraffic(int32_t limit, double radiusNm, const AlertThresholds& thresholds) {
  SetThresholds(thresholds);
  if (m_traffic == nullptr || limit <= 0) return 0;
  limit = std::min(limit, kMaxVehicleLimit);
  if (!m_ids.Hold(limit)) return 0;
  uint32_t* ids = m_ids.items;
  std::fill(ids, ids + limit, 0u);
  const uint32_t answered = m_traffic->GetObjectsInRadius(radiusNm * kMetersPerNm, static_cast<uint32_t>(limit), ids);
  // A source that claims more than it was allowed to write is held to the limit.
  const int32_t n = static_cast<int32_t>(std::min<uint32_t>(answered, static_cast<uint32_t>(limit)));
  if (n == 0) return 0;
  if (!m_fresh.Hold(n)) return n;
  VehicleRecord* fresh = m_fresh.items;
  // Cleared only once there are results, so the selection below starts afresh among this refresh's
  // vehicles.
  std::memset(&m_selected, 0, sizeof(m_selected));
  const bool positionsOnly = m_traffic->IsMultiplayerActive() != 0;
  for (int32_t i = 0; i < n; ++i) Fill(fresh[i], ids[i], positionsOnly);

  TrafficLink().RefreshToken(m_elapsed);
  const double nowSec = gaugekit::TokenValue(m_elapsed);
  const double dtSec = nowSec - m_previousElapsedSec;
  VehicleRecord* const vehicles = m_vehicles.items;
  // The previous list is still in the order the source answered; sorting it allows the binary
  // search below.
  std::sort(vehicles, vehicles + m_count, ById);

  const double userLat = UserVar(kLat, kDegrees);
  const double userLon = UserVar(kLon, kDegrees);
  const double userAlt = UserVar(kIndicatedAlt, kFeet);
  const double userVs = UserVar(kVelY, kFeetPerMinute);
  for (int32_t i = 0; i < n; ++i) {
    VehicleRecord& r = fresh[i];
    const RangeBearing rb = GreatCircle(userLat, userLon, r.latitudeDeg, r.longitudeDeg);
    r.distanceNm = rb.distanceNm;
    r.bearingDeg = rb.bearingDeg;
    r.altitudeDiffFt = r.altitudeFt - userAlt;
    const double horizontalFt = r.distanceNm * kMetersPerNm * kFeetPerMeter;
    // Pythagoras in feet: 3000 up and 4000 across give 5000.
    r.slantRangeFt = std::sqrt(r.altitudeDiffFt * r.altitudeDiffFt + horizontalFt * horizontalFt);
    if (!positionsOnly) {
      // East before north in atan2 gives degrees clockwise from north. Due west is -90, then 270
      // after adding 360; due east becomes 450, which fmod brings back to 90.
      r.trackDeg = std::fmod(std::atan2(r.velocityEastKt, r.velocityNorthKt) * kDegPerRad + 360.0, 360.0);
      r.groundSpeedKt = std::sqrt(r.velocityNorthKt * r.velocityNorthKt + r.velocityEastKt * r.velocityEastKt);
    }
    if (r.slantRangeFt < 3.0) {  // the user's own aircraft
      r.distanceNm = 0.0;
      r.slantRangeFt = 0.0;
      // Skips classification, so this record keeps kUnclassified and is never offered for
      // selection.
      continue;
    }
    // Classification needs history and elapsed time. The first refresh has no history, a standing
    // clock gives 0, and the negated test also rejects NaN.
    if (m_count == 0 || !(dtSec > 0.0)) continue;
    const VehicleRecord* end = vehicles + m_count;
    const VehicleRecord* previous = std::lower_bound(static_cast<const VehicleRecord*>(vehicles), end, r, ById);
    // lower_bound finds the first id not below the one sought: among 4 and 9, looking for 7 stops
    // at 9. The equality test rejects that, so a newly seen vehicle stays unclassified until a
    // later refresh.
    if (previous == end || previous->objectId != r.objectId) continue;
    ClassifyVehicle(r, *previous, dtSec, userVs, positionsOnly, m_windows, m_thresholds);
    SelectVehicle(r, m_selected);
  }

  m_previousElapsedSec = nowSec;
  // The swap must come after the loop, which reads the old records; m_count has to change with it
  // to describe the new list.
  m_vehicles.Swap(m_fresh);
  m_count = n;
  return n;
}

}  // namespace trafficscope
