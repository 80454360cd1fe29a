// The stand-in host's flight model as the autopilot flies it: directions and
// time constants of the surface responses, the path and altitude that follow
// pitch, the units of the barometric altitude, the ground, and the heading
// hold giving way to the ailerons.
#include "simhost/FlightModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/Tokens.h"
#include "simhost/FlightFiles.h"
#include "simhost/PanelHost.h"
#include "support/TestLocations.h"

namespace simhost {
namespace {

constexpr double kFrameSec = 1.0 / 30.0;

FlightModel Cruising() {
  FlightModel m;
  m.state.trueAirspeedMps = 200.0;
  m.state.altitudeM = 3000.0;
  return m;
}

void Fly(FlightModel& m, double seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrameSec)); ++i) m.Step(kFrameSec);
}

TEST(FlightModelSurfaces, RatesFollowTheCommandsWithTheStatedTimeConstants) {
  struct Case {
    const char* why;
    int32_t aileron, elevator;
    double rollRate, pitchRate;  // steady, deg/s
  } cases[] = {
      {"full left aileron rolls left-wing-down at 15 deg/s", 16384, 0, 15.0, 0.0},
      {"half right aileron: -7.5 deg/s, toward negative bank", -8192, 0, -7.5, 0.0},
      {"full nose-up elevator: pitch token falls at 5 deg/s", 0, -16384, 0.0, -5.0},
      {"a quarter nose-down elevator", 0, 4096, 0.0, 1.25},
  };
  for (const Case& c : cases) {
    FlightModel m = Cruising();
    m.SetAileron(c.aileron);
    m.SetElevator(c.elevator);
    // One time constant: 1 - 1/e of the asked rate.
    Fly(m, FlightModel::kRollTimeConstantSec);
    EXPECT_NEAR(m.state.rollRateDegPerSec, c.rollRate * (1.0 - std::exp(-1.0)), 0.01) << c.why;
    m = Cruising();
    m.SetAileron(c.aileron);
    m.SetElevator(c.elevator);
    Fly(m, FlightModel::kPitchTimeConstantSec);
    EXPECT_NEAR(m.state.pitchRateDegPerSec, c.pitchRate * (1.0 - std::exp(-1.0)), 0.01) << c.why;
    Fly(m, 5.0);
    EXPECT_NEAR(m.state.rollRateDegPerSec, c.rollRate, 0.01) << c.why;
    EXPECT_NEAR(m.state.pitchRateDegPerSec, c.pitchRate, 0.01) << c.why;
  }
}

TEST(FlightModelPath, NoseUpClimbsAndTheHeightFollows) {
  FlightModel m = Cruising();
  m.state.pitchDeg = -3.0;  // nose up 3 degrees, flying level so far
  Fly(m, FlightModel::kPathTimeConstantSec);
  EXPECT_NEAR(m.state.pathAngleDeg, 3.0 * (1.0 - std::exp(-1.0)), 0.01);
  Fly(m, 20.0);
  EXPECT_NEAR(m.VerticalSpeedMps(), 200.0 * std::sin(3.0 * 3.14159265358979 / 180.0), 0.01);
  EXPECT_GT(m.state.altitudeM, 3000.0 + 150.0);
}

TEST(FlightModelTokens, DisplayUnitsZeroAndTwoDescribeTheSameAltitude) {
  FlightModel m = Cruising();
  m.state.pitchDeg = -2.0;
  Fly(m, 3.0);
  std::array<double, host::kTokenCount + 1> english{}, metric{};
  m.WriteTokens(english.data());
  m.state.displayUnits = 2;
  m.WriteTokens(metric.data());
  EXPECT_NEAR(english[host::ALT_FROM_BAROMETRIC_PRESSURE] * 0.3048, m.state.altitudeM, 1e-9);
  EXPECT_DOUBLE_EQ(metric[host::ALT_FROM_BAROMETRIC_PRESSURE], m.state.altitudeM);
  EXPECT_EQ(english[host::DISPLAY_UNITS], 0.0);
  EXPECT_EQ(metric[host::DISPLAY_UNITS], 2.0);
  EXPECT_NEAR(english[host::VERTICAL_VELOCITY] * 0.3048, m.VerticalSpeedMps(), 1e-9);
  EXPECT_GT(english[host::VERTICAL_VELOCITY], 0.0);
  EXPECT_EQ(english[host::AIRCRAFT_ON_GROUND], 0.0);
}

