// The screens: projection, the two drawing passes with the display limit,
// colours, the TCAS symbol rules, the tool-tip pick, and real Cairo pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/Tokens.h"
#include "simhost/TrafficHost.h"
#include "support/HostFixture.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/RadarScreen.h"
#include "trafficscope/TCASScreen.h"

namespace trafficscope {
namespace {

// The gauge callback's default thresholds, as the manual gives them.
const AlertThresholds kThresholds{35.0, 20.0, 1.0, 0.1, 1200.0, 300.0};

// A channel becomes channel * brightness / 255 in whole numbers, so the fraction is dropped, and
// brightness is held to 0..255 first. The alpha byte comes out as 0xFF whatever the input's top
// byte holds.
TEST(ColourTest, BrightnessScalesEachChannelAndIsClamped) {
  struct Case {
    uint32_t rgb;
    int32_t brightness;
    uint32_t argb;
  };
  const Case cases[] = {
      {0xFFFF00, 128, 0xFF808000},   // 255 * 128 / 255 = 128
      {0xFFFF00, 300, 0xFFFFFF00},   // acts as 255
      {0xFFFF00, -5, 0xFF000000},    // acts as 0: black, still opaque
      {0x12F0F0F0, 255, 0xFFF0F0F0},  // the top byte is ignored
      {0x00FF7F, 100, 0xFF006431},   // 127 * 100 / 255 = 49.8 -> 49 (0x31)
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleColour(c.rgb, c.brightness), c.argb) << std::hex << c.rgb;
}

// A screen that records what it is asked to draw.
class RecordingScreen final : public GdiPlusRadar {
 public:
  struct Call {
    bool pad;
    float x, y;
    uint32_t mask;
    int32_t objectId;
    std::wstring first, second;
  };
  void DrawVehicle(float x, float y, uint32_t mask, const VehicleRecord* v, double, uint32_t, const wchar_t* first,
                   const wchar_t* second) override {
    // The labels are copied into wide strings, so a recorded call stays readable after Render has
    // returned, whatever becomes of the pointers it passed.
    calls.push_back(Call{false, x, y, mask, v->objectId, first, second});
  }
  void DrawVehiclePads(float x, float y, uint32_t mask, const VehicleRecord* v, const wchar_t* first,
                       const wchar_t* second) override {
    calls.push_back(Call{true, x, y, mask, v->objectId, first, second});
  }
  std::vector<Call> calls;
};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    simhost::TrafficVehicle user;
    user.altFt = 5000.0;
    traffic.SetUser(user);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
    cr = cairo_create(surface);
  }
  ~ScreenTest() override {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Offsets are given in nautical miles, 60 to a degree. For longitude this holds near the
  // equator, so the scenes must stay there. Vehicles take list places in the order they are added,
  // which the tests on drawing order rely on.
  void Add(uint32_t id, double northNm, double eastNm, double altDiffFt) {
    simhost::TrafficVehicle v;
    v.id = id;
    v.atcId = "V" + std::to_string(id);
    v.latDeg = northNm / 60.0;
    v.lonDeg = eastNm / 60.0;
    v.altFt = 5000.0 + altDiffFt;
    traffic.AddVehicle(v);
  }
  // Two refreshes a second apart, so that every vehicle is classified.
  void Refresh(GdiPlusRadar& screen) {
    screen.UpdateTraffic(100, 40.0, kThresholds);
    // The clock lives in the fixture and runs on across calls, so a test that refreshes several
    // times does not see time jump back.
    elapsedSec += 1.0;
    fixture.Host().SetToken(host::ELAPSED_SECONDS, elapsedSec);
    screen.UpdateTraffic(100, 40.0, kThresholds);
  }
  // 300 x 200 pixels at one pixel per unit, centred, 15 nm range.
  void Geometry(GdiPlusRadar& screen) { screen.SetGeometry(300, 200, 1.0, 1.0, 150.0, 100.0, 15.0, 0, 1.0); }
  // Counts pixels that are not black, alpha ignored, in columns x0 to x1 - 1 and rows y0 to y1 -
  // 1. There is no bounds check, so the rectangle must lie within the 300 x 200 surface. The flush
  // makes Cairo finish pending drawing before the bytes are read.
  int LitPixels(int x0, int y0, int x1, int y1) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        if ((px & 0x00FFFFFF) != 0) ++lit;
      }
    }
    return lit;
  }

  // Order matters here: the traffic source is built on the fixture's host, so the fixture must be
  // constructed before it and destroyed after it.
  testhost::HostFixture fixture{ImportTable};
  simhost::TrafficHost traffic{fixture.Host()};
  cairo_surface_t* surface;
  cairo_t* cr;
  double elapsedSec = 0.0;
};

