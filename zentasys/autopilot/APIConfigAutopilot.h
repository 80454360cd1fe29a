// Section "Autopilot" of config.ini: the limits and coefficients of the
// autopilot's control laws.
//
//   [Autopilot]
//   Enable=True          ; "true"/"false" in any case; anything else keeps true
//   BankLimit=30.0       ; each number: its leading decimal part ("12abc" is 12);
//   ...                  ; a missing key or "Not found" keeps the default
//
// Command limits are percent of full deflection; the coefficients are in the
// laws' own command units. The Vor, AT and Crs coefficients are read and held
// but drive nothing.
#pragma once

#include <cstddef>

#include "zentasys/frame/APIConfigBase.h"

class APIConfigAutopilot final : public APIConfigBase {
 public:
  APIConfigAutopilot();

  void SetDefaults() override;
  // "Enable", then every number in key order, each defaulting to its current value.
  void Read(CProfileFile* file) override;

  double bankLimitDeg;
  double aileronLimitPct;
  double bankCoeffP;
  double bankCoeffI;
  double bankCoeffD;
  double elevatorLimitPct;
  double pitchCoeffP;
  double pitchCoeffI;
  double pitchCoeffD;
  double altholdCoeffP;
  double altholdCoeffI;
  double altholdCoeffD;
  double vorCoeffP;
  double vorCoeffI;
  double vorCoeffD;
  double atCoeffP;
  double atCoeffI;
  double atCoeffD;
  double crsCoeffP;
  double crsCoeffI;
  double crsCoeffD;
};

extern const char kAutopilotSection[];  // "Autopilot"

// One number of the section: its key, its field and its built-in value, in
// reading order. The only place the built-in values are written.
struct AutopilotKey {
  const char* key;
  double APIConfigAutopilot::*field;
  double defaultValue;
};
constexpr size_t kAutopilotKeyCount = 21;
extern const AutopilotKey kAutopilotKeys[kAutopilotKeyCount];
