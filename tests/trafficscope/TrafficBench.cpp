// Benchmarks of the traffic display (a program, not a test): run by hand.
//   trafficscope_bench refresh [N]  one traffic refresh of N vehicles (1,000 by
//                                default); run under valgrind --tool=callgrind
//                                --collect-atstart=no for its instruction count (only
//                                the refresh is collected); the host's share is what
//                                simhost::TrafficHost's interface methods take
//   trafficscope_bench draw      a TCAS render of 100 vehicles at 512 x 512 pixels,
//                                anti-aliased: median milliseconds of repeated runs
//                                beside clearing the same surface, and their ratio
#include <cairo.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/Tokens.h"
#include "simhost/TrafficHost.h"
#include "support/HostFixture.h"
#include "trafficscope/ModuleEntry.h"
#include "trafficscope/TCASScreen.h"
#include "trafficscope/TrafficData.h"

namespace {

using Clock = std::chrono::steady_clock;
using trafficscope::AlertThresholds;
using trafficscope::TrafficWindows;

const AlertThresholds kThresholds{35.0, 20.0, 1.0, 0.1, 1200.0, 300.0};

void AddTraffic(simhost::TrafficHost& traffic, int count) {
  simhost::TrafficVehicle user;
  user.altFt = 5000.0;
  traffic.SetUser(user);
  for (int i = 0; i < count; ++i) {
    simhost::TrafficVehicle v;
    v.id = static_cast<uint32_t>(i + 2);
    v.atcId = "B" + std::to_string(i);
    // A spiral of traffic out to 12 nm, at levels around the user's.
    const double r = 0.2 + 12.0 * i / count;
    const double a = i * 2.399963;  // golden angle
    v.latDeg = r * std::cos(a) / 60.0;
    v.lonDeg = r * std::sin(a) / 60.0;
    v.altFt = 5000.0 + ((i * 37) % 3000) - 1500.0;
    v.headingDeg = (i * 53) % 360;
    v.speedKt = 120.0 + (i % 200);
    v.vsFpm = ((i % 5) - 2) * 600.0;
    traffic.AddVehicle(v);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Refresh(int vehicles) {
  testhost::HostFixture fixture{ImportTable};
  simhost::TrafficHost traffic{fixture.Host()};
  AddTraffic(traffic, vehicles - 1);  // with the user
  trafficscope::TrafficData data;
  data.UpdateTraffic(vehicles, 40.0, kThresholds);  // the previous list
  fixture.Host().SetToken(host::ELAPSED_SECONDS, 1.0);
  traffic.Step(1.0);
  CALLGRIND_TOGGLE_COLLECT;
  const int32_t n = data.UpdateTraffic(vehicles, 40.0, kThresholds);
  CALLGRIND_TOGGLE_COLLECT;
  std::printf("refresh: %d vehicles listed\n", n);
  return n == vehicles ? 0 : 1;
}

int Draw() {
  testhost::HostFixture fixture{ImportTable};
  simhost::TrafficHost traffic{fixture.Host()};
  AddTraffic(traffic, 100);  // 100 drawn: the first object, the user, never is
  trafficscope::TCASScreen screen;
  screen.SetGeometry(512, 512, 1.0, 1.0, 256.0, 256.0, 12.0, 0, 6.0);
  screen.SetDetail(30, 30, 30, 30, 1, nullptr, 100);
  screen.SetTrafficWindows(TrafficWindows{0.0, 100000.0, 100000.0, 100.0, 100000.0, 100000.0});
  screen.UpdateTraffic(101, 40.0, kThresholds);
  fixture.Host().SetToken(host::ELAPSED_SECONDS, 1.0);
  traffic.Step(1.0);
  screen.UpdateTraffic(101, 40.0, kThresholds);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
  cairo_t* cr = cairo_create(surface);
  constexpr int kRuns = 41;
  std::vector<double> drawMs, clearMs;
  for (int i = 0; i < kRuns; ++i) {
    const auto t0 = Clock::now();
    screen.Render(cr, 0.0, 1);
    cairo_surface_flush(surface);
    const auto t1 = Clock::now();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(surface);
    const auto t2 = Clock::now();
    drawMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    clearMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  screen.Render(cr, 0.0, 1);
  cairo_surface_write_to_png(surface, "trafficscope-bench-draw.png");
  std::printf("draw: %d vehicles drawn, 512 x 512, anti-aliased\n", screen.DrawnCount());
  std::printf("draw: median %.3f ms; clearing the surface: median %.3f ms; ratio %.1f (%d runs)\n", Median(drawMs),
              Median(clearMs), Median(drawMs) / Median(clearMs), kRuns);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "refresh") return Refresh(argc > 2 ? std::max(2, std::atoi(argv[2])) : 1000);
  if (mode == "draw") return Draw();
  std::fprintf(stderr, "usage: trafficscope_bench refresh [VEHICLES] | draw\n");
  return 2;
}
