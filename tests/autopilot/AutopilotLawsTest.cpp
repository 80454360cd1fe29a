#include "zentasys/autopilot/AutopilotLaws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "host/HostEntry.h"
#include "support/X87ControlWord.h"

namespace autopilot {
namespace {

constexpr int64_t kHz = 1000000;  // counter ticks per second in these cases

// The built-in "Autopilot" values of the laws, as the manual's table gives them.
Gains ManualGains() {
  Gains g;
  g.bankLimitDeg = 30.0;
  g.aileronLimitPct = 45.0;
  g.bankCoeffP = 2000.0;
  g.bankCoeffI = 1.0;
  g.bankCoeffD = 70.0;
  g.elevatorLimitPct = 100.0;
  g.pitchCoeffP = 40.0;
  g.pitchCoeffI = 10.0;
  g.pitchCoeffD = 150.0;
  g.altholdCoeffP = 50.0;
  g.altholdCoeffI = 200.0;
  g.altholdCoeffD = 50.0;
  return g;
}

TEST(AutopilotStepLength, LongStepsFallBackAndTheBoundaryIsKept) {
  struct Case {
    const char* why;
    int64_t now, prev, frequency;
    double expectedSec;
  } cases[] = {
      {"first step: previous counter 0, now far along", 5 * kHz, 0, kHz, 0.055},
      {"an ordinary 33 ms step", 1033000, 1000000, kHz, 0.033},
      {"exactly 0.55 s is kept", 1550000, 1000000, kHz, 0.55},
      {"0.56 s is replaced", 1560000, 1000000, kHz, 0.055},
      {"no counter frequency", 10, 0, 0, 0.055},
      {"a counter that did not move", 1000000, 1000000, kHz, 0.055},
      {"a counter that went back", 900000, 1000000, kHz, 0.055},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(StepLengthSec(c.now, c.prev, c.frequency), c.expectedSec) << c.why;
  }
}

TEST(AutopilotStepLength, MeasureRemembersTheCounterForTheNextStep) {
  State s;
  MeasureStep(s, 7 * kHz, kHz);
  EXPECT_DOUBLE_EQ(s.stepSec, 0.055);
  MeasureStep(s, 7 * kHz + 40000, kHz);
  EXPECT_DOUBLE_EQ(s.stepSec, 0.04);
  EXPECT_EQ(s.counterPrev, 7 * kHz + 40000);
}

// A state after one sense, with a step of 0.05 s.
State Sensed(double pitchDeg, double bankDeg, double vsFps) {
  State s;
  s.stepSec = 0.05;
  Sense(s, pitchDeg, bankDeg, vsFps);
  return s;
}

// Steps of 33 ms of counter time, each seeing `simPerStepSec` of simulated
// time (ELAPSED_SECONDS in frames of 1/30 s, as a host advances it); the
// rate after `steps` steps.
double RateAfter(double simRatio, int steps, double pauseAfterSec = -1.0) {
  State state;
  int64_t counter = 1000000;
  double elapsedSec = 0.0;
  double simulatedSec = 0.0;
  for (int i = 0; i < steps; ++i) {
    counter += 33000;
    simulatedSec += 0.033 * simRatio;
    if (pauseAfterSec >= 0.0 && simulatedSec > pauseAfterSec && simulatedSec < pauseAfterSec + 0.05) {
      counter += 2 * kHz;  // two seconds paused: the counter runs on, the simulation does not
    }
    elapsedSec = std::floor(simulatedSec * 30.0) / 30.0;
    MeasureStep(state, counter, kHz);
    MeasureSimRate(state, counter, kHz, elapsedSec);
  }
  return state.simRate;
}

TEST(AutopilotSimRate, MeasuredAsTheNearestOfTheSimulatorsRates) {
  const struct {
    const char* why;
    double ratio;
    int steps;
    double expected;
  } cases[] = {
      {"real time, the host's frames not on the timer's beat: exactly 1", 1.0, 300, 1.0},
      {"before a second of counter time has passed: 1", 4.0, 20, 1.0},
      {"the simulation at 2", 2.0, 100, 2.0},
      {"at 4", 4.0, 100, 4.0},
      {"at 16", 16.0, 100, 16.0},
      {"beyond 16: 16", 64.0, 100, 16.0},
      {"slowed to a quarter", 0.25, 200, 0.25},
      {"a ratio of 3.3 (a slow frame): the nearest rate, 4", 3.3, 100, 4.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RateAfter(c.ratio, c.steps), c.expected) << c.why;
  }
  // A pause (the counter runs on while the simulated time stands) starts a
  // new window: the rate stays, it does not fall to a quarter.
  EXPECT_EQ(RateAfter(4.0, 200, 5.0), 4.0);
  EXPECT_EQ(RateAfter(1.0, 200, 2.0), 1.0);
}

TEST(AutopilotSimRate, RatesAreDividedAndIntegralsGrowTimesTheRate) {
  // The same motion per simulated second at rate 4: each step sees four
  // times the change, and the rates come out as at rate 1.
  State one, four;
  one.stepSec = four.stepSec = 0.033;
  four.simRate = 4.0;
  Sense(one, 0.0, 0.0, 0.0);
  Sense(four, 0.0, 0.0, 0.0);
  Sense(one, 0.1, 0.2, 1.0);
  Sense(four, 0.4, 0.8, 4.0);
  EXPECT_DOUBLE_EQ(four.pitchRate, one.pitchRate);
  EXPECT_DOUBLE_EQ(four.bankRate, one.bankRate);
  EXPECT_DOUBLE_EQ(four.vsRate, one.vsRate);
  // One step at 4 grows the integrals as four steps at 1 (error held).
  Gains gains;
  State a, b;
  b.simRate = 4.0;
  a.bankDeg = b.bankDeg = 1.0;
  a.pitchDeg = b.pitchDeg = 1.0;
  for (int i = 0; i < 4; ++i) {
    RollLaw(a, gains, 0.0, true);
    PitchLaw(a, gains, 0.0, true);
  }
  RollLaw(b, gains, 0.0, true);
  PitchLaw(b, gains, 0.0, true);
  EXPECT_DOUBLE_EQ(b.rollIntegral, a.rollIntegral);
  EXPECT_DOUBLE_EQ(b.pitchIntegral, a.pitchIntegral);
}

TEST(AutopilotSense, RatesFromTheChangeOverTheLastStepScaledAndLimited) {
  State s = Sensed(0.0, 0.0, 0.0);
  Sense(s, 0.1, 0.5, 1.0);  // 0.1 deg, 0.5 deg, 0.3048 m/s in 0.05 s
  EXPECT_DOUBLE_EQ(s.pitchRate, 0.1 * 25.0 / 0.05);           // 50
  EXPECT_DOUBLE_EQ(s.bankRate, 0.5 * 2.5 / 0.05);             // 25
  EXPECT_DOUBLE_EQ(s.vsRate, 50.0);                           // 609.6 cut to 50
  EXPECT_DOUBLE_EQ(s.vsMps, 0.3048);
  Sense(s, -1.0, -10.0, -100.0);
  EXPECT_DOUBLE_EQ(s.pitchRate, -150.0);
  EXPECT_DOUBLE_EQ(s.bankRate, -50.0);
  EXPECT_DOUBLE_EQ(s.vsRate, -50.0);
}

TEST(AutopilotSense, AnUnchangedSampleKeepsItsRateOverThreeSteps) {
  State s = Sensed(0.0, 0.0, 0.0);
  Sense(s, 0.2, 0.4, 0.0);  // pitch rate 100, bank rate 20
  Sense(s, 0.2, 0.4, 0.0);  // the host did not refresh: rates stay
  EXPECT_DOUBLE_EQ(s.pitchRate, 100.0);
  EXPECT_DOUBLE_EQ(s.bankRate, 20.0);
  s.stepSec = 0.1;
  Sense(s, 0.3, 0.4, 0.0);  // the whole change over the last step only
  EXPECT_DOUBLE_EQ(s.pitchRate, 0.1 * 25.0 / 0.1);
  EXPECT_DOUBLE_EQ(s.bankRate, 20.0);
  EXPECT_DOUBLE_EQ(s.prevPitchDeg, 0.3);
}

TEST(AutopilotSense, BankThroughOneEightyFoldsAndTheJumpIsCut) {
  State s = Sensed(0.0, 179.0, 0.0);
  EXPECT_DOUBLE_EQ(s.bankDeg, 179.0);
  Sense(s, 0.0, 181.0, 0.0);
  EXPECT_DOUBLE_EQ(s.bankDeg, -179.0);
  EXPECT_DOUBLE_EQ(s.bankRate, -50.0);  // -358 deg in one step, cut
  EXPECT_DOUBLE_EQ(s.prevBankDeg, -179.0);
}

TEST(AutopilotRollLaw, HandWorkedCommands) {
  const Gains g = ManualGains();  // defaults: P 2000, I 1, D 70, limit 30 deg, 45 %
  struct Case {
    const char* why;
    double bankDeg, bankRate, integral;
    double targetDeg;
    bool airborne;
    int32_t expected;
    double integralAfter;
  } cases[] = {
      {"zero error, rate and integral give +1, not 0", 0.0, 0.0, 0.0, 0.0, true, 1, 0.0},
      // d = 0.001: integral 0.000001; u = 1 - 2000*(0.001001) = -1.002 -> -1
      {"small error, integral a thousandth of it", 0.001, 0.0, 0.0, 0.0, true, -1, 0.000001},
      {"rate term: -70 * 2 + 1", 0.0, 2.0, 0.0, 0.0, true, -139, 0.0},
      {"saturates at +7372 (7372.8 truncated)", -10.0, 0.0, 0.0, 0.0, true, 7372, -0.01},
      {"saturates at -7372", 10.0, 0.0, 0.0, 0.0, true, -7372, 0.01},
      // Panel "AP_BankH" -45 reaches the law as +45 and is limited to +30:
      // d = 29.999 - 30 = -0.001 -> u = 1 + 2000*0.001001 = 3.002 -> 3
      {"target +45 limited to +30", 29.999, 0.0, 0.0, 45.0, true, 3, -0.000001},
      {"integral limited to +3", 1.0, 0.0, 2.9995, 0.0, true, -7372, 3.0},
      // On the ground the integral is 0 but P and D still act:
      // u = 1 - 2000*(0.002 + 0) - 70*0.1 = -10
      {"on the ground: integral zeroed, P and D act", 0.002, 0.1, 2.0, 0.0, false, -10, 0.0},
  };
  for (const Case& c : cases) {
    State s;
    s.bankDeg = c.bankDeg;
    s.bankRate = c.bankRate;
    s.rollIntegral = c.integral;
    EXPECT_EQ(RollLaw(s, g, c.targetDeg, c.airborne), c.expected) << c.why;
    EXPECT_NEAR(s.rollIntegral, c.integralAfter, 1e-12) << c.why;
  }
}

TEST(AutopilotPitchLaw, HandWorkedCommands) {
  const Gains g = ManualGains();  // defaults: P 40, I 10, D 150, limit 100 %
  struct Case {
    const char* why;
    double pitchDeg, pitchRate, integral;
    double targetDeg;
    bool airborne;
    int32_t expected;
    double integralAfter;
  } cases[] = {
      {"zero error, rate and integral give +1, not 0", 2.0, 0.0, 0.0, 2.0, true, 1, 0.0},
      // d = 0.1: integral 0.3; u = 1 - 400 - 0.3 = -399.3 -> -399 (toward zero)
      {"P and an unscaled integral", 0.1, 0.0, 0.0, 0.0, true, -399, 0.3},
      {"rate term: 1 - 150 * 3", 0.0, 3.0, 0.0, 0.0, true, -449, 0.0},
      {"saturates at +16384", -10.0, 0.0, 0.0, 0.0, true, 16384, -30.0},
      {"saturates at -16384", 10.0, 0.0, 0.0, 0.0, true, -16384, 30.0},
      {"integral limited to -8000", -1.0, 0.0, -7999.0, 0.0, true, 12001, -8000.0},
      // u = 1 - 4000*0.01 - 0 - 150*(-0.2) = -9
      {"on the ground: integral zeroed, P and D act", 0.01, -0.2, 500.0, 0.0, false, -9, 0.0},
  };
  for (const Case& c : cases) {
    State s;
    s.pitchDeg = c.pitchDeg;
    s.pitchRate = c.pitchRate;
    s.pitchIntegral = c.integral;
    EXPECT_EQ(PitchLaw(s, g, c.targetDeg, c.airborne), c.expected) << c.why;
    EXPECT_NEAR(s.pitchIntegral, c.integralAfter, 1e-9) << c.why;
  }
}

// A limit of 0 or less allows nothing beyond neutral. Read as a range from
// -limit to +limit, a negative one runs backwards and lands every value on
// one end: BankLimit=-10 held 10 degrees of bank with a target of 0, and
// AileronLimitPCT=-45 commanded full aileron at every bank.
TEST(AutopilotLimits, ZeroOrNegativeLimitsHoldTheWingsLevelAndTheSurfacesNeutral) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* why;
    double bankLimitDeg, aileronLimitPct, elevatorLimitPct;
    double bankDeg, targetBankDeg;  // roll law
    double pitchDeg;                // pitch law, toward 0
    int32_t aileron, elevator;
  } cases[] = {
      // Level and on a target of 0: only the +1 constant, as with the defaults.
      {"bank limit -10, level, target 0: level is held", -10.0, 45.0, 100.0, 0.0, 0.0, 0.0, 1, 1},
      // 10 degrees off a target of 0: u = 1 - 2000 * (10 + 0.01) saturates at -7372.
      {"bank limit -10, 10 degrees of bank: rolled back toward level", -10.0, 45.0, 100.0, 10.0, 0.0, 0.0, -7372, 1},
      {"bank limit -10, a 20 degree target is limited to 0", -10.0, 45.0, 100.0, 0.0, 20.0, 0.0, 1, 1},
      {"bank limit 0 works as -10", 0.0, 45.0, 100.0, 10.0, -25.0, 0.0, -7372, 1},
      {"a bank limit that is not a number holds level too", kNaN, 45.0, 100.0, 0.0, 20.0, 0.0, 1, 1},
      {"aileron limit -45: neutral at every bank", 30.0, -45.0, 100.0, 10.0, 0.0, 0.0, 0, 1},
      {"aileron limit -45: neutral on target", 30.0, -45.0, 100.0, 0.0, 0.0, 0.0, 0, 1},
      {"aileron limit 0: neutral", 30.0, 0.0, 100.0, -20.0, 0.0, 0.0, 0, 1},
      {"elevator limit -100: neutral, nose down", 30.0, 45.0, -100.0, 0.0, 0.0, 10.0, 1, 0},
      {"elevator limit -100: neutral, nose up", 30.0, 45.0, -100.0, 0.0, 0.0, -10.0, 1, 0},
      {"elevator limit 0: neutral", 30.0, 45.0, 0.0, 0.0, 0.0, 3.0, 1, 0},
      {"positive limits keep their range", 30.0, 45.0, 100.0, 10.0, 0.0, -10.0, -7372, 16384},
  };
  for (const Case& c : cases) {
    Gains g = ManualGains();
    g.bankLimitDeg = c.bankLimitDeg;
    g.aileronLimitPct = c.aileronLimitPct;
    g.elevatorLimitPct = c.elevatorLimitPct;
    State s;
    s.bankDeg = c.bankDeg;
    s.pitchDeg = c.pitchDeg;
    EXPECT_EQ(RollLaw(s, g, c.targetBankDeg, true), c.aileron) << c.why;
    EXPECT_EQ(PitchLaw(s, g, 0.0, true), c.elevator) << c.why;
  }
}

