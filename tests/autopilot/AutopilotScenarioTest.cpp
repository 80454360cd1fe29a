// Closed-loop flights of the autopilot in the stand-in host, scored.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <cmath>
#include <string>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "host/KeyEvents.h"

#include "ApFlight.h"

namespace apscenario {
namespace {

double NegBank(const Sample& s) { return -s.bankDeg; }
double BankTarget(const Sample& s) { return s.bankTargetDeg; }
double NegPitch(const Sample& s) { return -s.pitchDeg; }
double PitchTarget(const Sample& s) { return s.pitchTargetDeg; }
double Altitude(const Sample& s) { return s.altitudeM; }
double AltTarget(const Sample& s) { return s.altTargetM; }

void Report(const char* what, const Scores& s) {
  std::printf("[  SCORE   ] %s: overshoot %.3f, settled in %.2f s, steady error %.4f\n", what, s.overshoot,
              s.settleSec, s.steadyError);
}

// The bounds "<prefix>settle_s", "<prefix>overshoot_<unit>", "<prefix>steady_<unit>".
void ExpectWithin(const ApFlight& f, const Scores& s, const std::string& unit, const std::string& prefix = "") {
  EXPECT_LE(s.settleSec, f.Bound(prefix + "settle_s")) << prefix;
  EXPECT_LE(s.overshoot, f.Bound(prefix + "overshoot_" + unit)) << prefix;
  EXPECT_LE(s.steadyError, f.Bound(prefix + "steady_" + unit)) << prefix;
}

TEST(AutopilotScenario, BankCapturesBothWaysAndBackToWingsLevel) {
  ApFlight f("bank");
  ASSERT_TRUE(f.Fly());
  const struct {
    const char* prefix;
    double from, to;
  } captures[] = {{"plus20_", 2, 22}, {"minus20_", 22, 42}, {"level_", 42, 60}};
  const auto error = [&](double sec) {
    const Sample& s = f.samples[static_cast<size_t>(sec / kFrameSec)];
    return std::fabs(-s.bankDeg - s.bankTargetDeg);
  };
  for (const auto& c : captures) {
    const Scores s = Score(f.samples, c.from, c.to, 1.0, 5.0, NegBank, BankTarget);
    Report(c.prefix, s);
    ExpectWithin(f, s, "deg", c.prefix);
    // Still closing in at the end: neither drifting away nor swinging.
    EXPECT_LE(error(c.to - 0.1), error(c.to - 5.0) + 0.01) << c.prefix;
  }
  // The panel's sign: "AP_BankH" +20 is met with the token at -20.
  EXPECT_LT(f.samples[static_cast<size_t>(21 / kFrameSec)].bankDeg, -19.0);
  EXPECT_GT(f.samples[static_cast<size_t>(41 / kFrameSec)].bankDeg, 19.0);
}

TEST(AutopilotScenario, PitchHoldFollowsThePanelTarget) {
  ApFlight f("pitch");
  ASSERT_TRUE(f.Fly());
  for (const auto& c : {std::make_pair(2.0, 22.0), std::make_pair(22.0, 45.0)}) {
    const Scores s = Score(f.samples, c.first, c.second, 1.0, 5.0, NegPitch, PitchTarget);
    Report("pitch", s);
    ExpectWithin(f, s, "deg");
  }
}

TEST(AutopilotScenario, AltitudeHoldCapturesFromBelowAndAbove) {
  for (const char* name : {"alt-below", "alt-above"}) {
    SCOPED_TRACE(name);
    ApFlight f(name);
    ASSERT_TRUE(f.Fly());
    const Scores s = Score(f.samples, 2.0, 180.0, 15.0, 20.0, Altitude, AltTarget);
    Report(name, s);
    ExpectWithin(f, s, "m");
    double highest = 0.0, lowest = 0.0;
    for (const Sample& x : f.samples) {
      highest = std::max(highest, x.vsMps);
      lowest = std::min(lowest, x.vsMps);
    }
    std::printf("[  SCORE   ] %s: vertical speed from %.2f to %.2f m/s\n", name, lowest, highest);
    if (std::string(name) == "alt-below") {
      // The climb rides the +5 m/s limit (the loop's lag adds a little).
      EXPECT_GT(highest, 0.8 * f.Bound("climb_limit_mps"));
      EXPECT_LT(highest, 1.2 * f.Bound("climb_limit_mps"));
    } else {
      EXPECT_LT(lowest, -0.8 * f.Bound("descent_limit_mps"));
      EXPECT_GT(lowest, -1.2 * f.Bound("descent_limit_mps"));
    }
  }
}

}  // namespace
}  // namespace apscenario

