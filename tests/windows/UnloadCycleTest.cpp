// The simulator unloads every gauge module and loads it again at each
// aircraft change. A module must give back at unload what it (and the static
// runtimes linked into it) took at load: the process's handles and the bytes
// in use on its heaps end where they started.
//
// ZENTA_UNLOAD_CYCLES sets the number of cycles (default 1000); a module's
// cycles also stop after kMostSecPerModule, so that a run emulated by
// qemu-i386 (about twelve times slower) stays within wine-run.sh's limit for
// a program, with fewer cycles. Each run prints the cycles it ran and its
// per-cycle figures, so the test doubles as the measurement.
#include <windows.h>
#include <winternl.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "simhost/Simulation.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMostSecPerModule = 15.0;

// ntdll's object query: a handle's kind ("Semaphore", "Key", ...) and name.
using QueryObjectFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
constexpr int kObjectNameInformation = 1;
constexpr int kObjectTypeInformation = 2;

// Both answers start with a counted UTF-16 string; "?" when there is none.
std::string QueryText(HANDLE handle, int what) {
  static const auto query = reinterpret_cast<QueryObjectFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  alignas(8) unsigned char buffer[2048];
  if (query == nullptr || query(handle, what, buffer, sizeof buffer, nullptr) < 0) return "?";
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer);
  std::string text;
  for (USHORT i = 0; i < name->Length / 2; ++i) text += static_cast<char>(name->Buffer[i]);
  return text;
}

// "Semaphore", "Event", ...; a registry key with its path.
std::string KindOf(HANDLE handle) {
  const std::string kind = QueryText(handle, kObjectTypeInformation);
  return kind == "Key" ? kind + " " + QueryText(handle, kObjectNameInformation) : kind;
}

// wine 8's DirectMusic loader opens this key for the path of its General MIDI
// collection whenever a loader object is made, and never closes it (zentasys
// releases its loader at every unload). Counted apart.
bool IsWineLoaderKey(const std::string& kind) {
  const std::string suffix = "\\MICROSOFT\\DIRECTMUSIC";
  if (kind.compare(0, 4, "Key ") != 0 || kind.size() < suffix.size()) return false;
  std::string tail = kind.substr(kind.size() - suffix.size());
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == suffix;
}

// The process's handles by kind. GetProcessHandleCount answers 0 under wine:
// every handle value that names an object is counted instead.
std::map<std::string, int> CountHandles() {
  std::map<std::string, int> kinds;
  for (uintptr_t value = 4; value < 0x20000; value += 4) {
    const HANDLE handle = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    if (GetHandleInformation(handle, &flags)) ++kinds[KindOf(handle)];
  }
  return kinds;
}

// Busy bytes over every heap of the process.
long long HeapBytes() {
  long long bytes = 0;
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  for (DWORD i = 0; i < count && i < 256; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return bytes;
}

// What changed between two counts.
struct HandleGrowth {
  int total = 0;
  int wineLoaderKeys = 0;
  char text[1024] = "none";  // "Semaphore +2, Key \REGISTRY\... +1"; no heap, so it costs no measured byte
};

HandleGrowth Compare(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
  std::map<std::string, int> change;
  for (const auto& kind : after) change[kind.first] += kind.second;
  for (const auto& kind : before) change[kind.first] -= kind.second;
  HandleGrowth growth;
  size_t used = 0;
  for (const auto& kind : change) {
    if (kind.second == 0) continue;
    growth.total += kind.second;
    if (IsWineLoaderKey(kind.first)) growth.wineLoaderKeys += kind.second;
    if (used < sizeof growth.text) {
      used += std::snprintf(growth.text + used, sizeof growth.text - used, "%s%s %+d", used == 0 ? "" : ", ",
                            kind.first.c_str(), kind.second);
    }
  }
  return growth;
}

int CyclesWanted() {
  const char* text = std::getenv("ZENTA_UNLOAD_CYCLES");
  const int cycles = text != nullptr ? std::atoi(text) : 0;
  return cycles > 0 ? cycles : 1000;
}

// One aircraft change: the module loaded into a fresh host, flown for a few
// frames, unloaded with the host. Without a module, the host's own share.
void Cycle(const std::string& dll, const std::string& simFolder) {
  simhost::Simulation sim(simFolder);
  std::string error;
  if (!dll.empty()) {
    ASSERT_TRUE(sim.Load(dll, &error)) << error;
  }
  for (int frame = 0; frame < 3; ++frame) sim.Step(1.0 / 30.0);
}

// Bytes the stand-in host itself adds over `cycles` cycles without a module.
long long HostDrift(const std::string& simFolder, int cycles) {
  for (int i = 0; i < 3; ++i) Cycle("", simFolder);
  const long long before = HeapBytes();
  for (int i = 0; i < cycles; ++i) Cycle("", simFolder);
  return HeapBytes() - before;
}

// A waveform of 0.1 s, 16-bit mono PCM.
void WriteTone(const fs::path& path) {
  constexpr uint32_t kRate = 11025, kSamples = 1102;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + kSamples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(kSamples * 2);
  for (uint32_t i = 0; i < kSamples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 0.25))));
}

