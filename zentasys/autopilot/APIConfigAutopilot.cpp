/*
 * Fills the autopilot's limits and coefficients from one section of a profile. A single table ties
 * each key to a pointer to its field and to its built-in value, and both the default pass and the
 * read pass walk it. A read falls back on what the field already holds, so SetDefaults has to run
 * first if a missing key is to give the built-in value and not the constructor's zero. Limits out
 * of range are reported but stored as written.
 */
#include "zentasys/autopilot/APIConfigAutopilot.h"

#include "zentasys/frame/IniText.h"
#include "zentasys/frame/ProfileFile.h"

#include <string>

const char kAutopilotSection[] = "Autopilot";

// The array takes its size from kAutopilotKeyCount. A row too many does not compile, but a row too
// few leaves a last entry with null pointers, which the loops would still visit.
const AutopilotKey kAutopilotKeys[kAutopilotKeyCount] = {
    {"BankLimit", &APIConfigAutopilot::bankLimitDeg, 30.0},
    {"AileronLimitPCT", &APIConfigAutopilot::aileronLimitPct, 45.0},
    {"BankCoeffP", &APIConfigAutopilot::bankCoeffP, 2000.0},
    {"BankCoeffI", &APIConfigAutopilot::bankCoeffI, 1.0},
    {"BankCoeffD", &APIConfigAutopilot::bankCoeffD, 70.0},
    {"ElevatorLimitPCT", &APIConfigAutopilot::elevatorLimitPct, 100.0},
    {"PitchCoeffP", &APIConfigAutopilot::pitchCoeffP, 40.0},
    {"PitchCoeffI", &APIConfigAutopilot::pitchCoeffI, 10.0},
    {"PitchCoeffD", &APIConfigAutopilot::pitchCoeffD, 150.0},
    {"AltholdCoeffP", &APIConfigAutopilot::altholdCoeffP, 50.0},
    {"AltholdCoeffI", &APIConfigAutopilot::altholdCoeffI, 200.0},
    {"AltholdCoeffD", &APIConfigAutopilot::altholdCoeffD, 50.0},
    {"VorCoeffP", &APIConfigAutopilot::vorCoeffP, 20.0},
    {"VorCoeffI", &APIConfigAutopilot::vorCoeffI, 1.0},
    {"VorCoeffD", &APIConfigAutopilot::vorCoeffD, 15.0},
    {"ATCoeffP", &APIConfigAutopilot::atCoeffP, 310.0},
    {"ATCoeffI", &APIConfigAutopilot::atCoeffI, 1.0},
    {"ATCoeffD", &APIConfigAutopilot::atCoeffD, 250.0},
    {"CrsCoeffP", &APIConfigAutopilot::crsCoeffP, 200.0},
    {"CrsCoeffI", &APIConfigAutopilot::crsCoeffI, 10.0},
    {"CrsCoeffD", &APIConfigAutopilot::crsCoeffD, 30.0},
};

// Zero until SetDefaults, as every field of a freshly built section.
APIConfigAutopilot::APIConfigAutopilot()
    : bankLimitDeg(0), aileronLimitPct(0), bankCoeffP(0), bankCoeffI(0), bankCoeffD(0), elevatorLimitPct(0),
      pitchCoeffP(0), pitchCoeffI(0), pitchCoeffD(0), altholdCoeffP(0), altholdCoeffI(0), altholdCoeffD(0),
      vorCoeffP(0), vorCoeffI(0), vorCoeffD(0), atCoeffP(0), atCoeffI(0), atCoeffD(0), crsCoeffP(0), crsCoeffI(0),
      crsCoeffD(0) {}

// `enabled` is not in the table, so it keeps its value here.
void APIConfigAutopilot::SetDefaults() {
  for (const AutopilotKey& k : kAutopilotKeys) this->*k.field = k.defaultValue;
}

namespace {

// What a limit of 0 or less does, for the limits the laws bound their
// target or command with; null for every other key.
const char* NonPositiveLimitEffect(double APIConfigAutopilot::*field) {
  if (field == &APIConfigAutopilot::bankLimitDeg) return "the roll channel holds the wings level";
  if (field == &APIConfigAutopilot::aileronLimitPct) return "the roll channel keeps the ailerons neutral";
  if (field == &APIConfigAutopilot::elevatorLimitPct) return "the pitch channel keeps the elevator neutral";
  return nullptr;
}

}  // namespace

void APIConfigAutopilot::Read(CProfileFile* file) {
  if (file == nullptr) return;
  enabled = ReadProfileBool(file, kAutopilotSection, "Enable", enabled);
  for (const AutopilotKey& k : kAutopilotKeys) {
    // The checks below take file->value to be the raw text of this read, so no other read of the
    // file may come between.
    const double value = ReadProfileDouble(file, kAutopilotSection, k.key, this->*k.field);
    this->*k.field = value;
    // A value that did not parse is reported as such, not once more here.
    if (!ini::StartsWithNumber(file->value)) continue;
    const char* effect = NonPositiveLimitEffect(k.field);
    // The negated comparison also catches a NaN. For AileronLimitPCT=-45 the field keeps -45 and
    // the finding quotes the text; the bounding to neutral happens later, in the roll law.
    if (effect != nullptr && !(value > 0.0)) {
      ReportProfileFinding(file, FindingKind::kOutOfRange, kAutopilotSection, k.key,
                           std::string(k.key) + "=" + file->value + " is 0 or less: " + effect);
    } else if (k.field == &APIConfigAutopilot::bankLimitDeg && !(value < 90.0)) {
      // Only a bank limit above 0 gets this far: 89.9 passes, 90 is reported and still stored.
      ReportProfileFinding(file, FindingKind::kOutOfRange, kAutopilotSection, k.key,
                           std::string("BankLimit=") + file->value +
                               " is not below 90 degrees: the autopilot cannot bank as meant");
    }
  }
}
