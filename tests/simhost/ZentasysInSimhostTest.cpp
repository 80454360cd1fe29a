// zentasys loaded by the stand-in host exactly as the simulator loads it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "simhost/FlightFiles.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"

namespace fs = std::filesystem;

namespace {

// RunFor(1.0, kFrameSec) makes 30 steps, which the lookup count below depends on.
constexpr double kFrameSec = 1.0 / 30.0;
const std::string kTemplateFlight = std::string(test_locations::kFixturesDir) + "/flights/zenta-cruise-cameras.flt";

// Binary mode keeps "\r\n" as it is, so files can be compared byte for byte. A file that can't be
// opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The file with its "Ralvi Zenta" section cut out, and that section's lines.
struct SplitFlight {
  // The whole text when there is no such section.
  std::string outside;
  // NAME=VALUE lines without their line endings.
  std::vector<std::string> keys;
};

// Cuts from the header up to the next line that starts with '['. A line ending before the header
// stays in outside: "X=1\r\n\r\n[Ralvi Zenta]\r\nA=2\r\n[Next]" gives outside "X=1\r\n\r\n[Next]"
// and the key "A=2". Only the first such section is cut, so a second one would show up in outside.
SplitFlight Split(const std::string& text) {
  SplitFlight split;
  const std::string header = "[Ralvi Zenta]";
  const size_t begin = text.find(header);
  if (begin == std::string::npos) {
    split.outside = text;
    return split;
  }
  // The search starts behind the header, so its own bracket can't match.
  size_t end = text.find("\n[", begin + header.size());
  // One past the newline, so that the newline goes with the cut section and the next section
  // starts cleanly at its '['.
  end = end == std::string::npos ? text.size() : end + 1;
  std::istringstream section(text.substr(begin + header.size(), end - begin - header.size()));
  for (std::string line; std::getline(section, line);) {
    // getline stops at '\n' and leaves the '\r', which would spoil exact matches such as
    // "AP_BankH=12.500000".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('=') != std::string::npos) split.keys.push_back(line);
  }
  split.outside = text.substr(0, begin) + text.substr(end);
  return split;
}

// Gives each test its own simulator folder, removed afterwards. Simulations are locals of the test
// bodies, so they are gone before TearDown deletes the files under them.
class ZentasysInSimhost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test programs running at the same time out of each
    // other's folders.
    root = fs::temp_directory_path() / ("zentasys-simhost-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    flights = root / "Flights";
    fs::create_directories(flights);
    fs::create_directories(root / "Ralvi" / "Zenta" / "Config");
  }
  void TearDown() override { fs::remove_all(root); }

  // Returns a simulation with the module loaded and no frame run yet. A failed load is reported
  // but doesn't stop the test, and the simulation is still returned.
  std::unique_ptr<simhost::Simulation> Start(const std::string& flight) {
    auto sim = std::make_unique<simhost::Simulation>(root.string());
    // Before the load, so that the module already finds its current flight when it starts; the
    // restored panel is read right after Start.
    simhost::SelectFlight(sim->Host(), flights.string(), flight);
    std::string error;
    EXPECT_TRUE(sim->Load(test_locations::kZentasysModule, &error)) << error;
    return sim;
  }

  double Number(simhost::Simulation& sim, const std::string& name) {
    return sim.Host().NamedVars().GetByName(name, simhost::UnitsId("number"));
  }

