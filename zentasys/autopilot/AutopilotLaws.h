// The arithmetic of the autopilot's control step, over plain numbers: step
// length, sensing of attitude and vertical speed with their rates, the roll
// law, the pitch law and altitude hold. No host, no allocation; each call is
// a fixed handful of floating-point operations.
//
// Signs are the host's tokens': bank positive left wing down, pitch positive
// nose down. Targets handed to the laws are in that sign too (the caller
// negates the panel's "AP_BankH" and "AP_PitcH"). Commands are in host
// surface units, 163.84 per percent of full deflection (16384 = 100 %),
// limited by the configured percentages and truncated toward zero.
//
// Gates: `airborne` false (the aircraft on the ground) zeroes the law's
// integral on that step; proportional and rate terms still act.
//
// Simulation rate: the step runs on an operating-system timer and measures
// its length on the high-resolution counter, both on the real clock, while
// the simulator may run its simulation 2, 4 or more times as fast. Each step
// then sees that many times the motion, and the laws, written for real time,
// would see rates that many times too large and integrals that many times too
// slow. The step therefore measures the simulation rate (simulated seconds of
// ELAPSED_SECONDS per counter second, over a second of counter time, taken as
// the nearest of the simulator's rates, powers of two) and divides the rates
// by it and multiplies the integrals' growth by it. At real time the rate is
// exactly 1 and the arithmetic is the same, operation for operation.
#pragma once

#include <cstdint>

namespace autopilot {

constexpr double kCommandUnitsPerPct = 163.84;
constexpr double kFallbackStepSec = 0.055;  // replaces any step longer than kLongestStepSec
constexpr double kLongestStepSec = 0.55;    // kept as it is
constexpr double kFeetPerMeter = 3.28084;
constexpr double kMetersPerFoot = 0.3048;
constexpr double kRateWindowSec = 1.0;  // counter time over which the simulation rate is measured
constexpr double kSlowestSimRate = 0.25;
constexpr double kFastestSimRate = 16.0;

// Limits and coefficients the laws read: the "Autopilot" section of
// config.ini (APIConfigAutopilot), whose key table holds the built-in values.
struct Gains {
  double bankLimitDeg = 0.0;
  double aileronLimitPct = 0.0;
  double bankCoeffP = 0.0;
  double bankCoeffI = 0.0;
  double bankCoeffD = 0.0;
  double elevatorLimitPct = 0.0;
  double pitchCoeffP = 0.0;
  double pitchCoeffI = 0.0;
  double pitchCoeffD = 0.0;
  double altholdCoeffP = 0.0;
  double altholdCoeffI = 0.0;
  double altholdCoeffD = 0.0;
};

// The regulators' memory. Rates are in the laws' own scale: bank rate is
// 2.5 x deg/s (limited to +-50), pitch rate 25 x deg/s (+-150), vertical-speed
// rate 100 x m/s^2 (+-50).
struct State {
  double bankDeg = 0.0;  // folded into -180..180
  double prevBankDeg = 0.0;
  double bankRate = 0.0;
  double rollIntegral = 0.0;  // -3..3
  double pitchDeg = 0.0;
  double prevPitchDeg = 0.0;
  double pitchRate = 0.0;
  double pitchIntegral = 0.0;  // command units, -8000..8000
  double vsMps = 0.0;
  double prevVsMps = 0.0;
  double vsRate = 0.0;
  double altHoldPitchCmdDeg = 0.0;  // token sign
  int64_t counterPrev = 0;          // 0 before the first step
  double stepSec = 0.0;
  // Simulated seconds per counter second, a power of two: 1 until measured.
  double simRate = 1.0;
  int64_t rateWindowCounter = 0;  // where the measurement's window began
  double rateWindowElapsedSec = 0.0;
  bool rateWindowOpen = false;
};

// Seconds between `counterPrev` and `counterNow` at `frequency` ticks per
// second (difference taken in integers). Longer than 0.55 s, and also a
// zero or negative frequency or step (no counter, or one that went back),
// gives 0.055 s; exactly 0.55 s is kept.
double StepLengthSec(int64_t counterNow, int64_t counterPrev, int64_t frequency);
// Measures the step into state.stepSec and remembers `counterNow`.
void MeasureStep(State& state, int64_t counterNow, int64_t frequency);

// Measures the simulation rate into state.simRate from ELAPSED_SECONDS
// (`elapsedSec`) against the counter, after MeasureStep: each window of at
// least kRateWindowSec of counter time gives the ratio of the two, taken as
// the nearest power of two within kSlowestSimRate..kFastestSimRate. A step
// that came after a gap (MeasureStep's fallback: the first step, a pause) or
// a window in which the simulated time did not advance starts a new window
// and keeps the rate.
void MeasureSimRate(State& state, int64_t counterNow, int64_t frequency, double elapsedSec);

// Takes one sample of the host's tokens: pitch and bank in degrees (bank
// above 180 folded down by 360), vertical speed in feet per second. A rate
// is recomputed only when its sample changed, from the whole change over
// this step's length (per second of simulated time: divided by simRate); an
// unchanged sample keeps the last rate.
void Sense(State& state, double pitchDeg, double bankDeg, double vsFps);

// Limits of 0 or less allow nothing beyond neutral: a bank limit of 0 or
// less holds the wings level, an aileron or elevator limit of 0 or less
// sends the neutral command 0.
//
// Roll law toward `targetBankDeg` (token sign, limited to +-bankLimitDeg);
// gives the aileron command.
int32_t RollLaw(State& state, const Gains& gains, double targetBankDeg, bool airborne);
// Pitch law toward `targetPitchDeg` (token sign, unlimited); gives the
// elevator command.
int32_t PitchLaw(State& state, const Gains& gains, double targetPitchDeg, bool airborne);

// Barometric altitude in metres: the token is in feet for display units 0
// (English) and 1, and taken as metres for any other value.
double AltitudeMeters(double altitudeToken, double displayUnits);
// Vertical speed altitude hold asks for, m/s, positive up: -15..+5.
double CommandedVsMps(const Gains& gains, double altitudeM, double targetAltitudeM);
// Advances the altitude-hold pitch command by one step (both channels on);
// the caller then runs PitchLaw toward state.altHoldPitchCmdDeg.
void AdvanceAltitudeHold(State& state, const Gains& gains, double altitudeM, double targetAltitudeM);

// A panel switch: on when the value truncated toward zero is not 0 (0.7 is
// off, -1 is on; NaN counts as on).
bool SwitchOn(double value);

}  // namespace autopilot
