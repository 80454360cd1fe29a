// The hundred named variables zentasys shares with the panel's gauges and
// with navcomplex, by index. CSystemSaveLoad creates their handles in index
// order and destroys them; an entry whose handle could not be allocated stays
// null and its users skip it.
#pragma once

#include <array>
#include <cstddef>

#include "gaugekit/VariableUnits.h"

class CNamedVar;

constexpr size_t kPanelVariableCount = 100;

// Each name with the unit zentasys reads or writes it in; null for those it
// only registers and keeps with the flight (their units are the panel's).
inline constexpr gaugekit::VariableUnit kPanelVariables[kPanelVariableCount] = {
    {"AP_BankH", &gaugekit::kDegree},  // 0
    {"AP bok on", &gaugekit::kNumber},  // 1
    {"AP prod on", &gaugekit::kNumber},  // 2
    {"AP KV", &gaugekit::kNumber},  // 3
    {"AP_PitcH", &gaugekit::kDegree},  // 4
    {"AP_bokP", nullptr},  // 5
    {"AP Alt hold", &gaugekit::kMeters},  // 6
    {"AP_prodP", nullptr},  // 7
    {"AP_Master", nullptr},  // 8
    {"AP_PitcC", nullptr},  // 9
    {"bok ready", nullptr},  // 10
    {"prod ready", nullptr},  // 11
    {"PitchKD", &gaugekit::kNumber},  // 12
    {"PitchKP", &gaugekit::kNumber},  // 13
    {"PitchKI", &gaugekit::kNumber},  // 14
    {"BankKD", &gaugekit::kNumber},  // 15
    {"BankKP", &gaugekit::kNumber},  // 16
    {"BankKI", &gaugekit::kNumber},  // 17
    {"AltKD", &gaugekit::kNumber},  // 18
    {"AltKP", &gaugekit::kNumber},  // 19
    {"AltKI", &gaugekit::kNumber},  // 20
    {"Wheel steer", &gaugekit::kNumber},  // 21
    {"DragChute", &gaugekit::kNumber},  // 22
    {"PT1500", nullptr},  // 23
    {"PO4500", nullptr},  // 24
    {"AGB on", nullptr},  // 25
    {"Bank1 deviation", nullptr},  // 26
    {"Pitch1 deviation", nullptr},  // 27
    {"AGI on", nullptr},  // 28
    {"Bank2 deviation", nullptr},  // 29
    {"Pitch2 deviation", nullptr},  // 30
    {"Eng1 start", nullptr},  // 31
    {"Eng2 start", nullptr},  // 32
    {"AP warm", nullptr},  // 33
    {"ARK1_Band", nullptr},  // 34
    {"ARK1_Tune_Coarse", nullptr},  // 35
    {"ARK2_Band", nullptr},  // 36
    {"ARK2_Tune_Coarse", nullptr},  // 37
    {"ARK1 on", nullptr},  // 38
    {"ARK2 on", nullptr},  // 39
    {"ARK1 Radial", nullptr},  // 40
    {"ARK2 Radial", nullptr},  // 41
    {"ARK select", nullptr},  // 42
    {"ASKR Power", nullptr},  // 43
    {"bat sw1", nullptr},  // 44
    {"bat sw2", nullptr},  // 45
    {"ChuteReady", nullptr},  // 46
    {"DAK Power", nullptr},  // 47
    {"DAK Way", nullptr},  // 48
    {"DAK Speed", nullptr},  // 49
    {"DC volts", nullptr},  // 50
    {"Eng start main", nullptr},  // 51
    {"Eng start type", nullptr},  // 52
    {"Eng start mode", nullptr},  // 53
    {"EUP on", nullptr},  // 54
    {"KS8 Primary Course Signal", nullptr},  // 55
    {"KS8 Secondary Course Signal", nullptr},  // 56
    {"NKP Course Selector", nullptr},  // 57
    {"SP_1", nullptr},  // 58
    {"SP_2", nullptr},  // 59
    {"RV mode", nullptr},  // 60
    {"KS8 Mode Selector", nullptr},  // 61
    {"KS8 Course Selector", nullptr},  // 62
    {"KS8 Hemisphere Switch", nullptr},  // 63
    {"KS8 GyroUnit Switch", nullptr},  // 64
    {"KS8 Latitude Selector", nullptr},  // 65
    {"KS8 Coord Button", nullptr},  // 66
    {"KS8 AZS State", nullptr},  // 67
    {"KS8 Power Source Line", nullptr},  // 68
    {"Light Bright", nullptr},  // 69
    {"Light ANO", nullptr},  // 70
    {"Light ret", nullptr},  // 71
    {"NAS1 S coordinate", nullptr},  // 72
    {"NAS1 V coordinate", nullptr},  // 73
    {"NAS1 Mode Switch", nullptr},  // 74
    {"NAS1 Counters Switch", nullptr},  // 75
    {"PO double", nullptr},  // 76
    {"PITOT2 HEAT", nullptr},  // 77
    {"PPS on", nullptr},  // 78
    {"RSBN_Azimuth", nullptr},  // 79
    {"RSBN_Orbit", nullptr},  // 80
    {"RSBN_Orbita", nullptr},  // 81
    {"RSBN_channel1", nullptr},  // 82
    {"RSBN_channel10", nullptr},  // 83
    {"RSBN_mode", nullptr},  // 84
    {"RSBN_Course_set", nullptr},  // 85
    {"RSBN_Target_angle", nullptr},  // 86
    {"RSBN_Target_dist", nullptr},  // 87
    {"RSBN power", nullptr},  // 88
    {"RV on", nullptr},  // 89
    {"spu", nullptr},  // 90
    {"Trim on", nullptr},  // 91
    {"FS left auto", nullptr},  // 92
    {"FS right auto", nullptr},  // 93
    {"USH MagVar Selector", nullptr},  // 94
    {"NAS1 WC Course", nullptr},  // 95
    {"NAS1 WC NavWind Angle", nullptr},  // 96
    {"NAS1 WC NavWind Speed", nullptr},  // 97
    {"NAS1 Map Angle", nullptr},  // 98
    {"KPPM mode", nullptr},  // 99
};
inline constexpr std::array<const char*, kPanelVariableCount> kPanelVariableNames = gaugekit::NamesOf(kPanelVariables);

