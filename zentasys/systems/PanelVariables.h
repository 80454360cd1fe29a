// The hundred named variables zentasys shares with the panel's gauges and
// with navcomplex, by index. CSystemSaveLoad creates their handles in index
// order and destroys them; an entry whose handle could not be allocated stays
// null and its users skip it.
#pragma once

#include <cstddef>

class CNamedVar;

constexpr size_t kPanelVariableCount = 100;

extern const char* const kPanelVariableNames[kPanelVariableCount];
extern CNamedVar* g_namedVars[kPanelVariableCount];

// Indexes that zentasys's own code reads or writes.
enum PanelVariable : size_t {
  kApBankH = 0,     // degree: bank target
  kApBokOn = 1,     // number: roll channel switch
  kApProdOn = 2,    // number: pitch channel switch
  kApKv = 3,        // number: altitude hold switch
  kApPitcH = 4,     // degree: pitch target
  kApAltHold = 6,   // meters: altitude target
  kPitchKD = 12,    // number: the nine tuning coefficients, 12..20
  kPitchKP = 13,
  kPitchKI = 14,
  kBankKD = 15,
  kBankKP = 16,
  kBankKI = 17,
  kAltKD = 18,
  kAltKP = 19,
  kAltKI = 20,
  kWheelSteer = 21,  // number: nose-wheel steering switch
  kDragChute = 22,   // number: drag chute, copied to the host as it stands
  kChuteReady = 46,  // number: registered for the panel only
};

// Every index is kept with the user's saved flights except the tuning
// coefficients (published from config.ini at start), DragChute and ChuteReady.
bool IsStoredWithFlight(size_t index);

// The variable at `index`, or null when the index is out of range or its
// handle does not exist.
CNamedVar* PanelVar(size_t index);
