// The drawables as the host uses them: made through the callbacks with the
// panel's parameters, updated every frame on TICK18, drawn on a Cairo
// surface; the refresh cadence, the redraw rule and the defaults.
#include <gtest/gtest.h>

#include <cairo.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "host/Tokens.h"
#include "simhost/PanelParameters.h"
#include "simhost/TrafficHost.h"
#include "support/HostFixture.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/MyGaugeCCallback.h"
#include "trafficscope/MyGaugeCDrawable.h"
#include "trafficscope/MyPanelCCallback.h"
#include "trafficscope/TrafficData.h"

namespace trafficscope {
namespace {

// Runs `body` in a child process whose address space may grow by at most
// `growthBytes`, so that a relapse into an unbounded allocation fails there
// instead of taking the machine's memory. The child's answer: "" when all
// was well, else what went wrong (a crash or a signal reads as such).
std::string InChildWithAddressLimit(size_t growthBytes, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + growthBytes;
    const rlimit rl{limit, limit};
    std::string answer = pages > 0 && setrlimit(RLIMIT_AS, &rl) == 0 ? body() : "no address-space limit";
    if (write(fds[1], answer.data(), answer.size()) < 0) answer.clear();
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the child died (signal " + std::to_string(WTERMSIG(status)) + ") " + answer;
  return answer;
}

class DrawableTest : public ::testing::Test {
 protected:
  DrawableTest() {
    simhost::TrafficVehicle user;
    user.altFt = 5000.0;
    traffic.SetUser(user);
    for (uint32_t id = 2; id < 22; ++id) {
      simhost::TrafficVehicle v;
      v.id = id;
      v.atcId = "T" + std::to_string(id);
      v.latDeg = id * 0.2 / 60.0;  // 0.4 .. 4.2 nm north
      v.altFt = 5000.0 + 100.0 * id;
      traffic.AddVehicle(v);
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cr = cairo_create(surface);
    aircraft = panel->CreateAircraftCCallback(0);
    gauge = static_cast<MyGaugeCCallback*>(aircraft->CreateGaugeCCallback());
  }
  ~DrawableTest() override {
    // The host's order: drawables, then the callbacks they belong to.
    if (drawable != nullptr) {
      EXPECT_EQ(drawable->Release(), 0u);
    }
    EXPECT_EQ(gauge->Release(), 0u);
    EXPECT_EQ(aircraft->Release(), 0u);
    EXPECT_EQ(panel->Release(), 0u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  MyGaugeCDrawable* Make(int32_t kind) {
    drawable = static_cast<MyGaugeCDrawable*>(gauge->CreateGaugeCDrawable(kind, parameters.ForCreate()));
    return drawable;
  }
  // Host time moves on by `ticks` TICK18 ticks (and seconds at 18 Hz); one update.
  void Tick(int ticks) {
    tick += ticks;
    fixture.Host().SetToken(host::TICK18, tick);
    fixture.Host().SetToken(host::ELAPSED_SECONDS, tick / 18.0);
    drawable->Update();
  }
  bool Draw() { return drawable->Draw(parameters.ForDraw(), host::PIXPOINT{200, 200}, cr, nullptr); }

  testhost::HostFixture fixture{ImportTable};
  simhost::TrafficHost traffic{fixture.Host()};
  simhost::PanelParameters parameters;
  cairo_surface_t* surface;
  cairo_t* cr;
  MyPanelCCallback* panel = new MyPanelCCallback(kTrafficMapKind);
  host::IAircraftCCallback* aircraft;
  MyGaugeCCallback* gauge;
  MyGaugeCDrawable* drawable = nullptr;
  double tick = 1000.0;
};

TEST_F(DrawableTest, CreationDeclaresEveryParameterAndMakesTheKindAsked) {
  ASSERT_NE(Make(1), nullptr);
  EXPECT_NE(dynamic_cast<TCASCDrawable*>(drawable), nullptr);
  EXPECT_EQ(drawable->MaxRangeNm(), 40.0);
  EXPECT_EQ(drawable->GetFlags(), 1u);
  const auto& declared = parameters.Declarations();
  ASSERT_EQ(declared.size(), 29u);
  EXPECT_EQ(declared[0].name, "Range");
  EXPECT_EQ(declared[19].name, "Font");
  EXPECT_EQ(declared[19].type, 4);
  EXPECT_EQ(declared[28].name, "Standard_Color");
  EXPECT_EQ(declared[28].id, 4);
  EXPECT_EQ(gauge->CreateGaugeCDrawable(2, nullptr), nullptr);
  host::IGaugeCDrawable* radar = gauge->CreateGaugeCDrawable(0, nullptr);
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(static_cast<MyGaugeCDrawable*>(radar)->MaxRangeNm(), 100.0);
  EXPECT_EQ(radar->Release(), 0u);
}

TEST_F(DrawableTest, TrafficIsRefreshedAtMostOncePer18TicksStartingAfterCreation) {
  fixture.Host().SetToken(host::TICK18, tick);
  Make(1);
  const uint64_t before = traffic.ListCalls();
  Tick(17);
  EXPECT_EQ(traffic.ListCalls(), before) << "the first refresh comes 18 ticks after creation";
  Tick(1);
  EXPECT_EQ(traffic.ListCalls(), before + 1);
  EXPECT_TRUE(drawable->RedrawPending());
  Tick(10);
  Tick(7);
  EXPECT_EQ(traffic.ListCalls(), before + 1);
  Tick(1);
  EXPECT_EQ(traffic.ListCalls(), before + 2);
  Tick(0);  // a paused host: TICK18 stands still, nothing is refreshed
  Tick(0);
  EXPECT_EQ(traffic.ListCalls(), before + 2);
}

TEST_F(DrawableTest, ARangeOrBrightnessChangeRedrawsTheMouseAloneDoesNot) {
  Make(1);
  EXPECT_TRUE(Draw()) << "the first draw differs from the applied range 0";
  EXPECT_FALSE(Draw());
  gauge->SetPropertyValueDouble(4, 0.25);  // the mouse moves
  EXPECT_FALSE(Draw());
  gauge->SetPropertyValueDouble(2, 10.0);  // "TCASRange" 15 -> 10
  EXPECT_TRUE(Draw());
  EXPECT_FALSE(Draw());
  gauge->SetPropertyValueDouble(3, 100.0);
  EXPECT_TRUE(Draw());
  Tick(18);
  EXPECT_TRUE(Draw()) << "a traffic refresh redraws";
  EXPECT_FALSE(drawable->RedrawPending());
}

TEST_F(DrawableTest, MaxVehActLimitsTheQueryByTruncationAndTheDisplayByRounding) {
  Make(1);
  Tick(18);
  Tick(18);  // classified: every vehicle within the windows is drawn
  ASSERT_EQ(drawable->Screen()->Traffic()->VehicleCount(), 21);
  parameters.Set("MaxVehAct", 10.6);
  parameters.Set("ListedVehAboveAlt", 5000.0);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(drawable->Screen()->DrawnCount(), 11);  // floor(10.6 + 0.5)
  Tick(18);
  EXPECT_EQ(drawable->Screen()->Traffic()->VehicleCount(), 10);  // the query asks for 10
}

TEST_F(DrawableTest, RadarListedRangeFollowsMaxRangeOneDrawLate) {
  Make(0);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(drawable->Screen()->Traffic()->Windows().listedRangeNm, 100.0);
  parameters.Set("MaxRange", 50.0);
  Draw();
  EXPECT_EQ(drawable->MaxRangeNm(), 50.0);
  EXPECT_EQ(drawable->Screen()->Traffic()->Windows().listedRangeNm, 100.0);
  Draw();
  EXPECT_EQ(drawable->Screen()->Traffic()->Windows().listedRangeNm, 50.0);
}

TEST_F(DrawableTest, DefaultsOfTheTwoKindsAndTheSecondColourNames) {
  struct Case {
    int32_t kind;
    TrafficWindows windows;
    uint32_t listedColour;
  };
  const Case cases[] = {
      {0, {0.0, 100000.0, 100000.0, 100.0, 100000.0, 100000.0}, 0xFF00FF00},
      {1, {50.0, 2700.0, 2700.0, 6.0, 1200.0, 1200.0}, 0xFFF0F0F0},
  };
  for (const Case& c : cases) {
    MyGaugeCDrawable* d = static_cast<MyGaugeCDrawable*>(gauge->CreateGaugeCDrawable(c.kind, nullptr));
    ASSERT_TRUE(d->Draw(parameters.ForDraw(), host::PIXPOINT{200, 200}, cr, nullptr));
    const TrafficWindows& w = d->Screen()->Traffic()->Windows();
    EXPECT_EQ(w.otherMinRAltFt, c.windows.otherMinRAltFt) << c.kind;
    EXPECT_EQ(w.otherAboveFt, c.windows.otherAboveFt) << c.kind;
    EXPECT_EQ(w.listedRangeNm, c.windows.listedRangeNm) << c.kind;
    EXPECT_EQ(w.listedBelowFt, c.windows.listedBelowFt) << c.kind;
    EXPECT_EQ(d->Screen()->Colour(1), c.listedColour) << c.kind;
    EXPECT_EQ(d->Screen()->Colour(2), 0xFFFFFF00u) << c.kind;
    EXPECT_EQ(d->Release(), 0u);
  }
  Make(1);
  parameters.Set("Standard_Color", "0x0000FF");
  parameters.Set("InActive_Color", "0x00FFFF");
  ASSERT_TRUE(Draw());
  EXPECT_EQ(drawable->Screen()->Colour(1), 0xFF0000FFu);
  EXPECT_EQ(drawable->Screen()->Colour(0), 0xFF00FFFFu);
}

TEST_F(DrawableTest, DrawNeedsParametersAndAParameterObjectThatAnswersNothingStillDraws) {
  Make(1);
  EXPECT_FALSE(drawable->Draw(nullptr, host::PIXPOINT{200, 200}, cr, nullptr));
  parameters.SetSilent(true);
  EXPECT_TRUE(Draw());
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
}

TEST_F(DrawableTest, NonFiniteAndHugePositionsLeaveASanePicture) {
  simhost::TrafficVehicle bad;
  bad.id = 30;
  bad.atcId = "NAN";
  bad.latDeg = std::nan("");
  bad.altFt = 5000.0;
  traffic.AddVehicle(bad);
  bad.id = 31;
  bad.atcId = "HUGE";
  bad.latDeg = 0.0;
  bad.lonDeg = 1e300;
  bad.altFt = -1e300;
  traffic.AddVehicle(bad);
  for (uint32_t id = 3; id < 22; ++id) traffic.RemoveVehicle(id);  // T2 stays, 0.4 nm ahead
  Make(0);
  parameters.Set("SymbolSize", 4.0);
  Tick(18);
  Tick(18);
  ASSERT_EQ(drawable->Screen()->Traffic()->VehicleCount(), 4);
  ASSERT_TRUE(Draw());
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int lit = 0;
  for (int i = 0; i < 200 * 200; ++i) lit += (reinterpret_cast<const uint32_t*>(data)[i] & 0x00FFFFFF) != 0;
  EXPECT_GT(lit, 10) << "the sane vehicle is still drawn";
}

TEST_F(DrawableTest, TheToolTipFollowsTheMouseAtTheNextRedraw) {
  Make(1);
  Tick(18);
  Tick(18);
  // T2 is 0.4 nm north: at 15 nm over 100 pixels, 2.67 pixels above the centre.
  gauge->SetPropertyValueDouble(4, 0.5);
  gauge->SetPropertyValueDouble(5, (100.0 - 0.4 / 0.15) / 200.0);
  ASSERT_TRUE(Draw());
  const char* text = nullptr;
  ASSERT_TRUE(gauge->GetPropertyValueString(6, &text));
  EXPECT_EQ(std::string(text).rfind("ID: T2 ALT: 200ft", 0), 0u) << text;
  ASSERT_TRUE(gauge->GetPropertyValueString(14, &text));
  EXPECT_STREQ(text, "T2");
  double selected = -1.0;
  ASSERT_TRUE(gauge->GetPropertyValueDouble(7, &selected));
  EXPECT_EQ(selected, 1.0);  // T2: within 1 nm and 1200 ft, standing still: MaxAlert by distance
}

// "MaxVehAct" is the panel file's: whatever it says, the query asks for at
// most the fixed cap and the display keeps working. 1e12 once sized an 8 GB id
// buffer, filled on every refresh (and in the 32-bit build threw out of a
// nothrow new into the host); under the child's 1 GB address-space limit such
// a buffer cannot be had, so a relapse shows as a display with no traffic.
TEST_F(DrawableTest, AnyMaxVehActAsksForAtMostTheCapAndTheDisplayGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot coexist with the sanitizer's shadow memory";
#endif
  struct Case {
    double maxVehAct;
    int32_t asked;   // the limit the source is asked with; 0: not asked
    int32_t listed;  // vehicles listed after two refreshes
  };
  const Case cases[] = {
      {1e12, kMaxVehicleLimit, 21},
      {-1.0, 0, 0},
      {std::nan(""), 0, 0},
      {0.0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string answer = InChildWithAddressLimit(size_t{1} << 30, [&]() -> std::string {
      Make(1);
      parameters.Set("MaxVehAct", c.maxVehAct);
      Draw();
      Tick(18);
      Tick(18);
      if (traffic.LastLimit() != static_cast<uint32_t>(c.asked)) return "asked for " + std::to_string(traffic.LastLimit());
      if (drawable->Screen()->Traffic()->VehicleCount() != c.listed) {
        return "listed " + std::to_string(drawable->Screen()->Traffic()->VehicleCount());
      }
      // A sane value afterwards is taken as ever.
      parameters.Set("MaxVehAct", 5.0);
      Draw();
      Tick(18);
      if (drawable->Screen()->Traffic()->VehicleCount() != 5) return "no recovery";
      return "";
    });
    EXPECT_EQ(answer, "") << "MaxVehAct " << c.maxVehAct;
  }
}

}  // namespace
}  // namespace trafficscope