extern CNamedVar* g_namedVars[kPanelVariableCount];

// Indexes that zentasys's own code reads or writes (their units are the
// table's).
enum PanelVariable : size_t {
  kApBankH = 0,     // bank target
  kApBokOn = 1,     // roll channel switch
  kApProdOn = 2,    // pitch channel switch
  kApKv = 3,        // altitude hold switch
  kApPitcH = 4,     // pitch target
  kApAltHold = 6,   // altitude target
  kPitchKD = 12,    // the nine tuning coefficients, 12..20
  kPitchKP = 13,
  kPitchKI = 14,
  kBankKD = 15,
  kBankKP = 16,
  kBankKI = 17,
  kAltKD = 18,
  kAltKP = 19,
  kAltKI = 20,
  kWheelSteer = 21,  // nose-wheel steering switch
  kDragChute = 22,   // drag chute, copied to the host as it stands
  kChuteReady = 46,  // registered for the panel only
};

// The units-table field variable `Index` is read and written in: its
// table unit.
template <size_t Index>
constexpr int32_t gaugekit::UnitIds::*PanelUnits() {
  static_assert(Index < kPanelVariableCount && kPanelVariables[Index].unit != nullptr,
                "zentasys reads or writes no such variable in a unit of its own");
  return kPanelVariables[Index].unit->id;
}

// The unit of the nine tuning coefficients, read and written in a loop over
// them: every one of them has it.
inline constexpr const gaugekit::Unit& kTuningUnit = *kPanelVariables[kPitchKD].unit;
constexpr bool TuningRowsShareUnit() {
  for (size_t i = kPitchKD; i <= kAltKI; ++i) {
    if (kPanelVariables[i].unit != &kTuningUnit) return false;
  }
  return true;
}
static_assert(TuningRowsShareUnit(), "the tuning coefficients are read in one unit");

// Every index is kept with the user's saved flights except the tuning
// coefficients (published from config.ini at start), DragChute and ChuteReady.
bool IsStoredWithFlight(size_t index);

// The variable at `index`, or null when the index is out of range or its
// handle does not exist.
CNamedVar* PanelVar(size_t index);
