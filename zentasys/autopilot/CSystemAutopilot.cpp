/*
 * Runs the autopilot's control step on a timer and carries its state to and from a flight file.
 * Each step measures its own length, samples attitude and vertical speed, reads switches and
 * targets from panel variables, then runs the roll law and one of two pitch paths, whose commands
 * leave as key events. The frame update works beside it: it sends the coordination switch and
 * copies tuning variables into the config that the next step reads. Measuring must come before
 * sensing, because the rates are divided by the step length and simulation rate just found.
 */
#include "zentasys/autopilot/CSystemAutopilot.h"

#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "platform/Clock.h"
#include "gaugekit/ModuleLink.h"
#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/autopilot/TuningVariables.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/CSimVars.h"
#include "zentasys/frame/FlightNumber.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

// A field forgotten here would stay 0 in Gains, and a limit of 0 holds its channel at neutral.
autopilot::Gains GainsOf(const APIConfigAutopilot& c) {
  autopilot::Gains g;
  g.bankLimitDeg = c.bankLimitDeg;
  g.aileronLimitPct = c.aileronLimitPct;
  g.bankCoeffP = c.bankCoeffP;
  g.bankCoeffI = c.bankCoeffI;
  g.bankCoeffD = c.bankCoeffD;
  g.elevatorLimitPct = c.elevatorLimitPct;
  g.pitchCoeffP = c.pitchCoeffP;
  g.pitchCoeffI = c.pitchCoeffI;
  g.pitchCoeffD = c.pitchCoeffD;
  g.altholdCoeffP = c.altholdCoeffP;
  g.altholdCoeffI = c.altholdCoeffI;
  g.altholdCoeffD = c.altholdCoeffD;
  return g;
}

// A panel variable in `units`; `fallback` when it has no handle.
double Panel(PanelVariable index, int32_t units, double fallback) {
  CNamedVar* var = PanelVar(index);
  return var != nullptr ? var->Get(units) : fallback;
}

enum class KeyType { kInt, kBool, kNumber };
// One saved value and the way to reach it. Numbers need an accessor function because many sit
// inside `law` or in an array element, which a pointer to member of CSystemAutopilot cannot name.
struct FlightKey {
  const char* key;
  KeyType type;
  // Exactly one of these is used, by type.
  int32_t CSystemAutopilot::*intField;
  bool CSystemAutopilot::*boolField;
  double* (*number)(CSystemAutopilot&);
};

// Each instantiation is a plain function of its own, so its address fits FlightKey::number.
template <double autopilot::State::*field>
double* LawField(CSystemAutopilot& ap) {
  return &(ap.law.*field);
}
template <int index>
double* SpareA(CSystemAutopilot& ap) {
  return &ap.spareA[index];
}
double* SpareV(CSystemAutopilot& ap) { return &ap.spareV; }
double* PitchTarget(CSystemAutopilot& ap) { return &ap.pitchTargetDeg; }
double* AltitudeTarget(CSystemAutopilot& ap) { return &ap.altitudeTargetM; }

using S = autopilot::State;
// LoadState and SaveState both walk this table, so renaming a key loses the value in flights
// already saved. The step measurement (counterPrev, stepSec, simRate) is left out, since it
// belongs to the running counter.
const FlightKey kFlightKeys[] = {
    {"APOAC", KeyType::kInt, &CSystemAutopilot::storedValueA, nullptr, nullptr},
    {"APACS", KeyType::kBool, nullptr, &CSystemAutopilot::storedFlagA, nullptr},
    {"APBM", KeyType::kBool, nullptr, &CSystemAutopilot::rollOn, nullptr},
    {"APPM", KeyType::kBool, nullptr, &CSystemAutopilot::pitchOn, nullptr},
    {"APAHM", KeyType::kBool, nullptr, &CSystemAutopilot::altHoldOn, nullptr},
    {"APB0", KeyType::kNumber, nullptr, nullptr, LawField<&S::bankDeg>},
    {"APB1", KeyType::kNumber, nullptr, nullptr, LawField<&S::prevBankDeg>},
    {"APB2", KeyType::kNumber, nullptr, nullptr, LawField<&S::bankRate>},
    {"APB3", KeyType::kNumber, nullptr, nullptr, LawField<&S::rollIntegral>},
    {"APP0", KeyType::kNumber, nullptr, nullptr, LawField<&S::pitchDeg>},
    {"APP1", KeyType::kNumber, nullptr, nullptr, LawField<&S::prevPitchDeg>},
    {"APP2", KeyType::kNumber, nullptr, nullptr, LawField<&S::pitchRate>},
    {"APP3", KeyType::kNumber, nullptr, nullptr, LawField<&S::pitchIntegral>},
    {"APV0", KeyType::kNumber, nullptr, nullptr, LawField<&S::vsMps>},
    {"APV1", KeyType::kNumber, nullptr, nullptr, LawField<&S::prevVsMps>},
    {"APV2", KeyType::kNumber, nullptr, nullptr, LawField<&S::vsRate>},
    {"APV3", KeyType::kNumber, nullptr, nullptr, SpareV},
    {"APA0", KeyType::kNumber, nullptr, nullptr, SpareA<0>},
    {"APA1", KeyType::kNumber, nullptr, nullptr, SpareA<1>},
    {"APA2", KeyType::kNumber, nullptr, nullptr, SpareA<2>},
    {"APA3", KeyType::kNumber, nullptr, nullptr, LawField<&S::altHoldPitchCmdDeg>},
    {"APPH", KeyType::kNumber, nullptr, nullptr, PitchTarget},
    {"APAH", KeyType::kNumber, nullptr, nullptr, AltitudeTarget},
};

}  // namespace

