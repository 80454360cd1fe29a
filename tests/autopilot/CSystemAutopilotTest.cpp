// The autopilot inside zentasys, driven frame by frame over simhost's host
// tables: what it sends in each combination of modes, stopped frames, the
// tuning copy, and the keys it keeps with a flight.
#include "zentasys/autopilot/CSystemAutopilot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/Units.h"
#include "tests/zentasys/HostedZentasys.h"
#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/Configuration.h"
#include "zentasys/frame/ProfileFile.h"

namespace {

CSystemAutopilot* Autopilot() {
  CGlobal* global = Global();
  if (global == nullptr || global->systems == nullptr) return nullptr;
  return dynamic_cast<CSystemAutopilot*>(global->systems->autopilot);
}

struct Sent {
  size_t aileron = 0, elevator = 0, autocoordOn = 0, autocoordOff = 0;
  std::vector<int32_t> ailerons, elevators;
};

Sent SentSince(const HostedZentasys& module, size_t from) {
  Sent s;
  const auto& log = module.host.KeyLog();
  for (size_t i = from; i < log.size(); ++i) {
    const auto& e = log[i];
    if (e.eventId == host::KEY_AILERON_SET) {
      ++s.aileron;
      s.ailerons.push_back(static_cast<int32_t>(e.value));
    } else if (e.eventId == host::KEY_ELEVATOR_SET) {
      ++s.elevator;
      s.elevators.push_back(static_cast<int32_t>(e.value));
    } else if (e.eventId == host::KEY_AUTOCOORD_SET) {
      (e.value == 1 ? s.autocoordOn : s.autocoordOff) += 1;
    }
  }
  return s;
}

class CSystemAutopilotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module.Load("start");
    ASSERT_NE(Autopilot(), nullptr);
    Attitude(2.0, -3.0, 0.0);
  }

  void Attitude(double pitchDeg, double bankDeg, double vsFps) {
    module.host.SetToken(host::PLANE_PITCH_DEGREES, pitchDeg);
    module.host.SetToken(host::PLANE_BANK_DEGREES, bankDeg);
    module.host.SetToken(host::VERTICAL_VELOCITY, vsFps);
  }
  // Lets the steps sense the tokens set, then clears the rates that the jump
  // from 0 left: the rates keep their value while the samples stand still.
  void Settle() {
    module.Frames(2);
    Autopilot()->law.bankRate = Autopilot()->law.pitchRate = Autopilot()->law.vsRate = 0.0;
  }
  void Modes(double roll, double pitch, double altHold) {
    module.SetNumber("AP bok on", roll);
    module.SetNumber("AP prod on", pitch);
    module.SetNumber("AP KV", altHold);
  }
  void Set(const char* name, double value, const char* units) {
    module.host.NamedVars().SetByName(name, value, simhost::UnitsId(units));
  }

  HostedZentasys module;
};

TEST_F(CSystemAutopilotTest, EachModeCombinationSendsItsEvents) {
  struct Case {
    double roll, pitch, altHold;
    bool aileron, elevator;
  } cases[] = {
      {0, 0, 0, false, false}, {1, 0, 0, true, false},   {0, 1, 0, false, true},  {0, 0, 1, false, false},
      {1, 1, 0, true, true},   {0, 1, 1, false, true},   {1, 0, 1, true, false},  {1, 1, 1, true, true},
      {0.7, -1, 0, false, true},  // 0.7 truncates to off, -1 is on
  };
  for (const Case& c : cases) {
    Modes(c.roll, c.pitch, c.altHold);
    module.Frame();  // the first tick of a new mode reads it
    const size_t from = module.host.KeyLog().size();
    module.Frames(30);
    const Sent s = SentSince(module, from);
    const std::string why = "roll " + std::to_string(c.roll) + " pitch " + std::to_string(c.pitch) + " KV " +
                            std::to_string(c.altHold);
    // One step per 33 ms tick: 30 frames of 1/30 s bring 30 ticks.
    EXPECT_EQ(s.aileron, c.aileron ? 30u : 0u) << why;
    EXPECT_EQ(s.elevator, c.elevator ? 30u : 0u) << why;
    // KEY_AUTOCOORD_SET on every update, on with the roll channel only.
    EXPECT_EQ(s.autocoordOn, c.aileron ? 30u : 0u) << why;
    EXPECT_EQ(s.autocoordOff, c.aileron ? 0u : 30u) << why;
  }
}

