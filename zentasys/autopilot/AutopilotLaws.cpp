#include "zentasys/autopilot/AutopilotLaws.h"

#include <cmath>

namespace autopilot {
namespace {

double Limit(double value, double low, double high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// The host takes commands as 32-bit integers. The limits keep a finite
// value in range; a non-finite one (a NaN coefficient from the panel) would
// make the cast undefined, so it sends the neutral command instead.
int32_t ToCommand(double limited) {
  if (!std::isfinite(limited)) return 0;
  return static_cast<int32_t>(limited);
}

// A configured limit as the largest magnitude a law may use: one of 0 or
// less (or one that is not a number) allows nothing beyond neutral. Taken
// as written, a negative limit makes the range run backwards and the value
// always lands on one of its ends: a bank limit of -10 holds 10 degrees of
// bank, an aileron limit of -45 commands full aileron at every bank.
double Magnitude(double limit) { return limit > 0.0 ? limit : 0.0; }

}  // namespace

double StepLengthSec(int64_t counterNow, int64_t counterPrev, int64_t frequency) {
  if (frequency <= 0) return kFallbackStepSec;
  const int64_t ticks = counterNow - counterPrev;
  const double stepSec = static_cast<double>(ticks) / static_cast<double>(frequency);
  // A zero or backward step would divide the rates by zero or flip them.
  if (stepSec > kLongestStepSec || !(stepSec > 0.0)) return kFallbackStepSec;
  return stepSec;
}

void MeasureStep(State& state, int64_t counterNow, int64_t frequency) {
  state.stepSec = StepLengthSec(counterNow, state.counterPrev, frequency);
  state.counterPrev = counterNow;
}

void MeasureSimRate(State& state, int64_t counterNow, int64_t frequency, double elapsedSec) {
  const bool afterGap = state.stepSec == kFallbackStepSec;
  if (!state.rateWindowOpen || afterGap || frequency <= 0 || !std::isfinite(elapsedSec)) {
    state.rateWindowOpen = frequency > 0 && std::isfinite(elapsedSec);
    state.rateWindowCounter = counterNow;
    state.rateWindowElapsedSec = elapsedSec;
    return;
  }
  const double counterSec = static_cast<double>(counterNow - state.rateWindowCounter) / static_cast<double>(frequency);
  if (counterSec < kRateWindowSec) return;
  const double simulatedSec = elapsedSec - state.rateWindowElapsedSec;
  if (simulatedSec > 0.0) {
    const double ratio = simulatedSec / counterSec;
    state.simRate = Limit(std::exp2(std::round(std::log2(ratio))), kSlowestSimRate, kFastestSimRate);
  }
  state.rateWindowCounter = counterNow;
  state.rateWindowElapsedSec = elapsedSec;
}

void Sense(State& state, double pitchDeg, double bankDeg, double vsFps) {
  state.pitchDeg = pitchDeg;
  if (state.pitchDeg != state.prevPitchDeg) {
    state.pitchRate = (state.pitchDeg - state.prevPitchDeg) * 25.0 / state.stepSec / state.simRate;
  }
  state.pitchRate = Limit(state.pitchRate, -150.0, 150.0);
  state.prevPitchDeg = state.pitchDeg;

  state.bankDeg = bankDeg > 180.0 ? bankDeg - 360.0 : bankDeg;
  if (state.bankDeg != state.prevBankDeg) {
    state.bankRate = (state.bankDeg - state.prevBankDeg) * 2.5 / state.stepSec / state.simRate;
  }
  state.bankRate = Limit(state.bankRate, -50.0, 50.0);
  state.prevBankDeg = state.bankDeg;

  state.vsMps = vsFps * kMetersPerFoot;
  if (state.vsMps != state.prevVsMps) {
    state.vsRate = (state.vsMps - state.prevVsMps) * 100.0 / state.stepSec / state.simRate;
  }
  state.vsRate = Limit(state.vsRate, -50.0, 50.0);
  state.prevVsMps = state.vsMps;
}

int32_t RollLaw(State& state, const Gains& gains, double targetBankDeg, bool airborne) {
  const double bankLimit = Magnitude(gains.bankLimitDeg);
  const double target = Limit(targetBankDeg, -bankLimit, bankLimit);
  const double error = state.bankDeg - target;
  // The integral grows by a fixed amount per step, whatever the step length
  // (times the simulation rate: per simulated time as at real time).
  state.rollIntegral =
      airborne ? Limit(state.rollIntegral + gains.bankCoeffI * error / 1000.0 * state.simRate, -3.0, 3.0) : 0.0;
  const double u = 1.0 - gains.bankCoeffP * (error + state.rollIntegral) - gains.bankCoeffD * state.bankRate;
  const double limit = kCommandUnitsPerPct * Magnitude(gains.aileronLimitPct);
  return ToCommand(Limit(u, -limit, limit));
}

int32_t PitchLaw(State& state, const Gains& gains, double targetPitchDeg, bool airborne) {
  const double error = state.pitchDeg - targetPitchDeg;
  state.pitchIntegral =
      airborne ? Limit(state.pitchIntegral + 0.3 * gains.pitchCoeffI * error * state.simRate, -8000.0, 8000.0) : 0.0;
  // Unlike the roll integral, the pitch integral is already in command units.
  const double u = 1.0 - 100.0 * gains.pitchCoeffP * error - state.pitchIntegral - gains.pitchCoeffD * state.pitchRate;
  const double limit = kCommandUnitsPerPct * Magnitude(gains.elevatorLimitPct);
  return ToCommand(Limit(u, -limit, limit));
}

double AltitudeMeters(double altitudeToken, double displayUnits) {
  return (displayUnits == 0.0 || displayUnits == 1.0) ? altitudeToken / kFeetPerMeter : altitudeToken;
}

double CommandedVsMps(const Gains& gains, double altitudeM, double targetAltitudeM) {
  return Limit(-0.001 * gains.altholdCoeffP * (altitudeM - targetAltitudeM), -15.0, 5.0);
}

void AdvanceAltitudeHold(State& state, const Gains& gains, double altitudeM, double targetAltitudeM) {
  const double speedError = Limit(state.vsMps - CommandedVsMps(gains, altitudeM, targetAltitudeM), -2.0, 2.0);
  // A growth per step: times the simulation rate, as the integrals.
  state.altHoldPitchCmdDeg +=
      (0.000055 * gains.altholdCoeffI * speedError + 0.000005 * gains.altholdCoeffD * state.vsRate) * state.simRate;
}

bool SwitchOn(double value) { return std::trunc(value) != 0.0; }

}  // namespace autopilot
