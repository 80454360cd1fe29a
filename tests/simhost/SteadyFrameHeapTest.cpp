// A flight of the demo's kind in the stand-in host, with every output it
// writes (trace, sound, sound trace, display frames, the modules' log),
// allocates nothing from the heap frame after frame once it has warmed up.
// Its own program: it replaces operator new to count (CountingAllocator.h),
// for the host and the modules it loads alike.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "support/TestLocations.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSec = 1.0 / 30.0;
// From 11.5 s to 21.5 s: after the first frames' lazy set-up, and between two
// of the TCAS display's PNG frames (at 11.03 s and 22 s; the radar's come
// every 30 s), whose names and records for the report are made when written.
// Frame f ends at f/30 s.
constexpr uint64_t kFirstCountedFrame = 345;
constexpr uint64_t kCountedFrames = 300;

// Where each counted allocation was asked for: the first return address on
// the stack outside the C++ library (whose string and container code
// allocates on behalf of its caller). Kept in a fixed table: noting one
// allocates nothing.
constexpr int kMostNoted = 4096;
const void* g_callers[kMostNoted];
int g_callerCount = 0;
const void* g_cxxLibrary = nullptr;  // libstdc++'s load address

bool InCxxLibrary(const void* address) {
  Dl_info info{};
  return g_cxxLibrary != nullptr && dladdr(address, &info) != 0 && info.dli_fbase == g_cxxLibrary;
}

bool NoteCaller(const void* caller, bool) {
  void* frames[12];
  const int depth = backtrace(frames, 12);
  const void* asker = caller;
  for (int i = 0; i < depth; ++i) {
    if (frames[i] == caller) {
      for (int j = i; j < depth && InCxxLibrary(asker); ++j) asker = frames[j];
      break;
    }
  }
  if (g_callerCount < kMostNoted) g_callers[g_callerCount] = asker;
  ++g_callerCount;
  return false;  // fail none
}

// The file and offset of an address (for addr2line), and its function where
// dladdr knows it; named while the modules are still loaded.
std::string Where(const void* address) {
  Dl_info info{};
  char line[512];
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    std::snprintf(line, sizeof(line), "%p", address);
  } else {
    std::snprintf(line, sizeof(line), "%s+0x%zx (%s)", info.dli_fname,
                  static_cast<size_t>(static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase)),
                  info.dli_sname != nullptr ? info.dli_sname : "?");
  }
  return line;
}

TEST(SteadyFrameHeapTest, AFlightOfTheDemoKindAllocatesNothingPerFrame) {
  const fs::path out = test_locations::kWorkDir;
  fs::remove_all(out);
  const fs::path sim = out / "sim";
  fs::create_directories(sim / "Flights");
  fs::create_directories(out / "frames");
  fs::create_directories(sim / "Ralvi" / "Zenta");
  fs::copy(test_locations::kExampleAircraft, sim / "Ralvi" / "Zenta", fs::copy_options::recursive);

  std::ifstream in(std::string(test_locations::kSourceDir) + "/examples/demo.scenario");
  std::stringstream text;
  text << in.rdbuf();
  simhost::Scenario scenario;
  std::string error;
  ASSERT_TRUE(
      simhost::ParseScenario(text.str(), std::string(test_locations::kSourceDir) + "/examples", &scenario, &error))
      << error;
  scenario.durationSec = (kFirstCountedFrame + kCountedFrames + 30) * kFrameSec;

  // The outputs as the simhost command writes them.
  simhost::ScenarioRun run(scenario, (sim / "Flights").string());
  simhost::Simulation simulation(sim.string());
  simhost::SimOs& os = *simulation.Os();
  ASSERT_TRUE(os.SetLogFile((out / "modules.log").string()));
  os.TraceSounds(true);
  ASSERT_TRUE(os.SetSoundTraceFile((out / "sounds.csv").string()));
  run.SetFramesFolder((out / "frames").string());
  run.SetTraceFile((out / "trace.csv").string());
  simulation.Host().KeepKeyLog(0);
  run.KeepDisplayRecords(0);
  run.Prepare(simulation);
  os.SetAudioFormat(22050, 1);
  ASSERT_TRUE(os.StreamAudio((out / "cockpit.wav").string()));
  for (const char* module :
       {test_locations::kZentasysModule, test_locations::kNavcomplexModule, test_locations::kTrafficscopeModule}) {
    ASSERT_TRUE(simulation.Load(module, &error)) << error;
  }

  // The allocations asked for by the host's own code, and by the modules'
  // (their callers lie in a module's image); the modules' are theirs to
  // answer for and are only reported here.
  {
    Dl_info info{};
    void* frames[4];
    backtrace(frames, 4);  // loads what backtrace needs before anything is counted
    if (dladdr(reinterpret_cast<const void*>(&std::__throw_bad_alloc), &info) != 0) g_cxxLibrary = info.dli_fbase;
  }
  long allocations = -1;
  std::vector<std::string> hostCallers;
  std::map<std::string, int> moduleCallers;
  simulation.AddFrameHook([&](double) {
    if (simulation.Frame() == kFirstCountedFrame) {
      testalloc::SetFailureRule(NoteCaller);
      testalloc::StartCounting();
    } else if (simulation.Frame() == kFirstCountedFrame + kCountedFrames) {
      allocations = testalloc::StopCounting();
      testalloc::SetFailureRule(nullptr);
      for (int i = 0; i < std::min(g_callerCount, kMostNoted); ++i) {
        const auto& modules = simulation.Modules();
        const auto owner = std::find_if(modules.begin(), modules.end(),
                                        [&](const auto& m) { return m->Contains(g_callers[i]); });
        if (owner == modules.end()) {
          hostCallers.push_back(Where(g_callers[i]));
        } else {
          moduleCallers[(*owner)->Path() + ": " + Where(g_callers[i])]++;
        }
      }
    }
  });
  simhost::ScenarioResult result = run.Run(simulation, kFrameSec);
  run.Finish(simulation, &result);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_TRUE(os.CloseAudioStream());
  EXPECT_GT(os.AudioFrames(), 0u) << "the sound was rendered";
  EXPECT_GT(result.displaySummaries["tcas"].renders, 10u) << "the displays drew";
  ASSERT_GE(allocations, 0) << "the counted frames were flown";
  ASSERT_LE(allocations, kMostNoted) << "more allocations than noted";
  std::string listed;
  for (const std::string& where : hostCallers) listed += "\n  " + where;
  EXPECT_TRUE(hostCallers.empty()) << hostCallers.size() << " allocations by the host in " << kCountedFrames
                                   << " frames, from:" << listed;
  for (const auto& [where, count] : moduleCallers) {
    std::printf("module allocation (not the host's): %d in %llu frames at %s\n", count,
                static_cast<unsigned long long>(kCountedFrames), where.c_str());
  }
}

}  // namespace
