/*
 * Fills g_namedVars on construction, and the other steps work through that table: Start pushes the
 * tuning coefficients into it, SaveState writes the stored variables to a flight and LoadState
 * sets them from one. Until the constructor has run, PanelVar finds only null entries. The
 * destructor nulls them again, so a late lookup gets null and not a dangling pointer.
 */
#include "zentasys/systems/CSystemSaveLoad.h"

#include <new>

#include "platform/Log.h"
#include "zentasys/autopilot/TuningVariables.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/FlightNumber.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/systems/PanelVariables.h"

CSystemSaveLoad::CSystemSaveLoad(const APIConfigAutopilot* tuning) : CLogicBase("CSystemSaveLoad"), m_tuning(tuning) {
  size_t refused = 0;
  const char* firstRefused = nullptr;
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    g_namedVars[i] = new (std::nothrow) CNamedVar(kPanelVariableNames[i], false);
    // Counts only handles that exist but have id -1; they stay in the table, while a failed
    // allocation leaves a null entry.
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
  // By reference, so the null lands in the table and not in a copy.
  for (CNamedVar*& var : g_namedVars) {
    delete var;
    var = nullptr;
  }
}

void CSystemSaveLoad::Start() {
  if (m_tuning == nullptr) return;
  for (const TuningVariable& t : kTuningVariables) {
    if (CNamedVar* var = PanelVar(t.variable)) var->Set(m_tuning->*t.field, g_units.*kTuningUnit.id);
  }
}

void CSystemSaveLoad::Update() {}

void CSystemSaveLoad::LoadState(CProfileFile* flight) {
  if (flight == nullptr) return;
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    CNamedVar* var = g_namedVars[i];
    if (var == nullptr || !IsStoredWithFlight(i)) continue;
    // Read before the lookup, because this value stands when the key is absent or holds the
    // missing-value text in any ASCII case.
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
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    CNamedVar* var = g_namedVars[i];
    // Same filter as in LoadState, so both handle the same keys: 100 less nine coefficients and
    // two chute entries gives 89.
    if (var == nullptr || !IsStoredWithFlight(i)) continue;
    WriteFlightNumber(flight, kPanelVariableNames[i], var->Get(g_units.number));
  }
}
