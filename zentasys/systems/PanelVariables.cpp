/*
 * Ties two parallel arrays, names and handles, together by index: a position means the same
 * variable in both. The enum in the header fixes some of those positions for code. PanelVar reads
 * a handle with a bounds check, while IsStoredWithFlight decides from the index alone and never
 * looks at the handle.
 */
#include "zentasys/systems/PanelVariables.h"

// Inserting or moving a name shifts its neighbours away from their enum values; "Wheel steer", for
// instance, must stay at 21. A dropped entry still compiles and leaves a null pointer at the end.
const char* const kPanelVariableNames[kPanelVariableCount] = {
    "AP_BankH", "AP bok on", "AP prod on", "AP KV", "AP_PitcH",  // 0..4
    "AP_bokP", "AP Alt hold", "AP_prodP", "AP_Master", "AP_PitcC",  // 5..9
    "bok ready", "prod ready", "PitchKD", "PitchKP", "PitchKI",  // 10..14
    "BankKD", "BankKP", "BankKI", "AltKD", "AltKP",  // 15..19
    "AltKI", "Wheel steer", "DragChute", "PT1500", "PO4500",  // 20..24
    "AGB on", "Bank1 deviation", "Pitch1 deviation", "AGI on", "Bank2 deviation",  // 25..29
    "Pitch2 deviation", "Eng1 start", "Eng2 start", "AP warm", "ARK1_Band",  // 30..34
    "ARK1_Tune_Coarse", "ARK2_Band", "ARK2_Tune_Coarse", "ARK1 on", "ARK2 on",  // 35..39
    "ARK1 Radial", "ARK2 Radial", "ARK select", "ASKR Power", "bat sw1",  // 40..44
    "bat sw2", "ChuteReady", "DAK Power", "DAK Way", "DAK Speed",  // 45..49
    "DC volts", "Eng start main", "Eng start type", "Eng start mode", "EUP on",  // 50..54
    "KS8 Primary Course Signal", "KS8 Secondary Course Signal", "NKP Course Selector", "SP_1", "SP_2",  // 55..59
    "RV mode", "KS8 Mode Selector", "KS8 Course Selector", "KS8 Hemisphere Switch", "KS8 GyroUnit Switch",  // 60..64
    "KS8 Latitude Selector", "KS8 Coord Button", "KS8 AZS State", "KS8 Power Source Line", "Light Bright",  // 65..69
    "Light ANO", "Light ret", "NAS1 S coordinate", "NAS1 V coordinate", "NAS1 Mode Switch",  // 70..74
    "NAS1 Counters Switch", "PO double", "PITOT2 HEAT", "PPS on", "RSBN_Azimuth",  // 75..79
    "RSBN_Orbit", "RSBN_Orbita", "RSBN_channel1", "RSBN_channel10", "RSBN_mode",  // 80..84
    "RSBN_Course_set", "RSBN_Target_angle", "RSBN_Target_dist", "RSBN power", "RV on",  // 85..89
    "spu", "Trim on", "FS left auto", "FS right auto", "USH MagVar Selector",  // 90..94
    "NAS1 WC Course", "NAS1 WC NavWind Angle", "NAS1 WC NavWind Speed", "NAS1 Map Angle", "KPPM mode",  // 95..99
};

// Starts all null, so PanelVar returns null for an entry until its handle is stored.
CNamedVar* g_namedVars[kPanelVariableCount] = {};

// The range test relies on the coefficients staying contiguous: 12 and 20 are refused, 21 is
// accepted.
bool IsStoredWithFlight(size_t index) {
  if (index >= kPanelVariableCount) return false;
  if (index >= kPitchKD && index <= kAltKI) return false;
  return index != kDragChute && index != kChuteReady;
}

// A negative value converted to size_t becomes huge and fails this same test.
CNamedVar* PanelVar(size_t index) { return index < kPanelVariableCount ? g_namedVars[index] : nullptr; }
