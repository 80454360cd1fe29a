// The traffic source against the stand-in host's scripted traffic: the
// great-circle arithmetic, the derived values, classification, selection,
// and what a misbehaving traffic interface cannot break.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/Tokens.h"
#include "simhost/TrafficHost.h"
#include "support/HostFixture.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/TrafficData.h"
#include "trafficscope/TrafficMath.h"

namespace trafficscope {
namespace {

// The gauge callback's default thresholds, as the manual gives them.
const AlertThresholds kThresholds{35.0, 20.0, 1.0, 0.1, 1200.0, 300.0};

// One degree is 60 nm, so 0.1 degrees gives 6 nm. The same point has no real direction, and the
// test fixes its bearing at 180.
TEST(GreatCircleTest, BearingsAroundTheCompassAndDueNorthOrSouthWithoutNaN) {
  struct Case {
    double lat2, lon2;
    double bearingDeg;
    double distanceNm;
  };
  const Case cases[] = {
      {0.0, -0.1, 270.0, 6.0},  // due west
      {0.0, 0.1, 90.0, 6.0},    // due east
      {0.1, 0.0, 0.0, 6.0},     // due north: the arc cosine's argument may round past 1
      {-0.1, 0.0, 180.0, 6.0},  // due south
      {0.0, 0.0, 180.0, 0.0},   // the same point
  };
  for (const Case& c : cases) {
    const RangeBearing rb = GreatCircle(0.0, 0.0, c.lat2, c.lon2);
    EXPECT_NEAR(rb.bearingDeg, c.bearingDeg, 1e-6) << c.lat2 << "," << c.lon2;
    EXPECT_NEAR(rb.distanceNm, c.distanceNm, 1e-6) << c.lat2 << "," << c.lon2;
  }
  // Rounding differs with latitude, so one start point would not show that the arc cosine stays in
  // its domain. The steps run from 10 to 75.7 degrees.
  for (double lat = 10.0; lat < 80.0; lat += 7.3) {  // due north at many latitudes
    const RangeBearing rb = GreatCircle(lat, 20.0, lat + 0.01, 20.0);
    // Only a number is asked for here, not a bearing of 0; the exact northward value is checked in
    // the table above.
    EXPECT_FALSE(std::isnan(rb.bearingDeg)) << lat;
    EXPECT_NEAR(rb.distanceNm, 0.6, 1e-9) << lat;
  }
}

// The time-based alerts project the height difference to the closest
// approach: difference + relative vertical speed (ft/min) x tau (s) / 60.
// Traffic 4.9 nm out (no distance alert), closing at 1000 ft/s from a slant
// range that gives tau = 30 s (inside the 35 s MaxAlert time, outside the
// 20 s MinAlert time) or 15 s (inside both), above and below the user, at
// +-200 and +-600 ft/min around the 1200 ft and 300 ft height limits.
// Projected with feet per second instead (no /60), the vertical term is 60
// times too large and nine of these sixteen rows change class.
TEST(TcasVerticalRateTest, TheProjectedDifferenceAroundTheHeightLimits) {
  struct Case {
    const char* what;
    double tauSec;
    double diffFt;  // vehicle minus user
    double vehicleVsFpm, userVsFpm;
    int32_t category;
  };
  const Case cases[] = {
      {"1400 above, descending 200: 1300 at closest, beyond 1200", 30, 1400, -200, 0, kOther},
      {"1400 above, descending 600: 1100, within", 30, 1400, -600, 0, kMaxAlert},
      {"1000 above, climbing 200: 1100, within", 30, 1000, 200, 0, kMaxAlert},
      {"1000 above, climbing 600: 1300, beyond", 30, 1000, 600, 0, kListed},
      {"1100 above, climbing 200: exactly 1200 is not within", 30, 1100, 200, 0, kListed},
      {"1000 above, the user descending 200: relative +200, 1100", 30, 1000, 0, -200, kMaxAlert},
      {"1400 below, climbing 200: -1300, beyond", 30, -1400, 200, 0, kOther},
      {"1400 below, climbing 600: -1100, within", 30, -1400, 600, 0, kMaxAlert},
      {"1000 below, descending 200: -1100, within", 30, -1000, -200, 0, kMaxAlert},
      {"1000 below, descending 600: -1300, beyond", 30, -1000, -600, 0, kListed},
      {"1100 below, descending 200: exactly -1200 is not within", 30, -1100, -200, 0, kListed},
      {"400 above, descending 600: 250, within 300", 15, 400, -600, 0, kMinAlert},
      {"400 above, descending 200: 350, beyond 300, within 1200", 15, 400, -200, 0, kMaxAlert},
      {"200 above, climbing 600: 350", 15, 200, 600, 0, kMaxAlert},
      {"200 below, descending 200: -250, within 300", 15, -200, -200, 0, kMinAlert},
      {"400 below, climbing 200: -350", 15, -400, 200, 0, kMaxAlert},
  };
  const TrafficWindows windows{0.0, 2700.0, 2700.0, 6.0, 1200.0, 1200.0};  // Listed within 6 nm and 1200 ft, Other within 2700 ft
  const AlertThresholds thresholds = kThresholds;  // 35 s / 1200 ft, 20 s / 300 ft, 1 nm and 0.1 nm
  constexpr double kClosureFtps = 1000.0;
  for (const Case& c : cases) {
    VehicleRecord previous{};
    VehicleRecord v{};
    v.category = kUnclassified;
    v.heightAboveGroundFt = 10000.0;
    v.distanceNm = 4.9;
    v.slantRangeFt = kClosureFtps * c.tauSec;
    previous.slantRangeFt = v.slantRangeFt + kClosureFtps;  // one second earlier
    v.altitudeDiffFt = c.diffFt;
    v.verticalSpeedFpm = c.vehicleVsFpm;
    ClassifyVehicle(v, previous, 1.0, c.userVsFpm, false, windows, thresholds);
    EXPECT_EQ(v.category, c.category) << c.what;
  }
}

// SelectVehicle is fed one candidate at a time and keeps the best so far in its second argument,
// so the result must not depend on list order.
TEST(SelectionTest, NearestOfTheMostSevereWithoutFartherHigherReplacingIt) {
  auto make = [](int32_t category, double distanceNm) {
    VehicleRecord v{};
    v.category = category;
    v.distanceNm = distanceNm;
    return v;
  };
  // A zeroed record means nothing is selected yet. Its distance of 0 must not count as nearer, or
  // no first alert could ever get in.
  VehicleRecord selected{};
  SelectVehicle(make(kMaxAlert, 2.0), selected);
  SelectVehicle(make(kMaxAlert, 1.0), selected);
  EXPECT_EQ(selected.distanceNm, 1.0);
  VehicleRecord other{};
  SelectVehicle(make(kMaxAlert, 1.0), other);
  SelectVehicle(make(kMaxAlert, 2.0), other);  // the order does not matter
  EXPECT_EQ(other.distanceNm, 1.0);
  SelectVehicle(make(kMinAlert, 1.5), selected);  // more severe but farther: kept out
  EXPECT_EQ(selected.category, kMaxAlert);
  // Both more severe and nearer (0.8 against 1.0 nm), so this one does replace the MaxAlert.
  SelectVehicle(make(kMinAlert, 0.8), selected);
  EXPECT_EQ(selected.category, kMinAlert);
  EXPECT_EQ(selected.distanceNm, 0.8);
  SelectVehicle(make(kListed, 0.1), selected);  // only alerts are selected
  EXPECT_EQ(selected.distanceNm, 0.8);
}

constexpr double kUserAltFt = 5000.0;

// The stand-in host with the user at 0°N 0°E, 5000 ft, standing still.
class TrafficDataTest : public ::testing::Test {
 protected:
  TrafficDataTest() {
    simhost::TrafficVehicle user;
    user.altFt = kUserAltFt;
    traffic.SetUser(user);
    // elapsedSec already holds 100 here, because member initialisers run before the constructor's
    // body.
    fixture.Host().SetToken(host::ELAPSED_SECONDS, elapsedSec);
  }

