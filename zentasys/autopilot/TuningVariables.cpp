/*
 * Ties each panel tuning variable to its coefficient through a member pointer, so one loop can
 * copy all in either direction.
 */
#include "zentasys/autopilot/TuningVariables.h"

// A row removed without lowering kTuningVariableCount still compiles, leaving a last entry whose
// field is a null member pointer.
const TuningVariable kTuningVariables[kTuningVariableCount] = {
    {kPitchKD, &APIConfigAutopilot::pitchCoeffD}, {kPitchKP, &APIConfigAutopilot::pitchCoeffP},
    {kPitchKI, &APIConfigAutopilot::pitchCoeffI}, {kBankKD, &APIConfigAutopilot::bankCoeffD},
    {kBankKP, &APIConfigAutopilot::bankCoeffP},   {kBankKI, &APIConfigAutopilot::bankCoeffI},
    {kAltKD, &APIConfigAutopilot::altholdCoeffD}, {kAltKP, &APIConfigAutopilot::altholdCoeffP},
    {kAltKI, &APIConfigAutopilot::altholdCoeffI},
};