TEST(FlightModelGround, WheelsHoldTheAttitudeAndTheHeightStaysAtZero) {
  FlightModel m = Cruising();
  m.state.altitudeM = 0.0;
  m.state.pitchDeg = 4.0;  // nose down into the ground
  m.SetAileron(16384);
  m.SetElevator(16384);
  Fly(m, 2.0);
  EXPECT_EQ(m.state.bankDeg, 0.0);
  EXPECT_EQ(m.state.pitchDeg, 4.0);
  EXPECT_EQ(m.state.altitudeM, 0.0);
  std::array<double, host::kTokenCount + 1> tokens{};
  m.WriteTokens(tokens.data());
  EXPECT_EQ(tokens[host::AIRCRAFT_ON_GROUND], 1.0);
}

TEST(FlightModelHeadingHold, AileronEventsSuspendItAndItResumesAfterThem) {
  FlightModel m = Cruising();
  m.SetHeadingBug(90.0);  // from north to east: a right turn, negative bank
  Fly(m, 1.0);
  EXPECT_LT(m.state.bankDeg, -5.0);
  const double heldBank = m.state.bankDeg;
  for (int i = 0; i < 30; ++i) {  // an autopilot sending left aileron every frame
    m.SetAileron(8192);
    m.Step(kFrameSec);
  }
  EXPECT_GT(m.state.bankDeg, heldBank + 2.0);
  Fly(m, 3.0);  // the events stopped: the hold takes the ailerons back
  EXPECT_EQ(m.Aileron(), 0.0);
  EXPECT_LT(m.state.bankDeg, -20.0);
}

}  // namespace
}  // namespace simhost

namespace simhost {
namespace {

TEST(SavedFlightAircraft, ASaveCarriesTheStateAndAStartFromItRestoresIt) {
  const std::string folder = ::testing::TempDir() + "saved-flight-aircraft";
  std::filesystem::create_directories(folder);
  FlightModel m = Cruising();
  m.state.latitudeDeg = -33.8688;   // south and west: the hemisphere letters
  m.state.longitudeDeg = -70.6693;
  m.state.trueHeadingDeg = 271.25;
  m.state.pitchDeg = -2.125;
  m.state.bankDeg = 17.5;
  m.state.pathAngleDeg = 1.5;
  m.state.rollRateDegPerSec = -0.75;
  PanelHost host;
  ASSERT_TRUE(SaveFlight(host, folder, "Carried",
                         std::string(test_locations::kFixturesDir) + "/flights/zenta-cruise-cameras.flt",
                         SaveMode::kInPlace, &m.state));
  FlightState back;
  ASSERT_TRUE(ReadFlightAircraft(folder + "/Carried.flt", &back));
  EXPECT_NEAR(back.latitudeDeg, m.state.latitudeDeg, 1e-5);  // 0.01" of arc
  EXPECT_NEAR(back.longitudeDeg, m.state.longitudeDeg, 1e-5);
  EXPECT_NEAR(back.altitudeM, 3000.0, 0.01);
  EXPECT_DOUBLE_EQ(back.trueHeadingDeg, 271.25);
  EXPECT_DOUBLE_EQ(back.pitchDeg, -2.125);
  EXPECT_DOUBLE_EQ(back.bankDeg, 17.5);
  EXPECT_NEAR(back.trueAirspeedMps, 200.0, 1e-5);
  EXPECT_NEAR(back.pathAngleDeg, 1.5, 1e-5);
  EXPECT_DOUBLE_EQ(back.rollRateDegPerSec, -0.75);

  // The template's own values were replaced, not repeated; the rest stays.
  std::ifstream in(folder + "/Carried.flt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string flight = text.str();
  EXPECT_EQ(flight.find("Altitude=+029500.00"), std::string::npos);
  const size_t section = flight.find("[SimVars.0]");
  const size_t written = flight.find("Altitude=+009842.52\r\n");
  EXPECT_LT(section, written);
  EXPECT_EQ(flight.find("\nAltitude=+", written + 1), std::string::npos);
  EXPECT_NE(flight.find("Altitude=False"), std::string::npos);  // [Freeze.0]'s own key
  EXPECT_NE(flight.find("SimOnGround=False"), std::string::npos);
  EXPECT_NE(flight.find("[Engine Parameters.1.0]"), std::string::npos);

  // A flight without the aircraft's place leaves the state as it was.
  std::ofstream(folder + "/Bare.flt") << "[Main]\r\nTitle=x\r\n";
  FlightState untouched = m.state;
  EXPECT_FALSE(ReadFlightAircraft(folder + "/Bare.flt", &untouched));
  EXPECT_EQ(untouched.bankDeg, 17.5);
}

}  // namespace
}  // namespace simhost