CSystemAutopilot::CSystemAutopilot(APIConfigAutopilot* config, const CSimVars* tokens, const CGlobal& frame,
                                   const gaugekit::ModuleLink& link)
    : CLogicBase("CSystemAutopilot"), m_config(config), m_tokens(tokens), m_frame(frame), m_link(link) {}

// The timers go with the CTimerMixin part; the list entry with CLogicBase.
CSystemAutopilot::~CSystemAutopilot() = default;

void CSystemAutopilot::Start() {
  pitchTargetDeg = 0.0;
  rollOn = pitchOn = altHoldOn = false;
  storedFlagA = false;
  // The regulators' memory is cleared but the clock measurement survives. With counterPrev back at
  // 0 the next step would normally seem far too long and get the fallback length. The rate window
  // does close, so the next step opens a new one while simRate holds its last value.
  const autopilot::State measured = law;
  law = autopilot::State();
  law.counterPrev = measured.counterPrev;
  law.stepSec = measured.stepSec;
  law.simRate = measured.simRate;
  spareV = 0.0;
  spareA[0] = spareA[1] = spareA[2] = 0.0;
  // Without a timer the control step never runs; the frame goes on as usual.
  StartTimer(kStepChannel, kStepPeriodMs);
}

void CSystemAutopilot::Update() {
  // Sent on every call, even without a config; rollOn is what the last control step, Start or
  // LoadState left.
  Send(host::KEY_AUTOCOORD_SET, rollOn ? 1 : 0);
  if (m_config == nullptr) return;
  for (const TuningVariable& t : kTuningVariables) {
    // A tuning variable with a handle overrides the configured value on each call; one without
    // leaves the field alone.
    if (CNamedVar* var = PanelVar(t.variable)) m_config->*t.field = var->Get(g_units.*kTuningUnit.id);
  }
}

void CSystemAutopilot::OnTimer(int32_t channel) {
  if (channel == kStepChannel) ControlStep();
}