  fs::path root;
  fs::path flights;
};



}  // namespace
namespace {

TEST_F(ZentasysInSimhost, RunsFramesLookingUpEveryTokenInOrderAndLeavesNoHandlerBehind) {
  auto sim = Start("start");
  EXPECT_EQ(sim->Host().KeyHandlerCount(), 1u);
  EXPECT_EQ(sim->Host().NamedVars().Entries().size(), 100u);
  // Taken after the load, so that lookups made while loading don't count: 30 frames of 908 lookups
  // must add 27240.
  const uint64_t before = sim->Host().Count().lookupVarCalls;
  sim->RunFor(1.0, kFrameSec);
  EXPECT_EQ(sim->Host().Count().lookupVarCalls - before, 30u * 908u);
  EXPECT_EQ(sim->Host().Count().lookupVarOutOfOrder, 0u);
  // Leaks and handlers are checked after this, since the loaded module rightly holds a key
  // handler.
  sim->UnloadAll();
  EXPECT_TRUE(sim->Leaks().empty());
  EXPECT_EQ(sim->Host().KeyHandlerCount(), 0u);
  EXPECT_EQ(sim->Host().EventHookCount(), 0u);
  EXPECT_EQ(sim->Os()->LiveTimers(), 0u);
}

TEST_F(ZentasysInSimhost, ASavedFlightKeepsThePanelAndComesBackOnTheNextStart) {
  const std::pair<const char*, double> panel[] = {
      {"AP_BankH", 12.5},     {"AP bok on", 1.0},        {"AP Alt hold", 4200.0},   {"Wheel steer", 1.0},
      {"KS8 Mode Selector", 2.0}, {"KS8 Latitude Selector", 55.75}, {"NAS1 S coordinate", -123.456789},
      {"NAS1 Map Angle", 271.0}, {"bat sw1", 1.0},        {"Light Bright", 0.5},     {"RSBN_channel10", 3.0},
      {"KPPM mode", 7.25},
  };
  {
    // This simulation ends with the block, so the second start can know the panel only from the
    // file.
    auto sim = Start("start");
    for (const auto& p : panel) sim->Host().NamedVars().SetByName(p.first, p.second, simhost::UnitsId("number"));
    // Set to a value other than 0, so that the 0 read after the second start shows it was not
    // carried over.
    sim->Host().NamedVars().SetByName("DragChute", 1.0, simhost::UnitsId("number"));
    sim->RunFor(0.5, kFrameSec);
    ASSERT_TRUE(simhost::SaveFlight(sim->Host(), flights.string(), "Saved", kTemplateFlight));
    sim->Step(kFrameSec);  // the poll that sees the save stores the panel
    const std::string afterSave = ReadFile(flights / "Saved.flt");
    // The module's own write into the folder is not taken for another save by
    // the user: a panel that keeps changing afterwards stays out of the file.
    for (int frame = 0; frame < 30; ++frame) {
      // A different value in each frame, 100 to 129, so a further write of the panel would change
      // the file's bytes.
      sim->Host().NamedVars().SetByName("KPPM mode", 100.0 + frame, simhost::UnitsId("number"));
      sim->Step(kFrameSec);
    }
    EXPECT_TRUE(ReadFile(flights / "Saved.flt") == afterSave);
    sim->Host().NamedVars().SetByName("KPPM mode", 7.25, simhost::UnitsId("number"));
    // Ahead of UnloadAll, because the module can add its section only while it is still loaded.
    ASSERT_TRUE(simhost::SaveExitFlight(sim->Host(), kTemplateFlight));
    sim->UnloadAll();
  }
  // The simulator's file stays as it was; the section follows it.
  const std::string text = ReadFile(flights / "Saved.flt");
  const std::string original = ReadFile(kTemplateFlight);
  // Stops the test here when the file is too short, since substr below throws if its start lies
  // past the end.
  ASSERT_GT(text.size(), original.size());
  EXPECT_TRUE(text.compare(0, original.size(), original) == 0) << "the saved flight's own bytes changed";
  const std::string added = text.substr(original.size());
  EXPECT_TRUE(added.rfind("[Ralvi Zenta]\r\n", 0) == 0 || added.rfind("\r\n[Ralvi Zenta]\r\n", 0) == 0)
      << added.substr(0, 40);
  const SplitFlight saved = Split(text);
  EXPECT_EQ(saved.keys.size(), 89u + 23u);  // the panel variables and the autopilot's keys
  for (const std::string& key : saved.keys) {
    // rfind from position 0 finds a prefix only, and the '=' makes it the whole name.
    for (const char* excluded : {"DragChute=", "ChuteReady=", "BankKP=", "AltKI=", "PitchKD="}) {
      EXPECT_NE(key.rfind(excluded, 0), 0u) << key;
    }
  }
  EXPECT_NE(std::find(saved.keys.begin(), saved.keys.end(), "AP_BankH=12.500000"), saved.keys.end());
  EXPECT_TRUE(fs::exists(flights / "previous flight.flt"));

  auto sim = Start("Saved");
  // The file keeps six decimals, so a value may come back off by half of the last one, 5e-7.
  for (const auto& p : panel) EXPECT_NEAR(Number(*sim, p.first), p.second, 5e-7) << p.first;
  EXPECT_EQ(Number(*sim, "DragChute"), 0.0);
}

TEST_F(ZentasysInSimhost, TheUserInterfaceFlightIsNeverWritten) {
  auto sim = Start("start");
  sim->RunFor(0.2, kFrameSec);
  ASSERT_TRUE(simhost::SaveFlight(sim->Host(), flights.string(), "UI GENERATED flight", kTemplateFlight));
  sim->RunFor(0.5, kFrameSec);
  // Compared inside EXPECT_TRUE, so a mismatch doesn't print two whole flight files. The check is
  // repeated after unloading, which is another chance to write.
  EXPECT_TRUE(ReadFile(flights / "UI GENERATED flight.flt") == ReadFile(kTemplateFlight));
  ASSERT_TRUE(simhost::SaveExitFlight(sim->Host(), kTemplateFlight));
  sim->UnloadAll();
  EXPECT_TRUE(ReadFile(flights / "UI GENERATED flight.flt") == ReadFile(kTemplateFlight));
  EXPECT_NE(Split(ReadFile(flights / "previous flight.flt")).keys.size(), 0u);  // the exit save still is
}

TEST_F(ZentasysInSimhost, ReSavingUnderTheSameNameKeepsThePanelStateWhicheverWayTheSimulatorWrites) {
  const std::string original = ReadFile(kTemplateFlight);
  const simhost::SaveMode modes[] = {simhost::SaveMode::kInPlace, simhost::SaveMode::kReplace,
                                     simhost::SaveMode::kInPlaceStale};
  for (const simhost::SaveMode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Each mode starts without the file: its first save creates it, and the next two meet one that
    // already holds the module's section.
    fs::remove(flights / "Twice.flt");
    auto sim = Start("start");
    for (const double bank : {1.0, 2.0, 3.0}) {
      sim->Host().NamedVars().SetByName("AP_BankH", bank, simhost::UnitsId("number"));
      sim->RunFor(0.2, kFrameSec);
      ASSERT_TRUE(simhost::SaveFlight(sim->Host(), flights.string(), "Twice", kTemplateFlight, mode));
      sim->RunFor(0.2, kFrameSec);
      // A section added again instead of replaced would be left in outside and fail the comparison
      // below.
      const SplitFlight saved = Split(ReadFile(flights / "Twice.flt"));
      EXPECT_EQ(saved.keys.size(), 89u + 23u) << "after the save with AP_BankH " << bank;
      char expected[64];
      // %f gives six decimals, as in the file: 2.0 becomes "AP_BankH=2.000000".
      std::snprintf(expected, sizeof expected, "AP_BankH=%f", bank);
      EXPECT_NE(std::find(saved.keys.begin(), saved.keys.end(), expected), saved.keys.end()) << expected;
      // Every byte the simulator wrote is kept (one line ending may join the section on).
      EXPECT_TRUE(saved.outside == original || saved.outside == original + "\r\n") << saved.outside.size();
    }
    sim->UnloadAll();
  }
}

TEST_F(ZentasysInSimhost, NothingIsCreatedOrWrittenUnlessTheSimulatorWroteTheFlight) {
  const std::string original = ReadFile(kTemplateFlight);
  {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the module loads.
    std::ofstream(flights / "Loaded.flt", std::ios::binary) << original;
    auto sim = Start("Loaded");  // a flight loaded and never saved
    sim->RunFor(0.2, kFrameSec);
    // Changes the flights folder without touching the current flight's file.
    std::ofstream(flights / "notes.txt") << "an unrelated file";
    sim->RunFor(0.2, kFrameSec);
    simhost::SelectFlight(sim->Host(), flights.string(), "Fileless");  // a current flight without a file
    sim->RunFor(0.2, kFrameSec);
    std::ofstream(flights / "more notes.txt") << "another unrelated file";
    sim->RunFor(0.2, kFrameSec);
    sim->UnloadAll();  // and no exit save of this session
    // Read after UnloadAll, so that the message about the exit save is included, and while sim
    // still owns the log.
    const auto& log = sim->Os()->ModuleLog();
    auto logged = [&](const std::string& text) {
      return std::any_of(log.begin(), log.end(), [&](const auto& r) { return r.line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Loaded.flt: unchanged since the module last saw it"));
    EXPECT_TRUE(logged("Fileless.flt: no readable flight file there"));
    EXPECT_TRUE(logged("exit save not written into"));
  }
  EXPECT_EQ(ReadFile(flights / "Loaded.flt"), original);
  EXPECT_FALSE(fs::exists(flights / "Fileless.flt"));
  EXPECT_FALSE(fs::exists(flights / "previous flight.flt"));
}

TEST_F(ZentasysInSimhost, TheExitSaveCarriesThePanelOnlyWhenTheSimulatorWritesItBeforeUnloading) {
  struct Case {
    const char* order;
    size_t keys;  // of the module's section in "previous flight.flt": panel and autopilot
  };
  // Panel and autopilot keys make 112 when the save comes first; a module already unloaded can add
  // none.
  for (const Case& c : {Case{"before-unload", 89u + 23u}, Case{"after-unload", 0u}}) {
    SCOPED_TRACE(c.order);
    // Both passes share one folder, and the first pass's file with its 112 keys must not be taken
    // for the second's.
    fs::remove(flights / "previous flight.flt");
    simhost::Scenario scenario;
    std::string error;
    ASSERT_TRUE(simhost::ParseScenario(std::string("flight start\ntemplate ") + kTemplateFlight +
                                           "\nexit-flight " + c.order + "\nduration 0.5\n",
                                       "/", &scenario, &error))
        << error;
    simhost::ScenarioRun run(scenario, flights.string());
    simhost::Simulation sim(root.string());
    run.Prepare(sim);
    std::string loadError;
    ASSERT_TRUE(sim.Load(test_locations::kZentasysModule, &loadError)) << loadError;
    simhost::ScenarioResult result = run.Run(sim, kFrameSec);
    // The test itself neither saves the exit flight nor unloads; the run does so in the order the
    // scenario names, so the result is checked only after Finish.
    run.Finish(sim, &result);
    EXPECT_EQ(result.exitFlight, (flights / "previous flight.flt").string());
    const std::string text = ReadFile(flights / "previous flight.flt");
    EXPECT_EQ(Split(text).keys.size(), c.keys);
    EXPECT_EQ(Split(text).outside.substr(0, 100), ReadFile(kTemplateFlight).substr(0, 100));
  }
}

TEST_F(ZentasysInSimhost, WhilePausedNothingUpdatesButASaveStillLands) {
  auto sim = Start("start");
  sim->Host().NamedVars().SetByName("DragChute", 0.75, simhost::UnitsId("number"));
  sim->RunFor(0.2, kFrameSec);
  // The value reached the host while running, which gives the paused check below something to
  // differ from.
  EXPECT_EQ(sim->Host().DragChute(), 0.75);
  sim->SetPaused(true);
  // Had the module updated during the pause, the host would show 0.25 instead of 0.75.
  sim->Host().NamedVars().SetByName("DragChute", 0.25, simhost::UnitsId("number"));
  ASSERT_TRUE(simhost::SaveFlight(sim->Host(), flights.string(), "Paused", ""));
  sim->RunFor(0.5, kFrameSec);
  EXPECT_EQ(sim->Host().DragChute(), 0.75);  // the chute system did not run
  // A full section of 112 keys shows that the module still notices saves during a pause.
  EXPECT_EQ(Split(ReadFile(flights / "Paused.flt")).keys.size(), 89u + 23u);
}

}  // namespace
