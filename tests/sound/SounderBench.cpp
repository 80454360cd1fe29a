// Benchmark of the sound engine (a program, not a test): prints
//  - instructions and heap allocations per sounder update with 500
//    definitions of 3 tokens each, over a device that does nothing (module
//    code alone: the definitions read the module's own token table, write no
//    named variables and check none, so the only host call is the view query);
//  - the time of module initialisation with 100 waves and 500 definitions,
//    over the build's audio device (OpenAL Soft, loopback into simhost's sink).
// Instructions are counted by the CPU (perf_event_open, user space only);
// where that is not allowed the line says so.
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tests/sound/RiffWave.h"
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

std::string WaveName(int i) { return "wave" + std::to_string(i) + ".wav"; }

std::string Definitions(int count, int waves) {
  const char* tokens[] = {"PANEL_LIGHTS", "STROBE_LIGHTS", "PITOT_HEAT", "LANDING_LIGHTS", "PLANE_BANK_DEGREES",
                          "PLANE_PITCH_DEGREES", "ELAPSED_SECONDS", "TICK18"};
  const char* ops[] = {"&gt -1", "&lt 5", "&eq 0"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "[sound " + std::to_string(i) + "]\nfile=" + WaveName(i % waves) + "\ntype=0\nnumoftokens=3\n";
    for (int n = 1; n <= 3; ++n) {
      text += "token" + std::to_string(n) + "=" + tokens[(i + n) % 8] + "\nexpr" + std::to_string(n) + "=" +
              ops[(i * n) % 3] + "\n";
    }
    text += "play=" + std::to_string(i % 4) + "\nvolume=-" + std::to_string(i % 10 * 100) + "\n";
    if (i % 5 == 0) text += "logic=true\n";
    if (i % 7 == 0) text += "stopfile=" + WaveName((i + 1) % waves) + "\n";
    if (i % 9 == 0) text += "loop=true\n";
  }
  return text;
}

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
    for (int i = 0; i < kWaves; ++i) SilentDevice::s_waves.push_back(WaveName(i));
    platform::SetSndDeviceFactory(MakeSilent);
    SoundRig rig(SoundRig::DeviceKind::kBuild);  // the factory above stands in for the build's device
    rig.Write(Definitions(kDefinitions, kWaves));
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
      sounder.Update();
      if (counter >= 0) {
        ioctl(counter, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        if (read(counter, &count, sizeof(count)) == sizeof(count)) instructions += count;
      }
      allocations += testalloc::StopCounting();
    }
    if (counter >= 0) {
      std::printf("update of %d definitions x 3 tokens: %lld instructions per update (mean of %d)\n", kDefinitions,
                  instructions / kFrames, kFrames);
    } else {
      std::printf("update: instructions not counted (perf_event_open refused)\n");
    }
    std::printf("update: %.2f heap allocations per update\n", static_cast<double>(allocations) / kFrames);
    platform::SetSndDeviceFactory(nullptr);
  }

  {
    SoundRig rig(SoundRig::DeviceKind::kBuild);
    for (int i = 0; i < kWaves; ++i) rig.WriteWave(WaveName(i), soundtest::RiffWave(soundtest::Saw(2205, 97), 22050));
    rig.Write(Definitions(kDefinitions, kWaves));
    const auto begin = std::chrono::steady_clock::now();
    rig.Start();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::printf("module init with %d waves (OpenAL Soft) and %d definitions: %.1f ms (%zu sounds loaded)\n", kWaves,
                kDefinitions, ms, rig.Sounder().entries.size());
  }
  {
    // The audio service's share of it: opening the loopback device, and the waves.
    SoundRig rig(SoundRig::DeviceKind::kBuild);
    for (int i = 0; i < kWaves; ++i) rig.WriteWave(WaveName(i), soundtest::RiffWave(soundtest::Saw(2205, 97), 22050));
    rig.Write("");
    rig.Start();  // binds the host's tables for the device below
    const std::string folder = rig.module.Local("sim/Ralvi/Zenta/Sound/");
    const auto begin = std::chrono::steady_clock::now();
    platform::SndDevice* device = platform::CreateSndDevice();
    device->Open(folder.c_str(), nullptr);
    const auto opened = std::chrono::steady_clock::now();
    std::vector<std::string> names;
    device->ScanWaves(&names);
    for (const std::string& name : names) device->LoadWave(name.c_str());
    const auto loaded = std::chrono::steady_clock::now();
    std::printf("of which OpenAL Soft opening its device: %.1f ms; scanning and loading %zu waves: %.1f ms\n",
                std::chrono::duration<double, std::milli>(opened - begin).count(), names.size(),
                std::chrono::duration<double, std::milli>(loaded - opened).count());
    delete device;
  }
  return 0;
}
