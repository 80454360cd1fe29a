#include <gtest/gtest.h>

#include "host/Tokens.h"
#include "navcomplex/GaugeCallbacks.h"
#include "tests/navcomplex/NavHost.h"
#include "tests/support/CountingAllocator.h"


namespace {

void AllGauges(int32_t service) {
  navcomplex::KS8GaugeCallback(nullptr, service, 0);
  navcomplex::DISSGaugeCallback(nullptr, service, 0);
  navcomplex::ANUGaugeCallback(nullptr, service, 0);
}

TEST(SteadyFrame, MakesNoHeapAllocationInAnyMode) {
  navtest::NavHost nav;
  // The host's own bookkeeping must not be counted: no journal, and room in
  // the key log for every event of the run.
  nav.Host().SetRecording(false);
  nav.Host().ReserveKeyLog(1 << 16);
  nav.Draws() = {1000, 20000, 30000, 5};
  AllGauges(host::kServiceConnectToWindow);
  testalloc::StartCounting();
  AllGauges(host::kServicePostInstall);
  ASSERT_GT(testalloc::StopCounting(), 0) << "the counter sees the objects' creation";

  nav.SetToken(host::PLANE_HEADING_DEGREES_TRUE, 95.0);
  nav.SetToken(host::PLANE_LATITUDE, 55.0 / 90.0 * 10001750.0);
  nav.SetToken(host::FORWARD_GROUND_VELOCITY, 650.0);
  nav.SetToken(host::SIDE_GROUND_VELOCITY, 30.0);
  nav.SetVar("KS8 Power Source Line", 1, "number");
  nav.SetVar("DISS Power Source Line", 1, "number");
  nav.SetVar("NAS1 Counters Switch", 1, "number");
  nav.SetVar("NAS1 SAU mode", 1, "number");
  nav.SetVar("NAS1 LBU Controller", 4.0, "kilometer");
  nav.Host().SetAircraftVar(24, 200.0);
  // Every name the panel writes exists before counting, as it would in a running panel.
  nav.SetVar("KS8 Course Selector", 1, "number");

  for (int mode : {1, 2, 0}) {
    nav.SetVar("NAS1 Mode Switch", mode, "number");
    nav.SetVar("KS8 Mode Selector", mode, "number");
    testalloc::StartCounting();
    for (int frame = 0; frame < 600; ++frame) {
      nav.AdvanceClock(1.0 / 18.0);
      AllGauges(host::kServicePreUpdate);
      AllGauges(host::kServicePostUpdate);
    }
    EXPECT_EQ(testalloc::StopCounting(), 0) << "mode " << mode;
  }
  EXPECT_FALSE(nav.Host().KeyLog().empty()) << "the ANU steered during the frames";
}

}  // namespace