TEST_F(CSystemAutopilotTest, PitchTargetIsIgnoredWhileAltitudeHoldIsOn) {
  Modes(0, 1, 1);
  Set("AP Alt hold", 1000.0, "meters");
  module.host.SetToken(host::DISPLAY_UNITS, 2.0);
  module.host.SetToken(host::ALT_FROM_BAROMETRIC_PRESSURE, 900.0);
  Settle();
  module.Frames(3);
  CSystemAutopilot& ap = *Autopilot();
  const double commandBefore = ap.law.altHoldPitchCmdDeg;
  size_t from = module.host.KeyLog().size();
  Set("AP_PitcH", 10.0, "degree");
  module.Frames(5);
  const Sent withHold = SentSince(module, from);
  // The command climbs (nose up is negative pitch): 100 m low, +5 m/s asked.
  EXPECT_LT(ap.law.altHoldPitchCmdDeg, commandBefore);
  EXPECT_DOUBLE_EQ(ap.pitchTargetDeg, ap.law.altHoldPitchCmdDeg);
  // The elevator follows the command, not -10 degrees: pitch 2 against a
  // command near 2 keeps it small; toward -10 it would saturate.
  for (int32_t e : withHold.elevators) EXPECT_GT(e, -16384);

  Modes(0, 1, 0);
  module.Frame();
  from = module.host.KeyLog().size();
  module.Frame();
  const Sent without = SentSince(module, from);
  ASSERT_EQ(without.elevator, 1u);
  // d = 2 - (-10) = 12 deg: far beyond the elevator's limit.
  EXPECT_EQ(without.elevators[0], -16384);
  EXPECT_DOUBLE_EQ(ap.pitchTargetDeg, 10.0);
}

TEST_F(CSystemAutopilotTest, WithThePitchChannelOffTheHoldCommandFollowsPitch) {
  Modes(0, 0, 1);
  Attitude(-4.5, 0.0, 0.0);
  module.Frames(3);
  EXPECT_DOUBLE_EQ(Autopilot()->law.altHoldPitchCmdDeg, -4.5);
  EXPECT_DOUBLE_EQ(Autopilot()->pitchTargetDeg, -4.5);
}

TEST_F(CSystemAutopilotTest, StoppedFramesSendNothingAndTheNextStepFallsBack) {
  Modes(1, 1, 0);
  module.Frames(10);
  CSystemAutopilot& ap = *Autopilot();
  EXPECT_NEAR(ap.law.stepSec, 0.033, 0.0015);
  module.Frame(0.0);  // the first paused frame: its tick came before the host's pause was seen
  const size_t from = module.host.KeyLog().size();
  const double integral = ap.law.rollIntegral;
  const int64_t counter = ap.law.counterPrev;
  module.host.SetToken(host::PLANE_BANK_DEGREES, 10.0);  // a change the stopped steps must not sense
  for (int i = 0; i < 20; ++i) module.Frame(0.0);  // 0.67 s of host time
  EXPECT_EQ(module.host.KeyLog().size(), from);
  EXPECT_EQ(ap.law.rollIntegral, integral);
  EXPECT_EQ(ap.law.counterPrev, counter);
  EXPECT_EQ(ap.law.bankDeg, -3.0);
  module.Frame();  // running again; its tick came before the host's frame was seen to move
  EXPECT_EQ(ap.law.counterPrev, counter);
  module.Frame();
  EXPECT_DOUBLE_EQ(ap.law.stepSec, 0.055);
  EXPECT_EQ(ap.law.bankDeg, 10.0);
}

TEST_F(CSystemAutopilotTest, RetuningBankKPActsFromTheStepAfterTheNextUpdate) {
  Modes(1, 0, 0);
  Attitude(0.0, 0.01, 0.0);  // a small steady error
  Settle();
  module.Frames(3);
  ASSERT_GE(module.host.KeyLog().size(), 2u);
  Sent before = SentSince(module, module.host.KeyLog().size() - 2);
  ASSERT_FALSE(before.ailerons.empty());
  const int32_t aileronBefore = before.ailerons.back();
  module.SetNumber("BankKP", 4000.0);
  module.Frame();  // tick (old gains), then the Update that copies the variable
  ASSERT_NE(ModuleData(), nullptr);
  EXPECT_EQ(ModuleData()->configuration.autopilot.bankCoeffP, 4000.0);
  const size_t from = module.host.KeyLog().size();
  module.Frame();
  const Sent after = SentSince(module, from);
  ASSERT_EQ(after.aileron, 1u);
  // u = 1 - P * (0.01 + integral): doubling P roughly doubles the (negative) command.
  EXPECT_LT(aileronBefore, 0);
  EXPECT_NEAR(after.ailerons[0], 2 * aileronBefore, 2.0);
}

TEST_F(CSystemAutopilotTest, OnTheGroundTheIntegralsStayZero) {
  Modes(1, 1, 0);
  module.host.SetToken(host::AIRCRAFT_ON_GROUND, 1.0);
  Attitude(3.0, 5.0, 0.0);
  Settle();
  const size_t from = module.host.KeyLog().size();
  module.Frames(30);
  EXPECT_EQ(Autopilot()->law.rollIntegral, 0.0);
  EXPECT_EQ(Autopilot()->law.pitchIntegral, 0.0);
  const Sent s = SentSince(module, from);
  ASSERT_FALSE(s.ailerons.empty());
  ASSERT_FALSE(s.elevators.empty());
  EXPECT_EQ(s.ailerons.back(), -7372);  // P alone: 1 - 2000 * 5
  EXPECT_EQ(s.elevators.back(), -12000 + 1);  // 1 - 4000 * 3
}

