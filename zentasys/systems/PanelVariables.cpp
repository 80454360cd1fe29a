/*
 * Defines the shared handle table, null until filled, and two bounds-checked index queries.
 */
#include "zentasys/systems/PanelVariables.h"

CNamedVar* g_namedVars[kPanelVariableCount] = {};

bool IsStoredWithFlight(size_t index) {
  if (index >= kPanelVariableCount) return false;
  // Drops 12 to 20; 11 and 21 stay.
  if (index >= kPitchKD && index <= kAltKI) return false;
  return index != kDragChute && index != kChuteReady;
}

CNamedVar* PanelVar(size_t index) { return index < kPanelVariableCount ? g_namedVars[index] : nullptr; }
