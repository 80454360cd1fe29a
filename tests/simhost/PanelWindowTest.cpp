// The panel window that holds the gauges closing and opening under the
// scenario's "window" statement: what navcomplex and zentasys keep or lose
// across each service sequence, and that nothing is left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSec = 1.0 / 30.0;

struct Sample {
  double runSec;
  bool ks8Made;       // the KS-8 registers its course signals while it exists
  double sCoordinateM;  // the ANU's coordinates along and across its map line
  double vCoordinateM;
  uint64_t timerMessages;  // zentasys' autopilot timer, among others
};

// How far the ANU counted between two samples (the KS-8's course, seeded at
// random until aligned, decides the direction: the distance is the aircraft's).
double Counted(const Sample& from, const Sample& to) {
  return std::hypot(to.sCoordinateM - from.sCoordinateM, to.vCoordinateM - from.vCoordinateM);
}

struct Flown {
  std::vector<Sample> samples;
  size_t leaks = 0;
  size_t keyHandlers = 0;
  size_t eventHooks = 0;
  bool ks8SignalAfterUnload = true;

  const Sample& At(double sec) const { return samples.at(static_cast<size_t>(sec / kFrameSec)); }
};

// Flies navcomplex and zentasys with the ANU counting along a map line;
// `windows` are the scenario's window statements, and "NAS1 S coordinate"
// is set to 50 km at 5 s, so that an ANU made again is seen to clear it.
Flown Fly(const std::string& windows, const std::string& name) {
  const fs::path root = fs::temp_directory_path() / ("simhost-window-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(root);
  fs::create_directories(root / "Flights");
  fs::create_directories(root / "Ralvi" / "Zenta" / "Config");
  const std::string text =
      "aircraft 55.0 37.0 90.0 200.0\n"
      "duration 10\n"
      "at 0 set \"KS8 Power Source Line\" 1\n"
      "at 0 set \"DISS Power Source Line\" 1\n"
      "at 0 set \"NAS1 Mode Switch\" 1\n"
      "at 0 set \"NAS1 Map Angle\" 90 degree\n"
      "at 0 set \"NAS1 Counters Switch\" 1\n"
      "at 5 set \"NAS1 S coordinate\" 50 kilometer\n" +
      windows;
  simhost::Scenario scenario;
  std::string error;
  EXPECT_TRUE(simhost::ParseScenario(text, root.string(), &scenario, &error)) << error;
  Flown flown;
  {
    simhost::ScenarioRun run(scenario, (root / "Flights").string());
    simhost::Simulation sim(root.string());
    run.Prepare(sim);
    for (const char* module : {test_locations::kZentasysModule, test_locations::kNavcomplexModule}) {
      EXPECT_TRUE(sim.Load(module, &error)) << error;
    }
    simhost::PanelHost& host = sim.Host();
    const int32_t meters = simhost::UnitsId("meters");
    uint64_t frame = 0;
    sim.AddFrameHook([&](double) {
      flown.samples.push_back(Sample{static_cast<double>(frame++) * kFrameSec,
                                     host.NamedVars().Check("KS8 Primary Course Signal") >= 0,
                                     host.NamedVars().GetByName("NAS1 S coordinate", meters),
                                     host.NamedVars().GetByName("NAS1 V coordinate", meters),
                                     sim.Os()->TimerMessages()});
    });
    simhost::ScenarioResult result = run.Run(sim, kFrameSec);
    EXPECT_TRUE(result.failures.empty());
    run.Finish(sim, &result);
    flown.leaks = sim.Leaks().size();
    flown.keyHandlers = host.KeyHandlerCount();
    flown.eventHooks = host.EventHookCount();
    flown.ks8SignalAfterUnload = host.NamedVars().Check("KS8 Primary Course Signal") >= 0;
  }
  fs::remove_all(root);
  return flown;
}

TEST(PanelWindow, WhatEachModuleKeepsAcrossEachServiceSequence) {
  const struct {
    const char* why;
    const char* windows;
    bool madeWhileClosed;  // the instruments exist between 3 and 6 s
    bool madeAfterOpen;    // ... and after 6 s
  } cases[] = {
      // Without 3 the instruments, destroyed by 15, stay destroyed: 14 only
      // lets the next 3 make them.
      {"close, open", "at 3 window close\nat 6 window open\n", false, false},
      {"close, open with post-install", "at 3 window close\nat 6 window open post-install\n", false, true},
      // A 3 after the 15 makes them again at once, the window still closed.
      {"close with post-install, open", "at 3 window close post-install\nat 6 window open\n", true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Flown f = Fly(c.windows, std::to_string(n++));
    ASSERT_GE(f.samples.size(), static_cast<size_t>(9.9 / kFrameSec));
    // Before the window closes the instruments run: the ANU counts.
    EXPECT_TRUE(f.At(2.9).ks8Made);
    EXPECT_GT(Counted(f.At(1.5), f.At(2.9)), 100.0);
    EXPECT_EQ(f.At(4.5).ks8Made, c.madeWhileClosed);
    if (!c.madeWhileClosed) {
      // No ANU steps: its coordinate stands where it was left.
      EXPECT_EQ(Counted(f.At(3.2), f.At(4.5)), 0.0);
    }
    EXPECT_EQ(f.At(9.0).ks8Made, c.madeAfterOpen);
    if (c.madeAfterOpen && !c.madeWhileClosed) {
      // The ANU made again cleared the 50 km the panel wrote, and counts again.
      EXPECT_LT(std::fabs(f.At(7.0).sCoordinateM), 10000.0);
      EXPECT_GT(Counted(f.At(8.0), f.At(9.5)), 100.0);
    } else if (!c.madeAfterOpen) {
      EXPECT_EQ(f.At(9.0).sCoordinateM, 50000.0);  // nothing cleared it, nothing counted
    }
    // zentasys acts on none of these services: its autopilot timer ticks on.
    EXPECT_NEAR(static_cast<double>(f.At(9.0).timerMessages - f.At(3.0).timerMessages), 6.0 * 1000.0 / 33.0, 2.0);
    // Nothing is left behind: no timer, handler or hook, and the KS-8's
    // signals went with it (the host's 15 before the unload destroyed it).
    EXPECT_EQ(f.leaks, 0u);
    EXPECT_EQ(f.keyHandlers, 0u);
    EXPECT_EQ(f.eventHooks, 0u);
    EXPECT_FALSE(f.ks8SignalAfterUnload);
  }
}

}  // namespace
