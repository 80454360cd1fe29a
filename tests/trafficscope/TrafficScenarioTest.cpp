// Scenarios through the stand-in host: trafficscope loaded by the host from
// its module file, scripted traffic, the displays made through the module's
// callbacks, drawn on Cairo surfaces and written as PNG frames under
// <build>/scenario-out/trafficscope/<scenario>/.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/Simulation.h"
#include "support/TestLocations.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrameSec = 1.0 / 18.0;

struct RunOutcome {
  simhost::ScenarioResult result;
  std::string outDir;
  // Pixel counts of the last frame of each display, by colour class.
  struct Colours {
    int green = 0, blue = 0, yellow = 0, red = 0, white = 0, pad = 0, lit = 0;
    double sumX = 0, sumY = 0;  // centroid of lit pixels
  };
  std::map<std::string, Colours> last;
};

RunOutcome RunScenario(const std::string& name, const std::string& text) {
  RunOutcome run;
  simhost::Scenario scenario;
  std::string error;
  EXPECT_TRUE(simhost::ParseScenario(text, ".", &scenario, &error)) << error;
  run.outDir = std::string(test_locations::kScenarioOut) + "/" + name;
  fs::remove_all(run.outDir);
  fs::create_directories(run.outDir + "/sim/Flights");
  simhost::ScenarioRun scenarioRun(scenario, run.outDir + "/sim/Flights");
  scenarioRun.SetFramesFolder(run.outDir);
  {
    simhost::Simulation simulation(run.outDir + "/sim");
    scenarioRun.Prepare(simulation);
    std::string loadError;
    EXPECT_TRUE(simulation.Load(test_locations::kTrafficscopeModule, &loadError)) << loadError;
    run.result = scenarioRun.Run(simulation, kFrameSec);
    for (const simhost::DisplaySetup& setup : scenario.displays) {
      simhost::TrafficDisplay* display = scenarioRun.Display(setup.name);
      if (display == nullptr) continue;
      RunOutcome::Colours& c = run.last[setup.name];
      for (int y = 0; y < setup.heightPx; ++y) {
        for (int x = 0; x < setup.widthPx; ++x) {
          const uint32_t px = display->Pixel(x, y);
          const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
          if (r == 0x10 && g == 0x10 && b == 0x10) ++c.pad;
          if (r + g + b < 0x60) continue;  // black, pads and faint edges
          ++c.lit;
          c.sumX += x;
          c.sumY += y;
          if (g > 0x80 && r < 0x60 && b < 0x60) ++c.green;
          if (b > 0x80 && r < 0x60 && g < 0x60) ++c.blue;
          if (r > 0x80 && g > 0x80 && b < 0x60) ++c.yellow;
          if (r > 0x80 && g < 0x60 && b < 0x60) ++c.red;
          if (r > 0xC0 && g > 0xC0 && b > 0xC0) ++c.white;
        }
      }
    }
    scenarioRun.Finish(simulation, &run.result);
  }
  return run;
}

// Pixels of a written frame brighter than the pads.
int LitPixelsOfPng(const std::string& path) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << path;
  int lit = -1;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    lit = 0;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
      for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
        const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        lit += ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) >= 0x60;
      }
    }
  }
  cairo_surface_destroy(image);
  return lit;
}

// The selections of one display, in render order, with repeats folded.
std::vector<int> SelectionSteps(const RunOutcome& run, const std::string& display) {
  std::vector<int> steps;
  for (const simhost::DisplayRecord& r : run.result.displayRecords) {
    if (r.display != display) continue;
    const int selected = static_cast<int>(r.selected);
    if (steps.empty() || steps.back() != selected) steps.push_back(selected);
  }
  return steps;
}

TEST(TrafficScenarioTest, HeadOnIntruderGoesFromListedToMaxThenMinAlertAndIsSelected) {
  // N451ZT 4 nm ahead at the user's altitude, closing at 300 kt; the mouse
  // rests 1 nm ahead of the user on a 6 nm TCAS display.
  const RunOutcome run = RunScenario("head-on", R"(
traffic-user 5000 0 0
traffic 2 N451ZT 4 0 5000 180 300
display tcas TrafficMap tcas 256 256
display-param tcas Range 6
display-param tcas SymbolSize 5
exit-flight none
at 0 display tcas mouseRelPosX 0.5
at 0 display tcas mouseRelPosY 0.41667
duration 40
)");
  EXPECT_TRUE(run.result.failures.empty());
  EXPECT_EQ(SelectionSteps(run, "tcas"), (std::vector<int>{0, 1, 2}));
  bool selectedNamed = false, tooltip = false;
  double firstMaxSec = -1, firstMinSec = -1;
  for (const simhost::DisplayRecord& r : run.result.displayRecords) {
    if (r.selected > 0) selectedNamed = r.selectedId == "N451ZT";
    if (r.selected == 1 && firstMaxSec < 0) firstMaxSec = r.timeSec;
    if (r.selected == 2 && firstMinSec < 0) firstMinSec = r.timeSec;
    if (r.tooltip.rfind("ID: N451ZT ALT: 0ft GS: 300kt TRK: 180", 0) == 0) tooltip = true;
    EXPECT_FALSE(r.png.empty());
  }
  EXPECT_TRUE(selectedNamed);
  EXPECT_TRUE(tooltip) << "the intruder passes under the mouse";
  // Closest approach in 48 s: MaxAlert within 35 s of it, MinAlert within 20 s.
  EXPECT_NEAR(firstMaxSec, 48.0 - 35.0, 1.5);
  EXPECT_NEAR(firstMinSec, 48.0 - 20.0, 1.5);
  EXPECT_GT(run.last.at("tcas").red, 20) << "a red MinAlert square at the end";
}

