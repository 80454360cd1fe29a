// The exit save with navcomplex beside zentasys, unloaded as the simulator
// unloads them: navcomplex's gauges are disconnected first, so the KS-8 and
// its course signals are gone by the time zentasys adds the panel's state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"

namespace fs = std::filesystem;

namespace {

// The lines of the module's section in the flight at `path`, each "key=value\r\n".
std::string ModuleSection(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "[Ralvi Zenta]\r\n";
  const size_t begin = text.find(header);
  if (begin == std::string::npos) return "";
  const size_t end = text.find("\n[", begin);
  return text.substr(begin + header.size(), end == std::string::npos ? std::string::npos : end + 1 - begin - header.size());
}

TEST(ExitSaveWithNavcomplexTest, TheExitSaveHoldsTheKs8CourseSignalsAsZero) {
  const fs::path root = fs::temp_directory_path() / ("zentasys-exit-ks8-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Flights");
  fs::create_directories(root / "Ralvi" / "Zenta" / "Config");
  const std::string text = std::string("flight start\ntemplate ") + test_locations::kFixturesDir +
                           "/flights/zenta-departure.flt\n"
                           "exit-flight before-unload\nduration 5\n"
                           "at 0 set \"KS8 Power Source Line\" 1\n"
                           "at 0 set \"KS8 Mode Selector\" 1\n"
                           "at 0 set \"AP_BankH\" 7\n";
  simhost::Scenario scenario;
  std::string error;
  ASSERT_TRUE(simhost::ParseScenario(text, root.string(), &scenario, &error)) << error;
  double signalInFlight = 0.0;
  {
    simhost::ScenarioRun run(scenario, (root / "Flights").string());
    simhost::Simulation sim(root.string());
    run.Prepare(sim);
    for (const char* module : {test_locations::kZentasysModule, test_locations::kNavcomplexModule}) {
      ASSERT_TRUE(sim.Load(module, &error)) << error;
    }
    simhost::ScenarioResult result = run.Run(sim, 1.0 / 30.0);
    signalInFlight =
        sim.Host().NamedVars().GetByName("KS8 Primary Course Signal", simhost::UnitsId("degree"));
    run.Finish(sim, &result);
    EXPECT_EQ(result.exitFlight, (root / "Flights" / "previous flight.flt").string());
  }
  EXPECT_NE(signalInFlight, 0.0);  // the KS-8 ran and gave a course
  const std::string section = ModuleSection(root / "Flights" / "previous flight.flt");
  for (const char* line : {"AP_BankH=7.000000\r\n", "KS8 Primary Course Signal=0.000000\r\n",
                           "KS8 Secondary Course Signal=0.000000\r\n"}) {
    EXPECT_NE(section.find(line), std::string::npos) << line << section;
  }
  fs::remove_all(root);
}

}  // namespace
