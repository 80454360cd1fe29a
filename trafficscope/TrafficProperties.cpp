/*
 * Translates between property names and ids through one table indexed by id. A name is first tried
 * against the drawables, whose ids depend on the registration kind, and only then against the
 * shared rows. The reverse lookup indexes the table directly and ignores the kind.
 */
#include "trafficscope/TrafficProperties.h"

namespace trafficscope {
namespace {

// Names of ids 2..29, index = id; a second name where the panel has one.
struct PropertyNames {
  const char* name;
  const char* alias;
};
// Rows must stay in PropertyId order, since a row's position is its id. Rows 0 and 1 serve only
// the id-to-name direction, as the name search starts at kPropRange.
const PropertyNames kNames[kLastPropertyId + 1] = {
    {"radar", nullptr},
    {"tcas", nullptr},
    {"range", "TCASRange"},
    {"brightness", "TCASBrightness"},
    {"mouseRelPosX", nullptr},
    {"mouseRelPosY", nullptr},
    {"ToolTip", nullptr},
    {"Selected", nullptr},
    {"TimeMaxListedVeh", nullptr},
    {"TimeMinListedVeh", nullptr},
    {"DistMaxListedVeh", nullptr},
    {"DistMinListedVeh", nullptr},
    {"AltMaxListedVeh", nullptr},
    {"AltMinListedVeh", nullptr},
    {"ToolTipId", nullptr},
    {"ToolTipAlt", nullptr},
    {"ToolTipDist", nullptr},
    {"ToolTipBrg", nullptr},
    {"ToolTipAltDiff", nullptr},
    {"ToolTipTrackAngle", nullptr},
    {"ToolTipGroundSpeed", nullptr},
    {"SelectedId", nullptr},
    {"SelectedAlt", nullptr},
    {"SelectedDist", nullptr},
    {"SelectedBrg", nullptr},
    {"SelectedAltDiff", nullptr},
    {"SelectedTrackAngle", nullptr},
    {"SelectedGroundSpeed", nullptr},
    {"ToolTipRadAlt", nullptr},
    {"SelectedRadAlt", nullptr},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameName(const char* a, const char* b) {
  // Also lets the search pass a missing alias without a check of its own.
  if (a == nullptr || b == nullptr) return false;
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
  }
  // Equal only if both strings ended together: "range" against "ranges" compares the terminator
  // with 's'.
  return *a == *b;
}

bool PropertyIdForName(int32_t kind, const char* name, int32_t* id) {
  if (name == nullptr || id == nullptr) return false;
  int32_t found = -1;
  // Case is ignored, so "TCAS" gives id 1 on the map but id 0 for any other kind.
  if (kind == kTrafficMapKind) {
    if (SameName(name, "radar")) found = kPropRadar;
    else if (SameName(name, "tcas")) found = kPropTcas;
  } else if (SameName(name, "TCAS")) {
    found = kPropRadar;
  }
  for (int32_t i = kPropRange; found < 0 && i <= kLastPropertyId; ++i) {
    if (SameName(name, kNames[i].name) || SameName(name, kNames[i].alias)) found = i;
  }
  if (found < 0) return false;
  *id = found;
  return true;
}

const char* CanonicalPropertyName(int32_t id) {
  if (id < 0 || id > kLastPropertyId) return nullptr;
  return kNames[id].name;
}

bool IsStringProperty(int32_t id) { return id == kPropToolTip || id == kPropToolTipId || id == kPropSelectedId; }

}  // namespace trafficscope