TEST_F(ScreenTest, AVehicleAtHalfTheRangeDeadAheadIsFiftyUnitsUp) {
  RecordingScreen screen;
  Geometry(screen);
  // The range spans half the height, 100 units, so 15 nm / 100 = 0.15 nm per unit, and 7.5 nm lies
  // 50 units out.
  EXPECT_FLOAT_EQ(static_cast<float>(screen.RangeScale()), 0.15f);
  VehicleRecord v{};
  v.bearingDeg = 30.0;
  v.distanceNm = 7.5;
  // The heading is taken off the bearing: 30 - 30 = 0, straight up. Screen y grows downward, hence
  // the negative value.
  const VehiclePlacement p = screen.Place(v, 30.0);  // heading-up, straight ahead
  EXPECT_NEAR(p.x, 0.0f, 1e-4);
  EXPECT_NEAR(p.y, -50.0f, 1e-4);
  const VehiclePlacement northUp = screen.Place(v, 0.0);
  EXPECT_NEAR(northUp.x, 25.0f, 1e-3);  // sin 30° * 50
}

TEST_F(ScreenTest, FixedResolutionPutsTheCentreInPixels) {
  RecordingScreen screen;
  screen.SetGeometry(300, 200, 2.0, 2.0, 50.0, 40.0, 10.0, 1, 1.0);
  EXPECT_FLOAT_EQ(static_cast<float>(screen.RangeScale()), 0.1f);  // 2 * 10 / 200 pixels
}

TEST_F(ScreenTest, TwoPassesDrawTheFirstVehiclesUpToTheLimitEarliestOnTop) {
  Add(2, 1.0, 0.0, 0.0);     // record 1: Listed
  Add(3, 2.0, 0.0, 2000.0);  // record 2: Other, whose mask is 0
  Add(4, 3.0, 0.0, 0.0);     // record 3: Listed
  Add(5, 4.0, 0.0, 0.0);     // record 4: Listed, beyond the limit
  RecordingScreen screen;
  Geometry(screen);
  Refresh(screen);
  // The first mask belongs to the Other class and the last argument is the display limit. The 1
  // before the null pointer turns the pads on.
  screen.SetDetail(0, 10, 10, 10, 1, nullptr, 2);
  ASSERT_TRUE(screen.Render(cr, 0.0, 1));
  EXPECT_EQ(screen.DrawnCount(), 2);
  // Record 2 has an empty mask and is passed over without using up the limit, so the two drawn are
  // records 1 and 3.
  EXPECT_EQ(screen.HighestDrawnIndex(), 3);
  ASSERT_EQ(screen.calls.size(), 4u);
  // Pads go down first, in list order, then the symbols in reverse, so the pads cannot cover a
  // symbol and record 1 is painted last, on top.
  EXPECT_TRUE(screen.calls[0].pad);
  EXPECT_EQ(screen.calls[0].objectId, 2);
  EXPECT_TRUE(screen.calls[1].pad);
  EXPECT_EQ(screen.calls[1].objectId, 4);
  EXPECT_FALSE(screen.calls[2].pad);
  EXPECT_EQ(screen.calls[2].objectId, 4);
  EXPECT_FALSE(screen.calls[3].pad);
  EXPECT_EQ(screen.calls[3].objectId, 2);
  EXPECT_EQ(screen.calls[3].first, L"+00");
  EXPECT_EQ(screen.calls[3].second, L"V2");
}

