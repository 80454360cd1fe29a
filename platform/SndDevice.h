// The audio service behind zentasys's sound player: wave files of one folder,
// each loaded once, played as instances, each wave at its own level, under
// one master volume.
//
// Volumes are in hundredths of a decibel: 0 is full level, -10000 silence.
// Each back-end clamps them to what its service takes (DirectMusic audio
// paths -9600..0, OpenAL gains at most 1).
//
// A primary play replaces the wave's running instance; a secondary play adds
// an overlapping one. Whether an instance repeats without end is fixed when it
// starts. Instances of all waves together are capped at kSndVoiceLimit: a play
// beyond it stops the oldest instance first and names its wave (the player
// logs which sounds lost their waves).
//
// A device that cannot open (no sound folder, no output) stays uninitialised:
// every operation then does nothing, IsPlaying answers false, and the reason
// is one line in the module's log. Nothing here throws. All calls come from
// the host's frame thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t kSndVoiceLimit = 64;
constexpr int32_t kSndSilenceCb = -10000;

class SndDevice {
 public:
  virtual ~SndDevice() = default;

  // Opens audio output and binds the wave folder (host form, ending in a
  // backslash). `window` is the host's window for output, or null. False, the
  // device uninitialised, when the folder is missing or output cannot open.
  virtual bool Open(const char* folder, void* window) = 0;
  virtual bool Initialised() const = 0;

  // File names (without folder) of the folder's "*.wav" files, the extension
  // in any letter case, in the order the file system lists them.
  virtual void ScanWaves(std::vector<std::string>* names) = 0;
  // Loads one wave of the folder by file name: its handle (0 or more), or -1
  // when it cannot be read as an uncompressed PCM RIFF WAVE file (logged).
  virtual int32_t LoadWave(const char* name) = 0;

  virtual bool IsPlaying(int32_t wave) = 0;
  virtual void Stop(int32_t wave) = 0;
  // The wave whose oldest instance was stopped to make room, or -1 when
  // there was room (or nothing played).
  virtual int32_t Play(int32_t wave, bool primary, bool loop) = 0;
  // The wave's level, reached linearly in decibels over `fadeMs` (0: now).
  virtual void SetLevel(int32_t wave, int32_t levelCb, uint32_t fadeMs) = 0;

  virtual int32_t MasterVolume() = 0;
  virtual void SetMasterVolume(int32_t volumeCb) = 0;

  // Once per frame: brings the output up to the host's clock (an offline
  // sink receives exactly the time since the previous call).
  virtual void Advance() = 0;
  // Stops every instance and closes the output; the device is then
  // uninitialised.
  virtual void Close() = 0;
};

using SndDeviceFactory = SndDevice* (*)();

// The build's back-end (DirectMusic on Windows, OpenAL Soft elsewhere), or the
// one a test put in place; null only when memory runs out.
SndDevice* CreateSndDevice() noexcept;
// Makes CreateSndDevice use `factory`; null restores the build's back-end.
void SetSndDeviceFactory(SndDeviceFactory factory) noexcept;

// Level in hundredths of a decibel to a linear gain in 0..1 (0 at -10000 or
// below).
float GainOfCb(int32_t levelCb) noexcept;

}  // namespace platform
