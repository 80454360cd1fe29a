// The autopilot: a roll channel ("AP bok on") that drives the ailerons
// toward the panel's bank target "AP_BankH", a pitch channel ("AP prod on")
// that drives the elevator toward "AP_PitcH", and altitude hold ("AP KV")
// that replaces the pitch target by a command of its own toward the
// altitude "AP Alt hold" (metres). It reads the panel's named variables and
// the host's tokens, and acts only through host key events:
// KEY_AILERON_SET and KEY_ELEVATOR_SET from the laws (AutopilotLaws.h) on
// every control step of a channel that is on, KEY_AUTOCOORD_SET (1 while the
// roll channel is on, else 0) on every Update.
//
// The control step runs on timer channel 0 every 33 ms, not per frame; in a
// stopped frame it returns at once and changes nothing. Its step length
// comes from the high-resolution counter, so the first step after start or
// after a pause sees a long gap and falls back to 0.055 s. When no timer
// can be made the step never runs, silently. A channel switched off keeps
// its integral for when it comes back; only Start and the ground clear it.
//
// Signs: the panel's targets are negated before they reach the laws, which
// compare them with the host's tokens (bank positive left wing down, pitch
// positive nose down): "AP_BankH" +20 is met when the bank token reads -20.
//
// Every Update copies the nine tuning variables ("BankKP" ...) into the
// "Autopilot" configuration section, which the laws read, so a panel that
// writes them retunes the autopilot from the step after the next Update
// (TuningVariables.h).
//
// With the flight, in section "Ralvi Zenta": 23 keys, "APOAC" to "APAH" in
// a fixed order, the integer with "%d", flags as "True"/"False", numbers as
// "%f". A missing key leaves its field unchanged. The modes and targets
// loaded are replaced at the next step by the panel's variables (restored
// with the same flight); the regulators' values come back from here.
#pragma once

#include <cstdint>

#include "zentasys/autopilot/AutopilotLaws.h"
#include "zentasys/frame/CLogicBase.h"
#include "zentasys/frame/CTimerMixin.h"

class APIConfigAutopilot;
class CGlobal;
class CSimVars;
namespace gaugekit {
class ModuleLink;
}

class CSystemAutopilot : public CLogicBase, public CTimerMixin {
 public:
  static constexpr uint32_t kStepPeriodMs = 33;
  static constexpr int32_t kStepChannel = 0;

  // What the system reads, all outliving it: `config`, the configuration's
  // "Autopilot" section (limits and coefficients of the laws; the tuning
  // variables are copied into it); `tokens`, the module's token table;
  // `frame`, whose stopped flag holds the control step; `link`, the host
  // tables the key events go through. Without `config` or `tokens` (no module
  // data) the control step does nothing.
  CSystemAutopilot(APIConfigAutopilot* config, const CSimVars* tokens, const CGlobal& frame,
                   const gaugekit::ModuleLink& link);
  ~CSystemAutopilot() override;

  void Start() override;
  void Update() override;
  void LoadState(CProfileFile* flight) override;
  void SaveState(CProfileFile* flight) override;
  // Channel 0: the control step. Other channels are ignored.
  void OnTimer(int32_t channel) override;

  // One control step, as the timer runs it.
  void ControlStep();

  int32_t storedValueA = 0;  // kept with the flight only
  bool storedFlagA = false;
  autopilot::State law;      // bank, pitch, vertical speed, rates, integrals, counter
  double spareV = 0.0;
  double spareA[3] = {0.0, 0.0, 0.0};
  int64_t counterNow = 0;
  int64_t counterFrequency = 0;
  bool rollOn = false;
  bool pitchOn = false;
  bool altHoldOn = false;
  double pitchTargetDeg = 0.0;  // panel sign when read; token sign after a step without the pitch law
  double bankTargetDeg = 0.0;   // panel sign
  double altitudeTargetM = 0.0;

 private:
  void Send(uint32_t eventId, int32_t value) const;

  APIConfigAutopilot* m_config;
  const CSimVars* m_tokens;
  const CGlobal& m_frame;
  const gaugekit::ModuleLink& m_link;
};
