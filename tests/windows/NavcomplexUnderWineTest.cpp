// navcomplex.dll loaded by the stand-in host the way the simulator loads it,
// flying the stand-in flight model: the course system aligns and the Doppler
// meter reads the ground speed, as they do on Linux.
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "simhost/AttachFlightModel.h"
#include "simhost/FlightModel.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(NavcomplexUnderWine, TheCourseSystemAlignsAndTheDopplerMeterReadsGroundSpeed) {
  const fs::path root = fs::temp_directory_path() / ("navcomplex-wine-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(root);
  simhost::FlightModel model;  // outlives the simulation that flies it
  model.state.latitudeDeg = 55.0;
  model.state.longitudeDeg = 37.0;
  model.state.trueHeadingDeg = 60.0;
  model.state.trueAirspeedMps = 200.0;
  {
    simhost::Simulation sim(root.string());
    simhost::AttachFlightModel(sim, model);
    std::string error;
    ASSERT_TRUE(sim.Load(wintest::ProgramFolder() + "navcomplex.dll", &error)) << error;
    auto set = [&](const char* name, double value, const char* units) {
      sim.Host().NamedVars().SetByName(name, value, simhost::UnitsId(units));
    };
    set("KS8 Power Source Line", 1, "number");
    set("KS8 Mode Selector", 0, "number");
    set("KS8 Latitude Selector", 55.0, "degree");
    set("KS8 Coord Button", 1, "number");
    set("DISS Power Source Line", 1, "number");
    set("NAS1 Mode Switch", 1, "number");  // normal work (0 is the check mode)
    sim.RunFor(130.0, 1.0 / 18.0);  // 3 degrees per second closes any error in two minutes

    const double course = sim.Host().NamedVars().GetByName("KS8 Primary Course Signal", simhost::UnitsId("degree"));
    EXPECT_LT(std::fabs(std::remainder(course - 60.0, 360.0)), 1.0) << course;
    EXPECT_NEAR(sim.Host().NamedVars().GetByName("DISS Wspeed", simhost::UnitsId("meters per second")), 200.0, 1.0);
    sim.UnloadAll();
    EXPECT_TRUE(sim.Leaks().empty());
    EXPECT_EQ(sim.Host().KeyHandlerCount(), 0u);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
