// Benchmark of the sound engine's update (a program, not a test): prints the
// instructions and heap allocations per sounder update with 500 definitions
// of 3 tokens each, over a device that does nothing (module code alone: the
// definitions read the module's own token table, write no named variables
// and check none, so the only host call is the view query).
//
// Instructions are counted by the CPU (perf_event_open, user space only);
// where that is not allowed the line says so. Under
//   valgrind --tool=callgrind --collect-atstart=no sounder_bench
// only the measured updates are collected: callgrind's "Collected" line
// divided by 300 x 500 is the update's cost per definition.
// sound_startup_bench measures the start-up with the build's audio device.
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tests/sound/BenchDefinitions.h"
#include "tests/sound/SoundRig.h"
#include "tests/support/CountingAllocator.h"
#include "zentasys/sound/CSystemSounder.h"


namespace {

class SilentDevice final : public platform::SndDevice {
 public:
  static std::vector<std::string> s_waves;
  bool Open(const char*, void*) override { return true; }
  bool Initialised() const override { return true; }
  void ScanWaves(std::vector<std::string>* names) override { *names = s_waves; }
  int32_t LoadWave(const char*) override { return m_loaded++; }
  bool IsPlaying(int32_t wave) override { return (wave & 1) != 0; }
  void Stop(int32_t) override {}
  int32_t Play(int32_t, bool, bool) override { return -1; }
  void SetLevel(int32_t, int32_t, uint32_t) override {}
  int32_t MasterVolume() override { return 0; }
  void SetMasterVolume(int32_t) override {}
  void Advance() override {}
  void Close() override {}

 private:
  int32_t m_loaded = 0;
};
std::vector<std::string> SilentDevice::s_waves;
platform::SndDevice* MakeSilent() { return new SilentDevice(); }

int OpenInstructionCounter() {
  perf_event_attr attr;
  std::memset(&attr, 0, sizeof(attr));
  attr.type = PERF_TYPE_HARDWARE;
  attr.size = sizeof(attr);
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.disabled = 1;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  return static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

}  // namespace

int main() {
  constexpr int kDefinitions = 500;
  constexpr int kWaves = 100;
  constexpr int kFrames = 300;

  {
    SilentDevice::s_waves.clear();
    for (int i = 0; i < kWaves; ++i) SilentDevice::s_waves.push_back(soundtest::BenchWaveName(i));
    platform::SetSndDeviceFactory(MakeSilent);
    SoundRig rig(SoundRig::DeviceKind::kBuild);  // the factory above stands in for the build's device
    rig.Write(soundtest::BenchDefinitions(kDefinitions, kWaves));
    rig.module.host.SetRecording(false);
    const auto begin = std::chrono::steady_clock::now();
    rig.Start();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::printf("module init with %d definitions over a silent device: %.1f ms\n", kDefinitions, ms);
    CSystemSounder& sounder = rig.Sounder();
    std::printf("sounder: %zu definitions, %zu waves\n", sounder.entries.size(), sounder.player->WaveCount());
    const int counter = OpenInstructionCounter();
    long long instructions = 0;
    long allocations = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      rig.module.host.SetToken(TokenId("PANEL_LIGHTS"), frame % 3);
      rig.module.Frame();  // the host's frame; the sounder's own update is measured below
      testalloc::StartCounting();
      if (counter >= 0) {
        ioctl(counter, PERF_EVENT_IOC_RESET, 0);
        ioctl(counter, PERF_EVENT_IOC_ENABLE, 0);
      }
      CALLGRIND_TOGGLE_COLLECT;
      sounder.Update();
      CALLGRIND_TOGGLE_COLLECT;
      if (counter >= 0) {
        ioctl(counter, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        if (read(counter, &count, sizeof(count)) == sizeof(count)) instructions += count;
      }
      allocations += testalloc::StopCounting();
    }
    if (counter >= 0) {
      std::printf("update of %d definitions x 3 tokens: %lld instructions per update, %lld per definition (mean of %d)\n",
                  kDefinitions, instructions / kFrames, instructions / kFrames / kDefinitions, kFrames);
    } else {
      std::printf("update: instructions not counted (perf_event_open refused)\n");
    }
    std::printf("update: %.2f heap allocations per update\n", static_cast<double>(allocations) / kFrames);
    platform::SetSndDeviceFactory(nullptr);
  }

  return 0;
}