  // A vehicle `northNm` north and `eastNm` east of the user.
  simhost::TrafficVehicle At(uint32_t id, double northNm, double eastNm, double altFt) {
    simhost::TrafficVehicle v;
    v.id = id;
    v.atcId = "N" + std::to_string(id);
    v.latDeg = northNm / 60.0;
    v.lonDeg = eastNm / 60.0;
    v.altFt = altFt;
    return v;
  }
  // Two refreshes one second apart, the traffic moving in between.
  int32_t RefreshTwice(TrafficData& data) {
    data.UpdateTraffic(100, 40.0, kThresholds);
    elapsedSec += 1.0;
    fixture.Host().SetToken(host::ELAPSED_SECONDS, elapsedSec);
    traffic.Step(1.0);
    return data.UpdateTraffic(100, 40.0, kThresholds);
  }
  const VehicleRecord& Record(const TrafficData& data, int32_t objectId) {
    for (int32_t i = 0; i < data.VehicleCount(); ++i) {
      if (data.Vehicles()[i].objectId == objectId) return data.Vehicles()[i];
    }
    ADD_FAILURE() << "no object " << objectId;
    return data.Vehicles()[0];
  }

  // Must stay declared before traffic, whose initialiser uses it.
  testhost::HostFixture fixture{ImportTable};
  simhost::TrafficHost traffic{fixture.Host()};
  double elapsedSec = 100.0;
};

TEST_F(TrafficDataTest, HeadOnAt3NmAThousandFeetAboveStaysListed) {
  // At 300 kt the vehicle covers 300 / 3600 = 0.083 nm in the second between the refreshes, so it
  // starts that much farther out to be at 3 nm when measured.
  simhost::TrafficVehicle v = At(7, 3.0 + 300.0 / 3600.0, 0.0, kUserAltFt + 1000.0);
  v.headingDeg = 180.0;
  v.speedKt = 300.0;
  traffic.AddVehicle(v);
  TrafficData data;
  ASSERT_EQ(RefreshTwice(data), 2);
  const VehicleRecord& r = Record(data, 7);
  EXPECT_NEAR(r.distanceNm, 3.0, 1e-6);
  EXPECT_NEAR(r.slantRangeFt, 18254.0, 1.0);
  // 300 kt is 506.3 ft/s horizontally; the slant range, 1000 ft above,
  // closes slower by the cosine of the elevation angle (18227 / 18254).
  EXPECT_NEAR(r.closureRateFtps, 505.6, 0.1);
  // Put as time, 18254 / 505.6 is about 36.1 s, just outside the 35 s limit. A small change to
  // speed or distance would turn this into an alert.
  EXPECT_LT(r.closureRateFtps / r.slantRangeFt, 1.0 / 35.0);  // q = 0.0277: no alert within 35 s
  EXPECT_NEAR(r.bearingDeg, 0.0, 1e-6);
  EXPECT_NEAR(r.trackDeg, 180.0, 1e-6);
  EXPECT_NEAR(r.groundSpeedKt, 300.0, 1e-6);
  EXPECT_NEAR(r.altitudeDiffFt, 1000.0, 1e-6);
  EXPECT_EQ(r.category, kListed);  // q = 0.02774 < 1/35; farther than 1 nm
  // Category 0 means nothing is selected: a Listed vehicle is in the list but never becomes the
  // selection.
  EXPECT_EQ(data.SelectedRecord().category, 0);
}

TEST_F(TrafficDataTest, CategoriesByPositionHeightAndHistory) {
  struct Case {
    const char* what;
    double northNm;
    double altFt;
    double groundElevFt;
    int32_t category;
  };
  const Case cases[] = {
      {"0.05 nm at the same altitude: MinAlert by distance", 0.05, kUserAltFt, 0.0, kMinAlert},
      {"0.8 nm, 500 ft above: MaxAlert by distance", 0.8, kUserAltFt + 500.0, 0.0, kMaxAlert},
      {"2 nm, 2000 ft above: Other only", 2.0, kUserAltFt + 2000.0, 0.0, kOther},
      {"on the ground below: cannot be more than Other", 0.05, kUserAltFt - 100.0, kUserAltFt - 100.0, kOther},
      {"far above every window: unclassified", 2.0, kUserAltFt + 5000.0, 0.0, kUnclassified},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    simhost::TrafficVehicle v = At(id++, c.northNm, 0.0, c.altFt);
    v.groundElevFt = c.groundElevFt;
    traffic.AddVehicle(v);
  }
  TrafficData data;
  data.SetTrafficWindows(TrafficWindows{0.0, 2700.0, 2700.0, 6.0, 1200.0, 1200.0});
  data.UpdateTraffic(100, 40.0, kThresholds);
  for (int32_t i = 0; i < data.VehicleCount(); ++i) EXPECT_EQ(data.Vehicles()[i].category, kUnclassified);
  ASSERT_EQ(RefreshTwice(data), 6);
  id = 10;
  for (const Case& c : cases) EXPECT_EQ(Record(data, id++).category, c.category) << c.what;
  const VehicleRecord& user = data.Vehicles()[0];
  EXPECT_EQ(user.objectId, 1);
  EXPECT_EQ(user.distanceNm, 0.0);
  EXPECT_EQ(user.category, kUnclassified);
  EXPECT_EQ(data.SelectedRecord().objectId, 10);  // the MinAlert at 0.05 nm
}

TEST_F(TrafficDataTest, GroundTrafficIsUnclassifiedUnderTheTcasHeightWindow) {
  simhost::TrafficVehicle v = At(5, 0.05, 0.0, kUserAltFt - 100.0);
  // Ground elevation equal to altitude puts the vehicle at height 0, below the 50 ft needed. The
  // same vehicle is Other once the window starts at 0, as in the test above.
  v.groundElevFt = kUserAltFt - 100.0;
  traffic.AddVehicle(v);
  TrafficData data;  // TCAS windows: Other needs 50 ft above ground
  ASSERT_EQ(RefreshTwice(data), 2);
  EXPECT_EQ(Record(data, 5).category, kUnclassified);
}

TEST_F(TrafficDataTest, PositionsOnlySourcesGetSpeedsFromTwoPositions) {
  traffic.SetFault(simhost::TrafficFault::Multiplayer);
  traffic.AddVehicle(At(3, 2.0, 0.0, kUserAltFt));
  simhost::TrafficVehicle climber = At(4, 2.0, 1.0, kUserAltFt);
  climber.vsFpm = 30000.0;  // 500 ft in the one second
  traffic.AddVehicle(climber);
  TrafficData data;
  ASSERT_EQ(RefreshTwice(data), 3);
  EXPECT_EQ(Record(data, 3).groundSpeedKt, 1.0);
  EXPECT_NEAR(Record(data, 4).verticalSpeedFpm, 30000.0, 1e-6);
  EXPECT_STREQ(Record(data, 3).atcId, "N3");
  EXPECT_EQ(Record(data, 3).engineCombustion, 1.0);
}

TEST_F(TrafficDataTest, AZeroLimitAsksNothingAndKeepsTheList) {
  traffic.AddVehicle(At(3, 2.0, 0.0, kUserAltFt));
  TrafficData data;
  ASSERT_EQ(data.UpdateTraffic(100, 40.0, kThresholds), 2);
  const uint64_t asked = traffic.ListCalls();
  EXPECT_EQ(data.UpdateTraffic(0, 40.0, AlertThresholds{30.0, 20.0, 1.0, 0.1, 1200.0, 300.0}), 0);
  EXPECT_EQ(traffic.ListCalls(), asked);
  EXPECT_EQ(data.VehicleCount(), 2);
  EXPECT_EQ(data.Thresholds().timeMaxSec, 30.0);  // the thresholds are stored all the same
}

TEST_F(TrafficDataTest, WithoutTheHostsTrafficObjectThereIsNoTraffic) {
  fixture.Host().WithdrawHostCCallback("ITrafficInfo");
  traffic.AddVehicle(At(3, 2.0, 0.0, kUserAltFt));
  TrafficData data;
  EXPECT_FALSE(data.HasInterface());
  EXPECT_EQ(data.UpdateTraffic(100, 40.0, kThresholds), 0);
  EXPECT_EQ(data.Vehicles(), nullptr);
}

TEST_F(TrafficDataTest, AMisbehavingInterfaceCannotOverflowOrCrash) {
  struct Case {
    simhost::TrafficFault fault;
    int32_t listed;  // with a limit of 3 and four objects in range
  };
  const Case cases[] = {
      {simhost::TrafficFault::Silent, 0},
      {simhost::TrafficFault::Fails, 3},
      {simhost::TrafficFault::OverCount, 3},  // claims 11: held to the limit
      {simhost::TrafficFault::DuplicateIds, 3},
      {simhost::TrafficFault::Unterminated, 3},
  };
  traffic.AddVehicle(At(3, 0.5, 0.0, kUserAltFt));
  traffic.AddVehicle(At(4, 0.6, 0.0, kUserAltFt));
  traffic.AddVehicle(At(5, 0.7, 0.0, kUserAltFt));
  for (const Case& c : cases) {
    traffic.SetFault(c.fault);
    TrafficData data;
    EXPECT_EQ(data.UpdateTraffic(3, 40.0, kThresholds), c.listed);
    elapsedSec += 1.0;
    fixture.Host().SetToken(host::ELAPSED_SECONDS, elapsedSec);
    EXPECT_EQ(data.UpdateTraffic(3, 40.0, kThresholds), c.listed);
    for (int32_t i = 0; i < data.VehicleCount(); ++i) {
      EXPECT_LE(std::strlen(data.Vehicles()[i].atcId), 10u);
      EXPECT_GE(data.Vehicles()[i].category, kUnclassified);
    }
  }
}

// Both vehicles stay in the list, which makes three records with the user. Comparisons with NaN
// are false, so a limit check written as "not farther than" could let such a vehicle in as an
// alert.
TEST_F(TrafficDataTest, NonFiniteAndHugeCoordinatesClassifyAsNothing) {
  simhost::TrafficVehicle nan = At(3, 0.0, 0.0, kUserAltFt);
  nan.latDeg = std::nan("");
  traffic.AddVehicle(nan);
  simhost::TrafficVehicle huge = At(4, 0.0, 0.0, 1e300);
  huge.lonDeg = 1e300;
  traffic.AddVehicle(huge);
  TrafficData data;
  ASSERT_EQ(RefreshTwice(data), 3);
  EXPECT_NE(Record(data, 3).category, kMinAlert);
  EXPECT_NE(Record(data, 4).category, kMinAlert);
  // Covers MaxAlert too, which the two checks above do not: no alert of either kind has been
  // selected.
  EXPECT_EQ(data.SelectedRecord().category, 0);
}

TEST_F(TrafficDataTest, AStoppedClockSkipsClassification) {
  traffic.AddVehicle(At(3, 0.05, 0.0, kUserAltFt));
  TrafficData data;
  data.UpdateTraffic(100, 40.0, kThresholds);
  data.UpdateTraffic(100, 40.0, kThresholds);  // no time has passed
  EXPECT_EQ(Record(data, 3).category, kUnclassified);
}

}  // namespace
}  // namespace trafficscope
