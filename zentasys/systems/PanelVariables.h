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

// Each name with the unit zentasys reads or writes it in; kNoUnit for those
// it only registers and keeps with the flight (their units are the panel's).
inline constexpr gaugekit::VariableUnit kPanelVariables[kPanelVariableCount] = {
    {"AP_BankH", &gaugekit::kDegree},  // 0
    {"AP bok on", &gaugekit::kNumber},  // 1
    {"AP prod on", &gaugekit::kNumber},  // 2
    {"AP KV", &gaugekit::kNumber},  // 3
    {"AP_PitcH", &gaugekit::kDegree},  // 4
    {"AP_bokP", &gaugekit::kNoUnit},  // 5
    {"AP Alt hold", &gaugekit::kMeters},  // 6
    {"AP_prodP", &gaugekit::kNoUnit},  // 7
    {"AP_Master", &gaugekit::kNoUnit},  // 8
    {"AP_PitcC", &gaugekit::kNoUnit},  // 9
    {"bok ready", &gaugekit::kNoUnit},  // 10
    {"prod ready", &gaugekit::kNoUnit},  // 11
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
    {"PT1500", &gaugekit::kNoUnit},  // 23
    {"PO4500", &gaugekit::kNoUnit},  // 24
    {"AGB on", &gaugekit::kNoUnit},  // 25
    {"Bank1 deviation", &gaugekit::kNoUnit},  // 26
    {"Pitch1 deviation", &gaugekit::kNoUnit},  // 27
    {"AGI on", &gaugekit::kNoUnit},  // 28
    {"Bank2 deviation", &gaugekit::kNoUnit},  // 29
    {"Pitch2 deviation", &gaugekit::kNoUnit},  // 30
    {"Eng1 start", &gaugekit::kNoUnit},  // 31
    {"Eng2 start", &gaugekit::kNoUnit},  // 32
    {"AP warm", &gaugekit::kNoUnit},  // 33
    {"ARK1_Band", &gaugekit::kNoUnit},  // 34
    {"ARK1_Tune_Coarse", &gaugekit::kNoUnit},  // 35
    {"ARK2_Band", &gaugekit::kNoUnit},  // 36
    {"ARK2_Tune_Coarse", &gaugekit::kNoUnit},  // 37
    {"ARK1 on", &gaugekit::kNoUnit},  // 38
    {"ARK2 on", &gaugekit::kNoUnit},  // 39
    {"ARK1 Radial", &gaugekit::kNoUnit},  // 40
    {"ARK2 Radial", &gaugekit::kNoUnit},  // 41
    {"ARK select", &gaugekit::kNoUnit},  // 42
    {"ASKR Power", &gaugekit::kNoUnit},  // 43
    {"bat sw1", &gaugekit::kNoUnit},  // 44
    {"bat sw2", &gaugekit::kNoUnit},  // 45
    {"ChuteReady", &gaugekit::kNoUnit},  // 46
    {"DAK Power", &gaugekit::kNoUnit},  // 47
    {"DAK Way", &gaugekit::kNoUnit},  // 48
    {"DAK Speed", &gaugekit::kNoUnit},  // 49
    {"DC volts", &gaugekit::kNoUnit},  // 50
    {"Eng start main", &gaugekit::kNoUnit},  // 51
    {"Eng start type", &gaugekit::kNoUnit},  // 52
    {"Eng start mode", &gaugekit::kNoUnit},  // 53
    {"EUP on", &gaugekit::kNoUnit},  // 54
    {"KS8 Primary Course Signal", &gaugekit::kNoUnit},  // 55
    {"KS8 Secondary Course Signal", &gaugekit::kNoUnit},  // 56
    {"NKP Course Selector", &gaugekit::kNoUnit},  // 57
    {"SP_1", &gaugekit::kNoUnit},  // 58
    {"SP_2", &gaugekit::kNoUnit},  // 59
    {"RV mode", &gaugekit::kNoUnit},  // 60
    {"KS8 Mode Selector", &gaugekit::kNoUnit},  // 61
    {"KS8 Course Selector", &gaugekit::kNoUnit},  // 62
    {"KS8 Hemisphere Switch", &gaugekit::kNoUnit},  // 63
    {"KS8 GyroUnit Switch", &gaugekit::kNoUnit},  // 64
    {"KS8 Latitude Selector", &gaugekit::kNoUnit},  // 65
    {"KS8 Coord Button", &gaugekit::kNoUnit},  // 66
    {"KS8 AZS State", &gaugekit::kNoUnit},  // 67
    {"KS8 Power Source Line", &gaugekit::kNoUnit},  // 68
    {"Light Bright", &gaugekit::kNoUnit},  // 69
    {"Light ANO", &gaugekit::kNoUnit},  // 70
    {"Light ret", &gaugekit::kNoUnit},  // 71
    {"NAS1 S coordinate", &gaugekit::kNoUnit},  // 72
    {"NAS1 V coordinate", &gaugekit::kNoUnit},  // 73
    {"NAS1 Mode Switch", &gaugekit::kNoUnit},  // 74
    {"NAS1 Counters Switch", &gaugekit::kNoUnit},  // 75
    {"PO double", &gaugekit::kNoUnit},  // 76
    {"PITOT2 HEAT", &gaugekit::kNoUnit},  // 77
    {"PPS on", &gaugekit::kNoUnit},  // 78
    {"RSBN_Azimuth", &gaugekit::kNoUnit},  // 79
    {"RSBN_Orbit", &gaugekit::kNoUnit},  // 80
    {"RSBN_Orbita", &gaugekit::kNoUnit},  // 81
    {"RSBN_channel1", &gaugekit::kNoUnit},  // 82
    {"RSBN_channel10", &gaugekit::kNoUnit},  // 83
    {"RSBN_mode", &gaugekit::kNoUnit},  // 84
    {"RSBN_Course_set", &gaugekit::kNoUnit},  // 85
    {"RSBN_Target_angle", &gaugekit::kNoUnit},  // 86
    {"RSBN_Target_dist", &gaugekit::kNoUnit},  // 87
    {"RSBN power", &gaugekit::kNoUnit},  // 88
    {"RV on", &gaugekit::kNoUnit},  // 89
    {"spu", &gaugekit::kNoUnit},  // 90
    {"Trim on", &gaugekit::kNoUnit},  // 91
    {"FS left auto", &gaugekit::kNoUnit},  // 92
    {"FS right auto", &gaugekit::kNoUnit},  // 93
    {"USH MagVar Selector", &gaugekit::kNoUnit},  // 94
    {"NAS1 WC Course", &gaugekit::kNoUnit},  // 95
    {"NAS1 WC NavWind Angle", &gaugekit::kNoUnit},  // 96
    {"NAS1 WC NavWind Speed", &gaugekit::kNoUnit},  // 97
    {"NAS1 Map Angle", &gaugekit::kNoUnit},  // 98
    {"KPPM mode", &gaugekit::kNoUnit},  // 99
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
  static_assert(Index < kPanelVariableCount && kPanelVariables[Index].unit->kind != gaugekit::UnitKind::kNone,
                "zentasys reads or writes no such variable in a unit of its own");
  return kPanelVariables[Index].unit->id;
}

// The unit of the nine tuning coefficients, read and written in a loop over
// them: every one of them has it.
inline constexpr const gaugekit::Unit& kTuningUnit = *kPanelVariables[kPitchKD].unit;
constexpr bool TuningRowsShareUnit() {
  for (size_t i = kPitchKD; i <= kAltKI; ++i) {
    if (kPanelVariables[i].unit->id != kTuningUnit.id) return false;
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