namespace apscenario {
namespace {

// The value of `key` in the flight's "Ralvi Zenta" section, or "".
std::string SavedKey(const std::string& path, const std::string& key) {
  std::ifstream in(path, std::ios::binary);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') inside = line == "[Ralvi Zenta]";
    if (inside && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// Copies `from` to `to` without the autopilot's own 23 keys.
void CopyWithoutRegulators(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  const std::regex own("^AP(OAC|ACS|BM|PM|AHM|[BPVA][0-3]|PH|AH)=.*");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!std::regex_match(line, own)) out << line << "\r\n";
  }
}

struct Gaps {
  double bankDeg = 0.0;
  double altitudeM = 0.0;
};

// How far `restart` strays from `whole` at the same moment, `offsetSec` later on its clock.
Gaps Compare(const ApFlight& restart, const ApFlight& whole, double offsetSec) {
  Gaps g;
  for (size_t i = 0; i < restart.samples.size(); ++i) {
    const size_t j = i + static_cast<size_t>(std::lround(offsetSec / kFrameSec));
    if (j >= whole.samples.size()) break;
    g.bankDeg = std::max(g.bankDeg, std::fabs(restart.samples[i].bankDeg - whole.samples[j].bankDeg));
    g.altitudeM = std::max(g.altitudeM, std::fabs(restart.samples[i].altitudeM - whole.samples[j].altitudeM));
  }
  return g;
}

TEST(AutopilotScenario, AFlightSavedMidCaptureContinuesFromItsRegulators) {
  ApFlight whole("save-capture");
  ASSERT_TRUE(whole.Fly());
  const std::string saved = whole.Flights() + "/Mid capture.flt";
  ASSERT_FALSE(SavedKey(saved, "APB3").empty()) << "the module did not store its state into " << saved;
  // Saved mid-capture: the roll integral wound up, both channels and hold on.
  EXPECT_GT(std::stod(SavedKey(saved, "APB3")), 0.1);
  EXPECT_EQ(SavedKey(saved, "APBM"), "True");
  EXPECT_EQ(SavedKey(saved, "APAHM"), "True");
  EXPECT_EQ(SavedKey(saved, "AP KV"), "1.000000");

  ApFlight restart("restart");
  restart.StartFrom(saved);
  ASSERT_TRUE(restart.Fly());
  ASSERT_FALSE(restart.samples.empty());
  // The aircraft starts where the save left it.
  ASSERT_GT(whole.samples.size(), static_cast<size_t>(6.0 / kFrameSec));
  const Sample& atSave = whole.samples[static_cast<size_t>(6.0 / kFrameSec)];
  EXPECT_NEAR(restart.samples.front().altitudeM, atSave.altitudeM, 1.0);
  EXPECT_NEAR(restart.samples.front().bankDeg, atSave.bankDeg, 0.5);
  // And follows the uninterrupted flight.
  const Gaps gaps = Compare(restart, whole, 6.0);
  std::printf("[  SCORE   ] restart: bank within %.3f deg, altitude within %.3f m of the whole flight\n", gaps.bankDeg,
              gaps.altitudeM);
  EXPECT_LE(gaps.bankDeg, restart.Bound("bank_follow_deg"));
  EXPECT_LE(gaps.altitudeM, restart.Bound("altitude_follow_m"));
  EXPECT_GT(restart.samples.back().aileronEvents, 0u);

  // The same start without the regulators' values strays further: the
  // restored integrals and hold command are what kept it on course.
  ApFlight fresh("restart", "restart-without-regulators");
  CopyWithoutRegulators(saved, fresh.Flights() + "/Mid capture.flt");
  ASSERT_TRUE(fresh.Fly());
  const Gaps freshGaps = Compare(fresh, whole, 6.0);
  std::printf("[  SCORE   ] restart without the regulators: bank within %.3f deg, altitude within %.3f m\n",
              freshGaps.bankDeg, freshGaps.altitudeM);
  EXPECT_TRUE(freshGaps.bankDeg > restart.Bound("bank_follow_deg") ||
              freshGaps.altitudeM > restart.Bound("altitude_follow_m"));
}

}  // namespace
}  // namespace apscenario