// The host process may have set the x87 unit to any precision before calling
// the module (a Direct3D 9 device sets 24-bit). Inside an entry the laws
// compute in doubles whatever it is: 1 - 4000*0.01 - 150*(-0.2) is -9, not
// the -8.999... that 64-bit x87 intermediates give (truncated to -8).
TEST(AutopilotPitchLaw, HostX87PrecisionChangesNoResult) {
  if (!x87::kPresent) GTEST_SKIP() << "no x87 unit";
  const Gains g = ManualGains();
  const struct {
    const char* why;
    uint16_t precision;
    double witness;  // 1 + 2^-30 added on the x87 unit itself
  } cases[] = {
      {"24-bit, as a Direct3D 9 device leaves it", x87::kPrecision24, 1.0},
      {"53-bit, Windows' default", x87::kPrecision53, 1.0 + 0x1p-30},
      {"64-bit, the unit's own default", x87::kPrecision64, 1.0 + 0x1p-30},
  };
  for (const auto& c : cases) {
    if (x87::Emulated() && c.precision == x87::kPrecision24) continue;  // see x87::Emulated
    x87::ScopedPrecision host(c.precision);
    EXPECT_EQ(x87::Sum(1.0, 0x1p-30), c.witness) << c.why << ": the precision is not in force";
    State ground;
    ground.pitchDeg = 0.01;
    ground.pitchRate = -0.2;
    EXPECT_EQ(host::HostEntryOr(0, [&] { return PitchLaw(ground, g, 0.0, false); }), -9) << c.why;
    EXPECT_EQ(x87::Precision(), c.precision) << c.why << ": the host's precision not given back";
  }
}