TEST_F(ScreenTest, ADisplayLimitOfZeroDrawsNothingNotEvenPads) {
  Add(2, 1.0, 0.0, 0.0);
  RecordingScreen screen;
  Geometry(screen);
  Refresh(screen);
  // The masks are not empty, so the limit alone keeps the list of calls empty, and Render still
  // reports success.
  screen.SetDetail(10, 10, 10, 10, 1, nullptr, 0);
  ASSERT_TRUE(screen.Render(cr, 0.0, 1));
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(ScreenTest, OfTwoEquallyNearVehiclesTheHigherListIndexIsTheToolTip) {
  Add(2, 0.0, 0.15, 0.0);   // one unit east of the centre
  Add(3, 0.0, -0.15, 0.0);  // one unit west
  RecordingScreen screen;
  Geometry(screen);
  Refresh(screen);
  screen.SetDetail(10, 10, 10, 10, 0, nullptr, 100);
  // The mouse is given as fractions of the panel: 0.5, 0.5 is pixel 150, 100, the centre, one unit
  // from both vehicles.
  screen.SetMousePosition(0.5, 0.5);
  ASSERT_TRUE(screen.Render(cr, 0.0, 1));
  EXPECT_EQ(screen.TooltipRecord().objectId, 3);
  // This is pixel 270, 180, some 120 units right and 80 down. The pick is made afresh by a
  // successful Render, so the earlier one gives way to an empty record with id 0.
  screen.SetMousePosition(0.9, 0.9);  // far from both
  ASSERT_TRUE(screen.Render(cr, 0.0, 1));
  EXPECT_EQ(screen.TooltipRecord().objectId, 0);
}

TEST_F(ScreenTest, RenderWithoutADeviceContextKeepsTheToolTip) {
  Add(2, 0.0, 0.15, 0.0);
  RecordingScreen screen;
  Geometry(screen);
  Refresh(screen);
  screen.SetDetail(10, 10, 10, 10, 0, nullptr, 100);
  screen.SetMousePosition(0.5, 0.5);
  ASSERT_TRUE(screen.Render(cr, 0.0, 1));
  // A null context makes Render return false before it touches the last pick.
  EXPECT_FALSE(screen.Render(nullptr, 0.0, 1));
  EXPECT_EQ(screen.TooltipRecord().objectId, 2);
}

TEST(TcasRulesTest, AltitudeTagPlaceAndTrendArrow) {
  VehicleRecord below{};
  below.altitudeDiffFt = -1250.0;  // n = -12: tag below, identifier above
  EXPECT_FALSE(TCASScreen::TagAbove(below));
  VehicleRecord level{};
  level.altitudeDiffFt = 40.0;  // n = 0: "+00" above
  EXPECT_TRUE(TCASScreen::TagAbove(level));
  VehicleRecord climbing{};
  climbing.verticalSpeedFpm = 500.0;
  // The comparison is strict and works on the magnitude, so -501 earns an arrow as +501 would.
  EXPECT_FALSE(TCASScreen::HasTrendArrow(climbing));  // exactly 500: no arrow
  climbing.verticalSpeedFpm = -501.0;
  EXPECT_TRUE(TCASScreen::HasTrendArrow(climbing));
}

TEST_F(ScreenTest, TcasLabelsReadAsSignedHundreds) {
  Add(2, 1.0, 0.0, -1250.0);
  Add(3, 2.0, 0.0, 40.0);
  Add(4, 3.0, 0.0, 500.0);
  RecordingScreen screen;
  Geometry(screen);
  Refresh(screen);
  screen.SetDetail(10, 10, 10, 10, 0, nullptr, 100);
  ASSERT_TRUE(screen.Render(cr, 0.0, 1));
  // With the pads off there is one call for a vehicle, in reverse list order, so calls[2] is the
  // first one added. Feet are divided by 100 and cut toward zero: -1250 gives -12, not -13, and 40
  // gives +00.
  ASSERT_EQ(screen.calls.size(), 3u);
  EXPECT_EQ(screen.calls[2].first, L"-12");
  EXPECT_EQ(screen.calls[1].first, L"+00");
  EXPECT_EQ(screen.calls[0].first, L"+05");
}

TEST_F(ScreenTest, RadarDrawsATrackLineOnlyForAMovingVehicle) {
  // One vehicle 30 units north of the centre heading east; its ring has a
  // radius of 1.5 units, the track line reaches 4 units to the right.
  for (double speedKt : {0.0, 200.0}) {
    // The second pass would otherwise add another vehicle with the same id. The standing vehicle
    // comes first, while no track line has yet been drawn on the shared surface.
    traffic.RemoveVehicle(2);
    simhost::TrafficVehicle v;
    v.id = 2;
    v.atcId = "V2";
    v.latDeg = 4.5 / 60.0;
    v.altFt = 5000.0;
    v.headingDeg = 90.0;
    v.speedKt = speedKt;
    traffic.AddVehicle(v);
    RadarScreen screen;
    screen.SetGeometry(300, 200, 4.0, 4.0, 37.5, 25.0, 15.0, 0, 1.0);  // 4 pixels per unit
    Refresh(screen);
    screen.SetDetail(kDetailOutline, kDetailOutline, kDetailOutline, kDetailOutline, 0, nullptr, 100);
    ASSERT_TRUE(screen.Render(cr, 0.0, 1));
    // Pixels right of the ring, on the track line's height.
    const int centreX = 150;
    const int lineY = 100 - static_cast<int>(std::lround(4.0 * 4.5 / screen.RangeScale()));
    const int lit = LitPixels(centreX + 8, lineY - 2, centreX + 15, lineY + 3);
    if (speedKt == 0.0) {
      EXPECT_EQ(lit, 0) << "no track line when standing still";
    } else {
      EXPECT_GT(lit, 5) << "a track line to the right";
    }
  }
}

}  // namespace
}  // namespace trafficscope