void CSystemAutopilot::ControlStep() {
  // Returning before the measurement leaves counterPrev at the last step that ran. After a stop
  // longer than 0.55 s the next step therefore takes the 0.055 s fallback, which also restarts the
  // rate window.
  if (m_config == nullptr || m_tokens == nullptr || m_frame.IsStopped()) return;
  const autopilot::Gains gains = GainsOf(*m_config);
  const CSimVars& vars = *m_tokens;

  counterFrequency = platform::PerformanceFrequency();
  counterNow = platform::PerformanceCounter();
  autopilot::MeasureStep(law, counterNow, counterFrequency);
  autopilot::MeasureSimRate(law, counterNow, counterFrequency, vars.TokenValue(host::ELAPSED_SECONDS));

  autopilot::Sense(law, vars.TokenValue(host::PLANE_PITCH_DEGREES), vars.TokenValue(host::PLANE_BANK_DEGREES),
                   vars.TokenValue(host::VERTICAL_VELOCITY));
  // The current value serves as the fallback, so a switch or target whose variable has no handle
  // keeps its loaded or previous state.
  rollOn = autopilot::SwitchOn(Panel(kApBokOn, g_units.*PanelUnits<kApBokOn>(), rollOn ? 1.0 : 0.0));
  pitchOn = autopilot::SwitchOn(Panel(kApProdOn, g_units.*PanelUnits<kApProdOn>(), pitchOn ? 1.0 : 0.0));
  altHoldOn = autopilot::SwitchOn(Panel(kApKv, g_units.*PanelUnits<kApKv>(), altHoldOn ? 1.0 : 0.0));
  pitchTargetDeg = Panel(kApPitcH, g_units.*PanelUnits<kApPitcH>(), pitchTargetDeg);
  bankTargetDeg = Panel(kApBankH, g_units.*PanelUnits<kApBankH>(), bankTargetDeg);
  altitudeTargetM = Panel(kApAltHold, g_units.*PanelUnits<kApAltHold>(), altitudeTargetM);

  const bool airborne = vars.TokenValue(host::AIRCRAFT_ON_GROUND) == 0.0;
  // With the built-in gains, wings level and a panel target of 20, the law gets -20 and an error
  // of 20. The result, near -40000, is cut to 45 % of deflection (-7372.8) and sent as -7372.
  if (rollOn) Send(host::KEY_AILERON_SET, autopilot::RollLaw(law, gains, -bankTargetDeg, airborne));
  if (pitchOn && !altHoldOn) {
    Send(host::KEY_ELEVATOR_SET, autopilot::PitchLaw(law, gains, -pitchTargetDeg, airborne));
  } else {
    pitchTargetDeg = law.pitchDeg;
  }
  if (pitchOn && altHoldOn) {
    const double altitudeM = autopilot::AltitudeMeters(vars.TokenValue(host::ALT_FROM_BAROMETRIC_PRESSURE),
                                                       vars.TokenValue(host::DISPLAY_UNITS));
    // For example, 100 m below the target in level flight, the built-in gains ask for 5 m/s. The
    // speed error of -5 is cut to -2, which moves the pitch command by -0.022 degrees per step at
    // real time, nose up. The command is already in token sign, so PitchLaw takes it without
    // negation.
    autopilot::AdvanceAltitudeHold(law, gains, altitudeM, altitudeTargetM);
    Send(host::KEY_ELEVATOR_SET, autopilot::PitchLaw(law, gains, law.altHoldPitchCmdDeg, airborne));
    pitchTargetDeg = law.altHoldPitchCmdDeg;
  } else {
    // Following the measured pitch while altitude hold is not flying lets it start from the
    // present attitude, without a jump in the command.
    law.altHoldPitchCmdDeg = law.pitchDeg;
  }
}

void CSystemAutopilot::Send(uint32_t eventId, int32_t value) const {
  // Without the service the command is dropped silently. A value of -7372 is passed as 4294959924.
  const host::PanelServicesTable* panels = m_link.Panels();
  if (panels == nullptr || panels->trigger_key_event == nullptr) return;
  // Negative commands travel as their two's complement.
  panels->trigger_key_event(eventId, static_cast<uint32_t>(value));
}

// Each field is its own default, so a missing key changes nothing. Loaded switches and targets
// last only until the next control step wherever their panel variable has a handle.
void CSystemAutopilot::LoadState(CProfileFile* flight) {
  if (flight == nullptr) return;
  for (const FlightKey& k : kFlightKeys) {
    switch (k.type) {
      case KeyType::kInt:
        this->*k.intField = ReadProfileInt(flight, kFlightStateSection, k.key, this->*k.intField);
        break;
      case KeyType::kBool:
        this->*k.boolField = ReadProfileBool(flight, kFlightStateSection, k.key, this->*k.boolField);
        break;
      case KeyType::kNumber: {
        double* field = k.number(*this);
        *field = ReadProfileDouble(flight, kFlightStateSection, k.key, *field);
        break;
      }
    }
  }
}

// Switches are written as words because LoadState reads them back with ReadProfileBool.
void CSystemAutopilot::SaveState(CProfileFile* flight) {
  if (flight == nullptr) return;
  for (const FlightKey& k : kFlightKeys) {
    switch (k.type) {
      case KeyType::kInt:
        WriteProfileInt(flight, kFlightStateSection, k.key, this->*k.intField);
        break;
      case KeyType::kBool:
        WriteProfileString(flight, kFlightStateSection, k.key, (this->*k.boolField) ? "True" : "False");
        break;
      case KeyType::kNumber:
        WriteFlightNumber(flight, k.key, *k.number(*this));
        break;
    }
  }
}
