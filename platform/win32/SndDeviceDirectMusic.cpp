// SndDevice for Windows builds: not yet on DirectMusic; a device that never
// opens, so the engine runs silently and says so in the log.
#include <new>

#include "platform/Log.h"
#include "platform/SndDevice.h"

namespace platform {
namespace {

class SilentSndDevice final : public SndDevice {
 public:
  bool Open(const char*, void*) override {
    LogLine("sound: no audio back-end in this build; no sound");
    return false;
  }
  bool Initialised() const override { return false; }
  void ScanWaves(std::vector<std::string>*) override {}
  int32_t LoadWave(const char*) override { return -1; }
  bool IsPlaying(int32_t) override { return false; }
  void Stop(int32_t) override {}
  void Play(int32_t, bool, bool) override {}
  void SetLevel(int32_t, int32_t, uint32_t) override {}
  int32_t MasterVolume() override { return 0; }
  void SetMasterVolume(int32_t) override {}
  void Advance() override {}
  void Close() override {}
};

}  // namespace

SndDevice* NewBuildSndDevice() noexcept { return new (std::nothrow) SilentSndDevice(); }

}  // namespace platform
