/*
 * Creates the shared table of panel variable handles, fills the tuning coefficients from the
 * configuration, and moves stored variables between the host and a flight file. The constructor
 * must run before code that needs a handle, and the destructor empties the table again. LoadState
 * and SaveState walk the same table with the same filter, section and key names, so what one
 * writes the other finds.
 */
#include "zentasys/systems/CSystemSaveLoad.h"

#include <new>

#include "platform/Log.h"
#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/CSystems.h"
#include "zentasys/frame/Configuration.h"
#include "zentasys/frame/FixedText.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

// First slot: it creates the named-variable handles the other systems read.
const SystemRegistration kJoin(kSaveLoadSlot, NewSystem<CSystemSaveLoad>);

// Ties a panel variable to the configuration field it is fed from; the member pointer lets Start
// copy each pair in one loop.
struct Coefficient {
  PanelVariable variable;
  double APIConfigAutopilot::*field;
};

// Publication order.
const Coefficient kCoefficients[] = {
    {kPitchKD, &APIConfigAutopilot::pitchCoeffD},    {kPitchKP, &APIConfigAutopilot::pitchCoeffP},
    {kPitchKI, &APIConfigAutopilot::pitchCoeffI},    {kBankKD, &APIConfigAutopilot::bankCoeffD},
    {kBankKP, &APIConfigAutopilot::bankCoeffP},      {kBankKI, &APIConfigAutopilot::bankCoeffI},
    {kAltKD, &APIConfigAutopilot::altholdCoeffD},    {kAltKP, &APIConfigAutopilot::altholdCoeffP},
    {kAltKI, &APIConfigAutopilot::altholdCoeffI},
};

}  // namespace

CSystemSaveLoad::CSystemSaveLoad() : CLogicBase("CSystemSaveLoad") {
  size_t refused = 0;
  const char* firstRefused = nullptr;
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    // An allocation that fails leaves a null entry instead of throwing; loading and saving skip
    // it, and it is not counted among the refused ones.
    g_namedVars[i] = new (std::nothrow) CNamedVar(kPanelVariableNames[i], false);
    if (g_namedVars[i] != nullptr && g_namedVars[i]->id == -1) {
      if (refused++ == 0) firstRefused = kPanelVariableNames[i];
    }
  }
  // Once for all: a host that gives no ids leaves the panel's state unshared.
  if (refused > 0) {
    platform::Log("warning: the host gave no id for %u of the %u panel variables (the first \"%s\"); the panel "
                  "cannot share them and they read 0", static_cast<unsigned>(refused), static_cast<unsigned>(kPanelVariableCount),
                  firstRefused);
  }
}

CSystemSaveLoad::~CSystemSaveLoad() {
  // Taken by reference, so each table entry becomes null as its object goes and a later reader
  // does not meet a freed handle.
  for (CNamedVar*& var : g_namedVars) {
    delete var;
    var = nullptr;
  }
}

void CSystemSaveLoad::Start() {
  const APIConfigAutopilot* autopilot = AutopilotConfig(LiveConfiguration());
  if (autopilot == nullptr) return;
  for (const Coefficient& c : kCoefficients) {
    if (CNamedVar* var = PanelVar(c.variable)) var->Set(autopilot->*c.field, g_units.number);
  }
}

void CSystemSaveLoad::Update() {}

void CSystemSaveLoad::LoadState(CProfileFile* flight) {
  if (flight == nullptr) return;
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    CNamedVar* var = g_namedVars[i];
    if (var == nullptr || !IsStoredWithFlight(i)) continue;
    // Read first, so that a variable the flight does not hold is set back to its current value.
    double value = var->Get(g_units.number);
    const char* text = ReadProfileString(flight, kFlightStateSection, kPanelVariableNames[i], kMissingValueText);
    // A key the flight lacks hands back the default itself: nothing to compare.
    if (text != nullptr && text != kMissingValueText && !ini::EqualsIgnoringAsciiCase(text, kMissingValueText)) {
      value = ini::ParseLeadingDouble(text);
    }
    var->Set(value, g_units.number);
  }
}

void CSystemSaveLoad::SaveState(CProfileFile* flight) {
  if (flight == nullptr) return;
  // "%f" of the largest double is 316 characters.
  char text[400];
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    CNamedVar* var = g_namedVars[i];
    if (var == nullptr || !IsStoredWithFlight(i)) continue;
    // Six decimals are kept: 0.0000004 is written as 0.000000 and loads as 0. A value that cannot
    // be formatted leaves its key unwritten.
    if (!FormatFixed(var->Get(g_units.number), text, sizeof(text))) continue;
    WriteProfileString(flight, kFlightStateSection, kPanelVariableNames[i], text);
  }
}
