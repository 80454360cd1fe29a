// The simulator unloads every gauge module and loads it again at each
// aircraft change. A module must give back at unload what it (and the static
// runtimes linked into it) took at load: the process's handle count and the
// bytes in use on its heaps end where they started.
//
// ZENTA_UNLOAD_CYCLES sets the number of cycles (default 1000); each run prints
// its per-cycle figures, so the test doubles as the measurement.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simhost/Simulation.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

// What the process holds: its handles by kind, and the bytes in use on its
// heaps.
struct ProcessUse {
  std::map<std::string, int> handlesByKind;
  long long heapBytes = 0;  // busy bytes over every heap of the process

  int Handles() const {
    int total = 0;
    for (const auto& kind : handlesByKind) total += kind.second;
    return total;
  }
};

// ntdll's object query, for the kind of a handle ("Semaphore", "Key", ...).
using QueryObjectFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
constexpr int kObjectTypeInformation = 2;

std::string KindOf(HANDLE handle) {
  static const auto query =
      reinterpret_cast<QueryObjectFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  alignas(8) unsigned char buffer[1024];
  if (query == nullptr || query(handle, kObjectTypeInformation, buffer, sizeof buffer, nullptr) < 0) return "?";
  // The information starts with the type's name as a counted UTF-16 string.
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer);
  std::string kind;
  for (USHORT i = 0; i < name->Length / 2; ++i) kind += static_cast<char>(name->Buffer[i]);
  return kind;
}

ProcessUse Measure() {
  ProcessUse use;
  // GetProcessHandleCount answers 0 under wine: every handle value that
  // names an object is counted instead.
  for (uintptr_t value = 4; value < 0x20000; value += 4) {
    const HANDLE handle = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    if (GetHandleInformation(handle, &flags)) ++use.handlesByKind[KindOf(handle)];
  }
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  for (DWORD i = 0; i < count && i < 256; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) use.heapBytes += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return use;
}

// "Semaphore +2, Key +1": the kinds whose count changed.
std::string Growth(const ProcessUse& before, const ProcessUse& after) {
  std::map<std::string, int> change;
  for (const auto& kind : after.handlesByKind) change[kind.first] += kind.second;
  for (const auto& kind : before.handlesByKind) change[kind.first] -= kind.second;
  std::string text;
  for (const auto& kind : change) {
    if (kind.second == 0) continue;
    if (!text.empty()) text += ", ";
    text += kind.first + (kind.second > 0 ? " +" : " ") + std::to_string(kind.second);
  }
  return text.empty() ? "none" : text;
}

int CyclesWanted() {
  const char* text = std::getenv("ZENTA_UNLOAD_CYCLES");
  const int cycles = text != nullptr ? std::atoi(text) : 0;
  return cycles > 0 ? cycles : 1000;
}

// One aircraft change: the module loaded into a fresh host, flown for a few
// frames, unloaded with the host.
void Cycle(const std::string& dll, const std::string& simFolder) {
  simhost::Simulation sim(simFolder);
  std::string error;
  ASSERT_TRUE(sim.Load(dll, &error)) << error;
  for (int frame = 0; frame < 3; ++frame) sim.Step(1.0 / 30.0);
}

class UnloadCycles : public ::testing::TestWithParam<const char*> {};

TEST_P(UnloadCycles, GiveBackEveryHandleAndHeapByte) {
  const std::string dll = wintest::ProgramFolder() + GetParam() + ".dll";
  const fs::path sim = fs::temp_directory_path() / ("unload-cycles-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(sim / "Flights");

  // The first cycles make what a process makes once (COM, DirectMusic's and
  // GDI+'s own libraries stay loaded once used).
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(dll, sim.string()));
  const ProcessUse before = Measure();
  const int cycles = CyclesWanted();
  for (int i = 0; i < cycles; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(dll, sim.string()));
  const ProcessUse after = Measure();

  const int handleGrowth = after.Handles() - before.Handles();
  const long long byteGrowth = after.heapBytes - before.heapBytes;
  std::printf("%s: %d cycles: handles %d -> %d (%s), heap bytes in use %lld -> %lld (%+.1f per cycle)\n", GetParam(),
              cycles, before.Handles(), after.Handles(), Growth(before, after).c_str(), before.heapBytes,
              after.heapBytes, static_cast<double>(byteGrowth) / cycles);
  EXPECT_EQ(handleGrowth, 0) << Growth(before, after);
  // The stand-in host alone drifts by under half a byte per cycle (measured
  // with the same cycles and no module loaded); one block a module left
  // behind at every cycle would be eight bytes or more.
  EXPECT_LT(byteGrowth, 2LL * cycles) << static_cast<double>(byteGrowth) / cycles << " bytes per cycle";

  std::error_code ignored;
  fs::remove_all(sim, ignored);
}

INSTANTIATE_TEST_SUITE_P(EachModule, UnloadCycles, ::testing::Values("zentasys", "navcomplex", "trafficscope"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