TEST(AutopilotPitchLaw, IntegralAccumulatesPerStepWithoutTheStepLength) {
  const Gains g = ManualGains();
  State s;
  s.pitchDeg = 1.0;
  s.stepSec = 0.5;
  PitchLaw(s, g, 0.0, true);
  PitchLaw(s, g, 0.0, true);
  s.stepSec = 0.01;
  EXPECT_EQ(PitchLaw(s, g, 0.0, true), static_cast<int32_t>(1.0 - 4000.0 - 9.0));
}

TEST(AutopilotAltitude, DisplayUnitsDecideFeetOrMetres) {
  EXPECT_DOUBLE_EQ(AltitudeMeters(3280.84, 0.0), 1000.0);  // English
  EXPECT_DOUBLE_EQ(AltitudeMeters(3280.84, 1.0), 1000.0);
  EXPECT_DOUBLE_EQ(AltitudeMeters(1000.0, 2.0), 1000.0);  // metric: as it stands
  EXPECT_DOUBLE_EQ(AltitudeMeters(1000.0, 7.0), 1000.0);
}

TEST(AutopilotAltitude, CommandedVerticalSpeedLimits) {
  const Gains g = ManualGains();  // AltholdCoeffP 50: 0.05 m/s per metre of error
  EXPECT_DOUBLE_EQ(CommandedVsMps(g, 2000.0, 1000.0), -15.0);  // -50 limited
  EXPECT_DOUBLE_EQ(CommandedVsMps(g, 0.0, 1000.0), 5.0);       // +50 limited
  EXPECT_DOUBLE_EQ(CommandedVsMps(g, 1100.0, 1000.0), -5.0);
  EXPECT_DOUBLE_EQ(CommandedVsMps(g, 960.0, 1000.0), 2.0);
  EXPECT_DOUBLE_EQ(CommandedVsMps(g, 1000.0, 1000.0), 0.0);
}

