// The nine tuning variables of the panel ("PitchKD" ... "AltKI") and the
// coefficients of the "Autopilot" section they stand for, in the order they
// are copied: CSystemSaveLoad publishes the configured coefficients into them
// at Start, and CSystemAutopilot copies them back into the section on every
// Update, so a panel that writes them retunes the laws. Values in units
// "number".
#pragma once

#include <cstddef>

#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/systems/PanelVariables.h"

struct TuningVariable {
  PanelVariable variable;
  double APIConfigAutopilot::*field;
};

constexpr size_t kTuningVariableCount = 9;
extern const TuningVariable kTuningVariables[kTuningVariableCount];
