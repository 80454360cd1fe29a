// The stand-in host's clocks at a simulation rate: simulated time (and the
// frame hooks' step, so the flight model) runs at the rate, the host clock,
// which the timers, the counter and TICK18 follow, does not.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/Tokens.h"
#include "simhost/Simulation.h"

namespace {

TEST(SimulationClock, AtARateTheSimulationRunsFasterAndTheHostClockDoesNot) {
  const struct {
    double rate;
    bool paused;
    double elapsedSec;  // after 45 frames of 1/30 s
  } cases[] = {
      {1.0, false, 1.5},
      {4.0, false, 6.0},
      {16.0, false, 24.0},
      {4.0, true, 0.0},  // paused: nothing simulated, the host clock runs on
  };
  for (const auto& c : cases) {
    simhost::Simulation sim(std::filesystem::temp_directory_path().string());
    sim.SetSimRate(c.rate);
    sim.SetPaused(c.paused);
    double hookSec = 0.0;
    sim.AddFrameHook([&hookSec](double dtSec) { hookSec += dtSec; });
    for (int i = 0; i < 45; ++i) sim.Step(1.0 / 30.0);
    EXPECT_NEAR(sim.ElapsedSec(), c.elapsedSec, 1e-9) << c.rate;
    EXPECT_NEAR(sim.Host().Token(host::ELAPSED_SECONDS), c.elapsedSec, 1e-9) << c.rate;
    EXPECT_NEAR(hookSec, c.elapsedSec, 1e-9) << c.rate;
    EXPECT_NEAR(sim.HostSec(), 1.5, 1e-9) << c.rate;
    EXPECT_EQ(sim.Host().Token(host::TICK18), 27.0) << c.rate;  // 18 Hz of the host clock
  }
  // Rates the simulator has not are kept out.
  simhost::Simulation sim(std::filesystem::temp_directory_path().string());
  sim.SetSimRate(0.0);
  sim.SetSimRate(-2.0);
  EXPECT_EQ(sim.SimRate(), 1.0);
}

}  // namespace