TEST_F(CSystemAutopilotTest, AChannelSwitchedOffKeepsItsIntegralForLater) {
  Modes(1, 1, 0);
  Attitude(1.0, 2.0, 0.0);
  module.Frames(10);
  CSystemAutopilot& ap = *Autopilot();
  const double roll = ap.law.rollIntegral, pitch = ap.law.pitchIntegral;
  ASSERT_GT(roll, 0.0);
  ASSERT_GT(pitch, 0.0);
  Modes(0, 0, 0);
  module.Frames(10);
  EXPECT_EQ(ap.law.rollIntegral, roll);
  EXPECT_EQ(ap.law.pitchIntegral, pitch);
  Modes(1, 1, 0);
  module.Frame();  // one step: the switches are read by the step itself
  EXPECT_DOUBLE_EQ(ap.law.rollIntegral, roll + 2.0 / 1000.0);  // d = 2 - 0, BankCoeffI 1
  EXPECT_DOUBLE_EQ(ap.law.pitchIntegral, pitch + 0.3 * 10.0 * 1.0);
}

// The file's "Ralvi Zenta" keys as written, in file order.
std::vector<std::string> SectionLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inSection = line == "[Ralvi Zenta]";
      continue;
    }
    if (inSection && line.rfind("AP", 0) == 0 && line.find(' ') == std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST_F(CSystemAutopilotTest, SavesTwentyThreeKeysInOrderAndLoadsThemBack) {
  CSystemAutopilot& ap = *Autopilot();
  ap.storedValueA = -7;
  ap.storedFlagA = true;
  ap.rollOn = true;
  ap.pitchOn = false;
  ap.altHoldOn = true;
  ap.law.bankDeg = 1.5;
  ap.law.rollIntegral = -0.25;
  ap.law.pitchIntegral = 1234.5;
  ap.law.vsRate = 0.125;
  ap.spareA[2] = 3.0;
  ap.law.altHoldPitchCmdDeg = -2.75;
  ap.pitchTargetDeg = 4.0;
  ap.altitudeTargetM = 1500.0;
  const std::string path = module.Local("Flights/ap.flt");
  {
    CProfileFile flight(path.c_str());
    ap.SaveState(&flight);
  }
  const std::vector<std::string> expected = {
      "APOAC=-7",         "APACS=True",        "APBM=True",         "APPM=False",        "APAHM=True",
      "APB0=1.500000",    "APB1=0.000000",     "APB2=0.000000",     "APB3=-0.250000",    "APP0=0.000000",
      "APP1=0.000000",    "APP2=0.000000",     "APP3=1234.500000",  "APV0=0.000000",     "APV1=0.000000",
      "APV2=0.125000",    "APV3=0.000000",     "APA0=0.000000",     "APA1=0.000000",     "APA2=3.000000",
      "APA3=-2.750000",   "APPH=4.000000",     "APAH=1500.000000"};
  // No frame ran: the fields not set above are as Start left them.
  std::vector<std::string> written = SectionLines(path);
  ASSERT_EQ(written.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(written[i], expected[i]) << i;
  }

  // Loading into a cleared object restores every field; a file without the
  // section leaves them all as they are.
  CSystemAutopilot* other = &ap;
  other->storedValueA = 0;
  other->storedFlagA = false;
  other->rollOn = other->altHoldOn = false;
  other->law.rollIntegral = other->law.pitchIntegral = other->law.altHoldPitchCmdDeg = 0.0;
  other->altitudeTargetM = 0.0;
  {
    const std::string empty = module.Local("Flights/empty.flt");
    std::ofstream(empty) << "[Other]\r\nkey=1\r\n";
    CProfileFile none(empty.c_str());
    other->LoadState(&none);
    EXPECT_EQ(other->storedValueA, 0);
    EXPECT_EQ(other->law.rollIntegral, 0.0);
  }
  CProfileFile flight(path.c_str());
  other->LoadState(&flight);
  EXPECT_EQ(other->storedValueA, -7);
  EXPECT_TRUE(other->storedFlagA);
  EXPECT_TRUE(other->rollOn);
  EXPECT_TRUE(other->altHoldOn);
  EXPECT_EQ(other->law.rollIntegral, -0.25);
  EXPECT_EQ(other->law.pitchIntegral, 1234.5);
  EXPECT_EQ(other->law.altHoldPitchCmdDeg, -2.75);
  EXPECT_EQ(other->altitudeTargetM, 1500.0);
}

}  // namespace