TEST(TrafficScenarioTest, CrossingIntruderAThousandFeetAboveStaysListed) {
  // D-EFGH crosses 3 nm ahead from west to east, 1000 ft above.
  const RunOutcome run = RunScenario("crossing", R"(
traffic-user 5000 0 0
traffic 2 D-EFGH 3 -5 6000 90 250
display tcas TrafficMap tcas 256 256
display-param tcas Range 6
display-param tcas SymbolSize 5
display-param tcas SelVehicleColor 0x00FF00
display-param tcas OthersColor 0x0000FF
exit-flight none
duration 60
)");
  EXPECT_EQ(SelectionSteps(run, "tcas"), (std::vector<int>{0}));
  EXPECT_GT(run.last.at("tcas").green, 20) << "drawn in the Listed colour";
  EXPECT_EQ(run.last.at("tcas").blue + run.last.at("tcas").yellow + run.last.at("tcas").red, 0);
}

TEST(TrafficScenarioTest, GroundTrafficIsOnlyEverOther) {
  const RunOutcome run = RunScenario("ground", R"(
traffic-user 300 0 0
traffic 2 TUG1 0.3 0.2 300 45 15 0 0 300
traffic 3 TUG2 -0.2 0.1 300 270 10 0 0 300
display radar TrafficMap radar 256 256
display-param radar Range 1
display-param radar SymbolSize 5
display-param radar SelVehicleColor 0x00FF00
display-param radar OthersColor 0x0000FF
exit-flight none
duration 5
)");
  EXPECT_EQ(SelectionSteps(run, "radar"), (std::vector<int>{0}));
  EXPECT_GT(run.last.at("radar").blue, 20);
  EXPECT_EQ(run.last.at("radar").green + run.last.at("radar").yellow + run.last.at("radar").red, 0);
}

TEST(TrafficScenarioTest, RadarNorthUpAndHeadingUp) {
  // The user heads east; an intruder 5 nm north. North-up it is drawn above
  // the centre, heading-up (Heading 90) to its left.
  const std::string traffic = R"(
traffic-user 5000 90 0
traffic 2 NORTH1 5 0 5000 0 0
exit-flight none
duration 3
)";
  const RunOutcome north = RunScenario("radar-north-up", traffic + R"(
display radar TrafficMap radar 256 256
display-param radar SymbolSize 5
)");
  const RunOutcome heading = RunScenario("radar-heading-up", traffic + R"(
display radar TrafficMap radar 256 256
display-param radar SymbolSize 5
display-param radar Heading 90
)");
  const RunOutcome::Colours& n = north.last.at("radar");
  const RunOutcome::Colours& h = heading.last.at("radar");
  ASSERT_GT(n.lit, 0);
  ASSERT_GT(h.lit, 0);
  // 5 nm of 15 is a third of the 128-pixel radius: about 43 pixels off the centre.
  EXPECT_NEAR(n.sumX / n.lit, 128.0, 4.0);
  EXPECT_LT(n.sumY / n.lit, 128.0 - 30.0);
  EXPECT_LT(h.sumX / h.lit, 128.0 - 30.0);
  EXPECT_NEAR(h.sumY / h.lit, 128.0, 8.0);
}

TEST(TrafficScenarioTest, TcasWithPadsAndACustomFont) {
  const std::string base = R"(
traffic-user 5000 0 0
traffic 2 PAD1 2 1 5400 200 200 -1000
traffic 3 PAD2 -1.5 -2 4200 30 150 800
display tcas TrafficMap tcas 256 256
display-param tcas Range 6
display-param tcas SymbolSize 6
display-param tcas PadSymbols 1
exit-flight none
duration 3
)";
  const RunOutcome arial = RunScenario("tcas-pads", base);
  const RunOutcome serif = RunScenario("tcas-pads-serif", base + "display-param tcas Font \"Liberation Serif\"\n");
  EXPECT_GT(arial.last.at("tcas").pad, 50) << "dark pads under symbols and labels";
  EXPECT_GT(serif.last.at("tcas").pad, 50);
  EXPECT_NE(arial.last.at("tcas").lit, serif.last.at("tcas").lit) << "the labels are drawn in another face";
}

TEST(TrafficScenarioTest, APausedSimulationBlanksTheDisplayUntilResumed) {
  const RunOutcome run = RunScenario("paused", R"(
traffic-user 5000 0 0
traffic 2 N1 3 0 5000 180 100
display tcas TrafficMap tcas 128 128
display-param tcas SymbolSize 4
exit-flight none
at 4 pause
at 8 resume
duration 12
)");
  // While paused TICK18 runs on, so the display refreshes, but no simulation
  // time passes: nothing can be classified and nothing is drawn.
  // Renders at one simulation time are the paused ones; the first of them
  // still covers the time before the pause.
  int pausedRenders = 0;
  const auto& records = run.result.displayRecords;
  for (size_t i = 1; i < records.size(); ++i) {
    const int lit = LitPixelsOfPng(records[i].png);
    if (records[i].timeSec == records[i - 1].timeSec) {
      ++pausedRenders;
      EXPECT_EQ(lit, 0) << records[i].png;
    } else if (records[i].timeSec > 2.0) {
      EXPECT_GT(lit, 0) << records[i].png;
    }
  }
  EXPECT_GE(pausedRenders, 3) << "renders go on while paused";
  EXPECT_GT(run.last.at("tcas").lit, 0) << "drawn again after resuming";
}

}  // namespace