// The simulator folder of every cycle: an aircraft whose sound plays a
// looped wave from the first frame on, so that zentasys opens its audio
// device and loads the wave at every load. The registry names it.
class UnloadCycles : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    s_sim = new fs::path(fs::temp_directory_path() / ("unload-cycles-" + std::to_string(GetCurrentProcessId())));
    const fs::path aircraft = *s_sim / "Ralvi" / "Zenta";
    fs::create_directories(*s_sim / "Flights");
    fs::create_directories(aircraft / "Config");
    fs::create_directories(aircraft / "Sound");
    std::ofstream(aircraft / "Config" / "config.ini", std::ios::binary)
        << "[Sound]\r\nEnable=True\r\nSoundConfig=sounds.ini\r\n";
    std::ofstream(aircraft / "Config" / "sounds.ini", std::ios::binary)
        << "[Tone]\r\nfile=tone.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=ELAPSED_SECONDS\r\nexpr1=&gt -1\r\n"
           "play=1\r\nloop=true\r\n";
    WriteTone(aircraft / "Sound" / "tone.wav");
    s_registrySet = wintest::SetSimulatorExePath(s_sim->string());
  }
  static void TearDownTestSuite() {
    wintest::ClearSimulatorExePath();
    std::error_code ignored;
    fs::remove_all(*s_sim, ignored);
    delete s_sim;
  }
  static fs::path* s_sim;
  static bool s_registrySet;
};
fs::path* UnloadCycles::s_sim = nullptr;
bool UnloadCycles::s_registrySet = false;

TEST_P(UnloadCycles, GiveBackEveryHandleAndHeapByte) {
  ASSERT_TRUE(s_registrySet);
  const std::string dll = wintest::ProgramFolder() + GetParam() + ".dll";
  const std::string sim = s_sim->string();

  // The first cycles make what a process makes once (COM, DirectMusic's and
  // GDI+'s own libraries stay loaded once used).
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(dll, sim));
  const long long bytesBefore = HeapBytes();
  std::map<std::string, int> handlesBefore = CountHandles();
  const int wanted = CyclesWanted();
  const auto start = std::chrono::steady_clock::now();
  int cycles = 0;
  while (cycles < wanted &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kMostSecPerModule) {
    ASSERT_NO_FATAL_FAILURE(Cycle(dll, sim));
    ++cycles;
  }
  // Both counts are gone before the heaps are walked again.
  HandleGrowth handles;
  int handlesAtEnd = 0;
  {
    const std::map<std::string, int> handlesAfter = CountHandles();
    handles = Compare(handlesBefore, handlesAfter);
    for (const auto& kind : handlesAfter) handlesAtEnd += kind.second;
    handlesBefore.clear();
  }
  const long long bytesAfter = HeapBytes();
  const long long hostBytes = HostDrift(sim, cycles);
  const long long moduleBytes = bytesAfter - bytesBefore - hostBytes;

  std::printf("%s: %d cycles: handles %d -> %d (%s), heap bytes in use %lld -> %lld (%+.1f per cycle; the host "
              "alone %+.1f)\n",
              GetParam(), cycles, handlesAtEnd - handles.total, handlesAtEnd, handles.text, bytesBefore, bytesAfter,
              static_cast<double>(bytesAfter - bytesBefore) / cycles, static_cast<double>(hostBytes) / cycles);
  EXPECT_EQ(handles.total - handles.wineLoaderKeys, 0) << handles.text;
  EXPECT_LE(handles.wineLoaderKeys, cycles) << "more than wine's own loader key per cycle";
  // One block a module left behind at every cycle would be eight bytes or
  // more a cycle.
  EXPECT_LT(moduleBytes, 2LL * cycles) << static_cast<double>(moduleBytes) / cycles << " bytes per cycle";
}

INSTANTIATE_TEST_SUITE_P(EachModule, UnloadCycles, ::testing::Values("zentasys", "navcomplex", "trafficscope"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