namespace apscenario {
namespace {

// Events sent in frame `k` (1-based; sample k is taken at the start of frame k + 1).
size_t AileronsIn(const ApFlight& f, size_t k) { return f.samples[k].aileronEvents - f.samples[k - 1].aileronEvents; }

TEST(AutopilotScenario, APauseLastsHostTimeAndItsTicksDoNothing) {
  ApFlight f("pause");
  ASSERT_TRUE(f.Fly());
  size_t pausedFrames = 0, eventsWhilePaused = 0, firstResumed = 0;
  uint64_t ticksWhilePaused = 0;
  // Frame k + 1 stands still when its sample's time equals frame k's.
  for (size_t k = 1; k + 2 < f.samples.size(); ++k) {
    const bool paused = f.samples[k].elapsedSec == f.samples[k - 1].elapsedSec && f.samples[k].runSec > 1.0;
    if (paused) {
      ++pausedFrames;
      eventsWhilePaused += AileronsIn(f, k + 1);
      ticksWhilePaused += f.samples[k + 1].timerMessages - f.samples[k].timerMessages;
    } else if (pausedFrames > 0 && firstResumed == 0) {
      firstResumed = k + 1;
    }
  }
  std::printf("[  SCORE   ] pause: %zu frames standing still, %llu ticks in them\n", pausedFrames,
              static_cast<unsigned long long>(ticksWhilePaused));
  EXPECT_EQ(pausedFrames, 30u);  // 1 s of host time at 30 frames a second
  EXPECT_NEAR(f.samples.back().hostSec - f.samples.back().elapsedSec, 1.0, 1e-9);
  EXPECT_GE(static_cast<double>(ticksWhilePaused), f.Bound("pause_ticks_min"));
  EXPECT_EQ(eventsWhilePaused, 1u);  // the first paused frame's tick only
  ASSERT_GT(firstResumed, 0u);
  EXPECT_EQ(AileronsIn(f, firstResumed), 0u);  // its tick still sees the stopped frame
  EXPECT_EQ(AileronsIn(f, firstResumed + 1), 1u);
  const Scores s = Score(f.samples, 2.0, 22.0, 1.0, 5.0, NegBank, BankTarget);
  Report("pause", s);
  ExpectWithin(f, s, "deg");
}

TEST(AutopilotScenario, ARetuneActsFromTheStepAfterTheNextUpdate) {
  ApFlight base("bank", "retune-baseline");
  ApFlight retuned("retune");
  ASSERT_TRUE(base.Fly());
  ASSERT_TRUE(retuned.Fly());
  const size_t writeFrame = static_cast<size_t>(std::lround(10.0 / kFrameSec)) + 1;  // 1-based
  // Deterministic: frame for frame the same flight up to the write.
  for (size_t k = 0; k <= writeFrame; ++k) {
    ASSERT_EQ(retuned.samples[k].bankDeg, base.samples[k].bankDeg) << k;
    ASSERT_EQ(retuned.samples[k].aileron, base.samples[k].aileron) << k;
  }
  ASSERT_EQ(AileronsIn(retuned, writeFrame + 1), 1u);
  EXPECT_NE(retuned.samples[writeFrame + 1].aileron, base.samples[writeFrame + 1].aileron);
  std::printf("[  SCORE   ] retune: aileron %d with BankKP 2000, %d with 500 in the step after the update\n",
              base.samples[writeFrame + 1].aileron, retuned.samples[writeFrame + 1].aileron);
}

TEST(AutopilotScenario, TheSameScenarioGivesTheSameTrace) {
  ApFlight first("alt-below", "alt-below-again-1");
  ApFlight second("alt-below", "alt-below-again-2");
  ASSERT_TRUE(first.Fly());
  ASSERT_TRUE(second.Fly());
  std::ifstream a(first.OutDir() + "/trace.csv"), b(second.OutDir() + "/trace.csv");
  std::stringstream ta, tb;
  ta << a.rdbuf();
  tb << b.rdbuf();
  EXPECT_GT(ta.str().size(), 1000u);
  EXPECT_TRUE(ta.str() == tb.str());
}

TEST(AutopilotScenario, OnTheGroundTheIntegralsStayZeroWhileTheSurfacesAreDriven) {
  ApFlight f("ground");
  ASSERT_TRUE(f.Fly());
  const std::string saved = f.Flights() + "/Ground.flt";
  EXPECT_EQ(SavedKey(saved, "APB3"), "0.000000");
  EXPECT_EQ(SavedKey(saved, "APP3"), "0.000000");
  EXPECT_EQ(SavedKey(saved, "APBM"), "True");
  // Bank 0 against a law target of -10, pitch 0 against -5: P alone saturates.
  EXPECT_EQ(f.samples.back().aileron, -7372);
  EXPECT_EQ(f.samples.back().elevator, -16384);
  EXPECT_EQ(f.samples.back().bankDeg, 0.0);
  EXPECT_EQ(f.samples.back().altitudeM, 0.0);
}

struct Stretch {
  size_t aileron = 0, elevator = 0, autocoordOn = 0, autocoordOff = 0;
  std::vector<int32_t> elevators;
};

// The module's events with a host time in [fromSec, toSec).
Stretch EventsIn(const ApFlight& f, double fromSec, double toSec) {
  Stretch s;
  for (const simhost::KeyEventRecord& e : f.keyLog) {
    if (e.timeSec < fromSec || e.timeSec >= toSec) continue;
    if (e.eventId == host::KEY_AILERON_SET) ++s.aileron;
    if (e.eventId == host::KEY_ELEVATOR_SET) {
      ++s.elevator;
      s.elevators.push_back(static_cast<int32_t>(e.value));
    }
    if (e.eventId == host::KEY_AUTOCOORD_SET) ++(e.value == 1 ? s.autocoordOn : s.autocoordOff);
  }
  return s;
}

TEST(AutopilotScenario, EachModeCombinationThroughTheModulesLinkage) {
  ApFlight f("modes");
  ASSERT_TRUE(f.Fly());
  const struct {
    const char* modes;  // roll, pitch, hold
    bool aileron, elevator;
  } stretches[] = {{"000", false, false}, {"100", true, false}, {"010", false, true}, {"001", false, false},
                   {"110", true, true},   {"011", false, true}, {"101", true, false}, {"111", true, true}};
  for (size_t i = 0; i < 8; ++i) {
    // Leave the first frames of a stretch to the switch-over.
    const Stretch s = EventsIn(f, 2.0 * i + 0.2, 2.0 * i + 2.0);
    const auto& x = stretches[i];
    EXPECT_EQ(s.aileron > 0, x.aileron) << x.modes;
    EXPECT_EQ(s.elevator > 0, x.elevator) << x.modes;
    // One step per tick, about 30 a second: 1.8 s give 53 or 54.
    if (x.aileron) {
      EXPECT_NEAR(static_cast<double>(s.aileron), 54.0, 1.0) << x.modes;
    }
    if (x.elevator) {
      EXPECT_NEAR(static_cast<double>(s.elevator), 54.0, 1.0) << x.modes;
    }
    EXPECT_EQ(s.autocoordOn > 0, x.aileron) << x.modes;
    EXPECT_EQ(s.autocoordOff > 0, !x.aileron) << x.modes;
  }
}

TEST(AutopilotScenario, WithAltitudeHoldOnThePitchTargetHasNoEffect) {
  // The same flight with "AP_PitcH" moved to -4 during the stretch of all
  // three on (14..16 s) and during "011" (10..12 s).
  ApFlight same("modes", "modes-pitch-moved", "at 10.5 set AP_PitcH -4 degree\nat 14.5 set AP_PitcH 6 degree\n");
  ApFlight base("modes", "modes-pitch-kept");
  ASSERT_TRUE(same.Fly());
  ASSERT_TRUE(base.Fly());
  for (const auto& window : {std::make_pair(10.0, 12.0), std::make_pair(14.0, 16.0)}) {
    const Stretch moved = EventsIn(same, window.first, window.second);
    const Stretch kept = EventsIn(base, window.first, window.second);
    ASSERT_FALSE(kept.elevators.empty());
    EXPECT_EQ(moved.elevators, kept.elevators) << window.first;
  }
  // Without hold (8..10 s in "110"), the same move shows at once.
  ApFlight noHold("modes", "modes-pitch-moved-without-hold", "at 8.5 set AP_PitcH -4 degree\n");
  ASSERT_TRUE(noHold.Fly());
  EXPECT_NE(EventsIn(noHold, 8.6, 10.0).elevators, EventsIn(base, 8.6, 10.0).elevators);
}

}  // namespace
}  // namespace apscenario