TEST(AutopilotAltitude, PitchCommandAdvancesBySpeedErrorAndAcceleration) {
  const Gains g = ManualGains();  // I 200, D 50
  State s;
  s.altHoldPitchCmdDeg = -2.0;
  s.vsMps = 1.0;
  s.vsRate = 10.0;
  // 100 m low: commanded +5, error 1 - 5 = -4 limited to -2.
  AdvanceAltitudeHold(s, g, 900.0, 1000.0);
  EXPECT_NEAR(s.altHoldPitchCmdDeg, -2.0 + 0.000055 * 200 * -2.0 + 0.000005 * 50 * 10.0, 1e-15);
  s.vsRate = 0.0;
  s.vsMps = 0.5;  // at target altitude: error +0.5
  const double before = s.altHoldPitchCmdDeg;
  AdvanceAltitudeHold(s, g, 1000.0, 1000.0);
  EXPECT_NEAR(s.altHoldPitchCmdDeg - before, 0.000055 * 200 * 0.5, 1e-15);
}

TEST(AutopilotSwitch, TruncatedTowardZero) {
  EXPECT_FALSE(SwitchOn(0.0));
  EXPECT_FALSE(SwitchOn(0.7));
  EXPECT_FALSE(SwitchOn(-0.9));
  EXPECT_TRUE(SwitchOn(1.0));
  EXPECT_TRUE(SwitchOn(-1.0));
  EXPECT_TRUE(SwitchOn(2.5));
}

}  // namespace
}  // namespace autopilot
