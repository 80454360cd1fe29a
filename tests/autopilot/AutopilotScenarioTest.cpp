// Closed-loop flights of the autopilot in the stand-in host, scored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdio>
#include <fstream>
#include <regex>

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
