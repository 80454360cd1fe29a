// The named properties of the traffic callbacks: ids shared by the
// name-to-id, id-to-name, units, read and write operations. Names match
// without regard to ASCII case.
#pragma once

#include <cstdint>

namespace trafficscope {

enum PropertyId : int32_t {
  kPropRadar = 0,  // drawable kind 0 ("radar" on "TrafficMap", "TCAS" on "ITrafficInfo")
  kPropTcas = 1,   // drawable kind 1 ("tcas", "TrafficMap" only)
  kPropRange = 2,
  kPropBrightness = 3,
  kPropMouseRelPosX = 4,
  kPropMouseRelPosY = 5,
  kPropToolTip = 6,
  kPropSelected = 7,
  kPropTimeMaxListedVeh = 8,
  kPropTimeMinListedVeh = 9,
  kPropDistMaxListedVeh = 10,
  kPropDistMinListedVeh = 11,
  kPropAltMaxListedVeh = 12,
  kPropAltMinListedVeh = 13,
  kPropToolTipId = 14,
  kPropToolTipAlt = 15,
  kPropToolTipDist = 16,
  kPropToolTipBrg = 17,
  kPropToolTipAltDiff = 18,
  kPropToolTipTrackAngle = 19,
  kPropToolTipGroundSpeed = 20,
  kPropSelectedId = 21,
  kPropSelectedAlt = 22,
  kPropSelectedDist = 23,
  kPropSelectedBrg = 24,
  kPropSelectedAltDiff = 25,
  kPropSelectedTrackAngle = 26,
  kPropSelectedGroundSpeed = 27,
  kPropToolTipRadAlt = 28,
  kPropSelectedRadAlt = 29,
};
constexpr int32_t kLastPropertyId = 29;

// Which registration asks: "TrafficMap" (0) names its drawables "radar" and
// "tcas", "ITrafficInfo" (1) names only one, "TCAS", as id 0.
enum PanelCallbackKind : int32_t { kTrafficMapKind = 0, kTrafficInfoKind = 1 };

constexpr char kTrafficMapName[] = "TrafficMap";
constexpr char kTrafficInfoName[] = "ITrafficInfo";

// The id named `name` for a callback of `kind`; false (id untouched) for
// null arguments or an unknown name.
bool PropertyIdForName(int32_t kind, const char* name, int32_t* id);
// The canonical name of `id` ("radar" for 0, "tcas" for 1), or null above 29.
const char* CanonicalPropertyName(int32_t id);
// True for the string-valued properties (ToolTip, ToolTipId, SelectedId).
bool IsStringProperty(int32_t id);

// ASCII case-insensitive equality; false when either is null.
bool SameName(const char* a, const char* b);

}  // namespace trafficscope