namespace apscenario {
namespace {

// The samples on simulated time: the run's clock times the rate (the
// scenarios fly no pause), for scores that compare flights at different
// simulation rates; at rate 1 the run's clock itself.
std::vector<Sample> OnSimulatedTime(const std::vector<Sample>& samples, double rate) {
  std::vector<Sample> simulated = samples;
  for (Sample& s : simulated) s.runSec *= rate;
  return simulated;
}

// Times the response crosses its target after `fromSec` (an oscillation
// crosses again and again; a capture crosses once at most).
int TargetCrossings(const std::vector<Sample>& samples, double fromSec,
                    const std::function<double(const Sample&)>& response,
                    const std::function<double(const Sample&)>& target) {
  int crossings = 0;
  double previous = 0.0;
  for (const Sample& x : samples) {
    if (x.runSec < fromSec) continue;
    const double error = response(x) - target(x);
    if (previous != 0.0 && error != 0.0 && (error > 0.0) != (previous > 0.0)) ++crossings;
    if (error != 0.0) previous = error;
  }
  return crossings;
}

// The scored captures flown with the simulation accelerated, their timeline
// on simulated time: the autopilot's step still runs every 33 ms of the real
// clock, so each step sees rate times the motion. Scored on simulated time
// against the scenarios' own bounds, the captures hold as at rate 1, and
// the altitude captures cross their target no more often than at rate 1.
TEST(AutopilotScenario, CapturesHoldAtSimulationRatesTwoAndFour) {
  struct Capture {
    const char* scenario;
    const char* prefix;  // of its bounds
    double from, to, tolerance, steadySec;
    std::function<double(const Sample&)> response, target;
    const char* unit;
  };
  const Capture captures[] = {
      {"bank", "plus20_", 2, 22, 1.0, 5.0, NegBank, BankTarget, "deg"},
      {"bank", "minus20_", 22, 42, 1.0, 5.0, NegBank, BankTarget, "deg"},
      {"bank", "level_", 42, 60, 1.0, 5.0, NegBank, BankTarget, "deg"},
      {"pitch", "", 2, 22, 1.0, 5.0, NegPitch, PitchTarget, "deg"},
      {"pitch", "", 22, 45, 1.0, 5.0, NegPitch, PitchTarget, "deg"},
      {"alt-below", "", 2, 180, 15.0, 20.0, Altitude, AltTarget, "m"},
      {"alt-above", "", 2, 180, 15.0, 20.0, Altitude, AltTarget, "m"},
  };
  std::map<std::string, int> crossingsAtOne;
  for (double rate : {1.0, 2.0, 4.0, 8.0, 16.0}) {
    std::map<std::string, std::vector<Sample>> flown;
    for (const Capture& c : captures) {
      if (flown.count(c.scenario) != 0) continue;
      ApFlight f(c.scenario, std::string(c.scenario) + "-rate" + std::to_string(static_cast<int>(rate)), "", rate);
      ASSERT_TRUE(f.Fly());
      ASSERT_FALSE(f.samples.empty());
      // The step's timer keeps the real clock: 30 ticks a second of the
      // host clock (33 ms) at every rate, while the flight covers rate x.
      const Sample& last = f.samples.back();
      EXPECT_NEAR(static_cast<double>(last.timerMessages) / last.hostSec, 1000.0 / 33.0, 1.0) << rate;
      EXPECT_NEAR(last.elapsedSec / last.hostSec, rate, 0.01 * rate) << rate;
      flown[c.scenario] = OnSimulatedTime(f.samples, rate);
      for (const Capture& d : captures) {
        if (std::string(d.scenario) != c.scenario) continue;
        const Scores s = Score(flown[c.scenario], d.from, d.to, d.tolerance, d.steadySec, d.response, d.target);
        const int crossings = TargetCrossings(flown[c.scenario], d.from + 1.0, d.response, d.target);
        std::printf("[  SCORE   ] rate %2.0f %-9s %-9s overshoot %.3f, settled in %.2f s, steady error %.4f, %d crossing(s)\n",
                    rate, d.scenario, d.prefix, s.overshoot, s.settleSec, s.steadyError, crossings);
        // 8 and 16 are reported, not held to the bounds (docs/manual.md: the limits).
        if (rate > 4.0) continue;
        SCOPED_TRACE(std::string(d.scenario) + " " + d.prefix + " at rate " + std::to_string(rate));
        const std::string unit = d.unit, prefix = d.prefix;
        EXPECT_LE(s.settleSec, f.Bound(prefix + "settle_s"));
        EXPECT_LE(s.steadyError, f.Bound(prefix + "steady_" + unit));
        // Each step covers rate x 33 ms of flight: the overshoot grows a
        // little with it (docs/manual.md), by half the bound at most at 4.
        EXPECT_LE(s.overshoot, f.Bound(prefix + "overshoot_" + unit) * (rate == 1.0 ? 1.0 : 1.5));
        const std::string key = std::string(d.scenario) + d.prefix + std::to_string(d.from);
        if (rate == 1.0) crossingsAtOne[key] = crossings;
        EXPECT_LE(crossings, crossingsAtOne[key] + 1) << "oscillates about its target";
      }
    }
  }
}

// config.ini of the run, in the simulator folder's aircraft.
void WriteConfig(const ApFlight& f, const std::string& text) {
  std::ofstream(f.OutDir() + "/sim/Ralvi/Zenta/Config/config.ini", std::ios::binary) << text;
}

std::string ModuleLog(const ApFlight& f) {
  std::ifstream in(f.OutDir() + "/modules.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every command the run sent with `keyEvent` (more than a few hundred: the
// channel ran) was neutral, and the attitude it steers never moved.
void ExpectSurfaceHeldNeutral(const ApFlight& f, uint32_t keyEvent, const char* channel, double Sample::*attitude) {
  size_t sent = 0;
  for (const simhost::KeyEventRecord& k : f.keyLog) {
    if (k.eventId != keyEvent) continue;
    ++sent;
    ASSERT_EQ(k.value, 0u);
  }
  EXPECT_GT(sent, 500u) << "the " << channel << " channel ran";
  for (const Sample& s : f.samples) ASSERT_EQ(s.*attitude, 0.0) << "at " << s.runSec << " s";
}

// A mistyped sign must not turn or pitch the aircraft. As written, the
// limits run backwards: BankLimit=-10 held 10 degrees of bank, an aileron
// limit of -45 rolled the aircraft past 180 degrees within 30 s, an
// elevator limit of -100 pitched it to 90. Each run also shows the log
// naming the line, the section and the value.
TEST(AutopilotScenario, LimitsOfZeroOrLessHoldTheWingsLevelAndTheSurfacesNeutral) {
  {
    SCOPED_TRACE("BankLimit=-10");
    ApFlight f("limits", "limits-bank", "attitude 0 10\n");
    WriteConfig(f, "[Autopilot]\r\nBankLimit=-10\r\n");
    ASSERT_TRUE(f.Fly());
    const double levelBy = f.Bound("level_by_s");
    for (const Sample& s : f.samples) {
      if (s.runSec < levelBy) continue;
      ASSERT_LE(std::fabs(s.bankDeg), f.Bound("level_deg")) << "at " << s.runSec << " s";
    }
    EXPECT_NE(ModuleLog(f).find("config.ini:2: [Autopilot] BankLimit=-10 is 0 or less: the roll channel holds the "
                                "wings level"),
              std::string::npos)
        << ModuleLog(f);
  }
  {
    SCOPED_TRACE("AileronLimitPCT=-45");
    ApFlight f("limits", "limits-aileron");
    WriteConfig(f, "[Autopilot]\nAileronLimitPCT=-45\n");
    ASSERT_TRUE(f.Fly());
    ASSERT_NO_FATAL_FAILURE(ExpectSurfaceHeldNeutral(f, host::KEY_AILERON_SET, "roll", &Sample::bankDeg));
    EXPECT_NE(ModuleLog(f).find("config.ini:2: [Autopilot] AileronLimitPCT=-45 is 0 or less: the roll channel keeps "
                                "the ailerons neutral"),
              std::string::npos)
        << ModuleLog(f);
  }
  {
    SCOPED_TRACE("ElevatorLimitPCT=-100");
    ApFlight f("limits", "limits-elevator");
    WriteConfig(f, "[Autopilot]\nElevatorLimitPCT=-100\n");
    ASSERT_TRUE(f.Fly());
    ASSERT_NO_FATAL_FAILURE(ExpectSurfaceHeldNeutral(f, host::KEY_ELEVATOR_SET, "pitch", &Sample::pitchDeg));
    // The roll channel still holds its 20 degree target.
    EXPECT_LT(f.samples.back().bankDeg, -19.0);
    EXPECT_NE(ModuleLog(f).find("config.ini:2: [Autopilot] ElevatorLimitPCT=-100 is 0 or less: the pitch channel "
                                "keeps the elevator neutral"),
              std::string::npos)
        << ModuleLog(f);
  }
}

}  // namespace
}  // namespace apscenario
