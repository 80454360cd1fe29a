// Benchmark of zentasys's start-up with a full sound folder (a program, not a
// test): a temporary aircraft folder with 100 waves and 500 sound definitions
// (three token pairs each), then module init over the build's audio device
// (OpenAL Soft, loopback into simhost's sink).
//
// The device is measured apart from the module: its open, its wave loads and
// its other calls (levels, plays, the first frame's mixing) are each timed,
// and the rest of module init is the module's own share (configuration, the
// definition reader, name and wave resolution, the folder scan).
//
//   sound_startup_bench [module|open|waves|other]
//
// prints the milliseconds of each part. Under
//   valgrind --tool=callgrind --collect-atstart=no sound_startup_bench PART
// callgrind's "Collected" line counts the instructions of that part alone:
// the module's share (default), the device's open, its wave loads or its
// other calls.
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/SndDevice.h"
#include "tests/sound/BenchDefinitions.h"
#include "tests/sound/RiffWave.h"
#include "tests/sound/SoundRig.h"
#include "zentasys/sound/CSystemSounder.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Part { kModuleShare, kDeviceOpen, kWaveLoads, kDeviceOther, kPartCount };
const char* const kPartNames[kPartCount] = {"module", "open", "waves", "other"};

Part g_collected = kModuleShare;  // the part callgrind counts
Part g_running = kModuleShare;    // the part running now
bool g_measuring = false;    // inside module init
bool g_collecting = false;   // callgrind's collection state
double g_ms[kPartCount] = {};

// Callgrind collects exactly while the part asked for runs inside module
// init. A switch between parts first stops collecting, then does its
// bookkeeping, then starts again if the part entered is the one counted:
// what the bench itself does counts to no part.
void Pause() {
  if (!g_collecting) return;
  CALLGRIND_TOGGLE_COLLECT;
  g_collecting = false;
}

void Resume() {
  if (g_collecting || !g_measuring || g_running != g_collected) return;
  CALLGRIND_TOGGLE_COLLECT;
  g_collecting = true;
}

// Runs `call` as `part`, timed, and goes back to the part that was running.
template <typename Call>
auto As(Part part, Call call) {
  Pause();
  const Part outer = g_running;
  g_running = part;
  struct Back {
    Part outer;
    Part part;
    Clock::time_point begin;
    ~Back() {
      Pause();
      g_ms[part] += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
      g_running = outer;
      Resume();
    }
  } back{outer, part, Clock::now()};
  Resume();
  return call();
}

// The build's device, each call counted to its part. Scanning the folder is
// the module's: it is how the module learns its waves.
class MeasuredDevice final : public platform::SndDevice {
 public:
  explicit MeasuredDevice(platform::SndDevice* device) : m_device(device) {}
  ~MeasuredDevice() override { delete m_device; }
  bool Open(const char* folder, void* window) override {
    return As(kDeviceOpen, [&] { return m_device->Open(folder, window); });
  }
  bool Initialised() const override { return m_device->Initialised(); }
  void ScanWaves(std::vector<std::string>* names) override { m_device->ScanWaves(names); }
  int32_t LoadWave(const char* name) override {
    return As(kWaveLoads, [&] { return m_device->LoadWave(name); });
  }
  bool IsPlaying(int32_t wave) override {
    return As(kDeviceOther, [&] { return m_device->IsPlaying(wave); });
  }
  void Stop(int32_t wave) override {
    As(kDeviceOther, [&] { m_device->Stop(wave); });
  }
  int32_t Play(int32_t wave, bool primary, bool loop) override {
    return As(kDeviceOther, [&] { return m_device->Play(wave, primary, loop); });
  }
  void SetLevel(int32_t wave, int32_t levelCb, uint32_t fadeMs) override {
    As(kDeviceOther, [&] { m_device->SetLevel(wave, levelCb, fadeMs); });
  }
  int32_t MasterVolume() override {
    return As(kDeviceOther, [&] { return m_device->MasterVolume(); });
  }
  void SetMasterVolume(int32_t volumeCb) override {
    As(kDeviceOther, [&] { m_device->SetMasterVolume(volumeCb); });
  }
  void Advance() override {
    As(kDeviceOther, [&] { m_device->Advance(); });
  }
  void Close() override {
    As(kDeviceOther, [&] { m_device->Close(); });
  }

 private:
  platform::SndDevice* m_device;
};

platform::SndDevice* MakeMeasured() {
  platform::SetSndDeviceFactory(nullptr);
  platform::SndDevice* device = platform::CreateSndDevice();
  platform::SetSndDeviceFactory(MakeMeasured);
  return device != nullptr ? new MeasuredDevice(device) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kDefinitions = 500;
  constexpr int kWaves = 100;
  if (argc > 1) {
    bool known = false;
    for (int p = 0; p < kPartCount; ++p) {
      if (std::strcmp(argv[1], kPartNames[p]) == 0) {
        g_collected = static_cast<Part>(p);
        known = true;
      }
    }
    if (!known) {
      std::fprintf(stderr, "usage: sound_startup_bench [module|open|waves|other]\n");
      return 2;
    }
  }

  SoundRig rig(SoundRig::DeviceKind::kBuild);
  for (int i = 0; i < kWaves; ++i) rig.WriteWave(soundtest::BenchWaveName(i), soundtest::RiffWave(soundtest::Saw(2205, 97), 22050));
  rig.Write(soundtest::BenchDefinitions(kDefinitions, kWaves));
  rig.module.host.SetRecording(false);
  platform::SetSndDeviceFactory(MakeMeasured);

  g_measuring = true;
  const auto begin = Clock::now();
  Resume();
  rig.Start();
  Pause();
  const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  g_measuring = false;

  const CSystemSounder& sounder = rig.Sounder();
  const size_t waves = sounder.player ? sounder.player->WaveCount() : 0;
  std::printf("module init with %zu waves and %zu sound definitions: %.1f ms\n", waves, sounder.entries.size(),
              totalMs);
  std::printf("  the device (OpenAL Soft): open %.1f ms, %d wave loads %.1f ms, other calls %.1f ms\n", g_ms[kDeviceOpen],
              kWaves, g_ms[kWaveLoads], g_ms[kDeviceOther]);
  std::printf("  the module's own share: %.1f ms\n",
              totalMs - g_ms[kDeviceOpen] - g_ms[kWaveLoads] - g_ms[kDeviceOther]);
  std::printf("callgrind (--collect-atstart=no) counts: %s\n", kPartNames[g_collected]);
  platform::SetSndDeviceFactory(nullptr);
  const bool ok = sounder.entries.size() == static_cast<size_t>(kDefinitions) && waves == static_cast<size_t>(kWaves);
  if (!ok) std::fprintf(stderr, "sound_startup_bench: the module did not load every wave and definition\n");
  return ok ? 0 : 1;
}
