// The sound player: the waves of the sound folder, played by name through one
// audio device, and the host's sound switch and view applied on every update.
//
// Waves are found once, by the first Setup, and named by their file names
// (extension included, letter case exact). Lookups hand out SndWave pointers
// that stay valid for the player's life, so per-update work does not look
// names up; a null wave makes every operation do nothing. While the device
// is not initialised (no sound folder, no output) every operation does
// nothing and IsWavePlaying answers false.
//
// Levels are per wave: SetWaveVolume changes only the named wave, and the
// per-update pass gives each wave its own level, or silence for an external
// wave when the view is neither 1 nor 2 (also before the first pass). Master volume and the sound switch
// act on everything: with the switch on the master volume is config.ini's
// "MasterVolume" (silence when "Enable" is false), with it off -10000.
//
// The play, stop and level operations answer whether they changed anything
// (an instance started, a level moved), for the sounder's trace. They run for
// every trigger of every update, so they are defined here, inline; the
// device's state is taken once, after its open (only Open and Close change
// it, and the player closes it only when it is destroyed).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/SndDevice.h"
#include "zentasys/sound/SndWave.h"

class APIConfigSound;

class SndPlayer {
 public:
  static constexpr uint32_t kHostFadeMs = 200;

  // Takes ownership of `device` (null: a player that is never initialised)
  // and opens it on `soundFolder` (host form, ends in a backslash).
  SndPlayer(platform::SndDevice* device, const char* soundFolder, void* window);
  ~SndPlayer();
  SndPlayer(const SndPlayer&) = delete;
  SndPlayer& operator=(const SndPlayer&) = delete;

  // Applies "Enable" and "MasterVolume"; the first call with sound enabled
  // scans the folder. Null `config` reads as enabled at full volume.
  void Setup(const APIConfigSound* config);

  bool Initialised() const { return m_open; }
  // The wave of file name `name`, or null.
  SndWave* Find(std::string_view name);
  size_t WaveCount() const { return m_waves.size(); }
  // The waves found with their file names, in byte order of the names.
  const std::vector<std::pair<std::string, SndWave>>& Waves() const { return m_waves; }

  void SetExternal(SndWave* wave, bool external);
  // The wave's own level := `volumeCb`, reached over `fadeMs`; true when
  // that is another level than the wave had.
  bool SetWaveVolume(SndWave* wave, int32_t volumeCb, uint32_t fadeMs) {
    if (wave == nullptr || !m_open) return false;
    const bool changed = wave->levelCb != volumeCb;
    wave->levelCb = volumeCb;
    // An external wave stays silent while the view keeps it so.
    m_device->SetLevel(wave->handle, HeardLevel(*wave), fadeMs);
    return changed;
  }
  bool IsWavePlaying(SndWave* wave) { return wave != nullptr && m_open && m_device->IsPlaying(wave->handle); }
  void StopWave(SndWave* wave) {
    if (wave != nullptr && m_open) m_device->Stop(wave->handle);
  }
  // True when an instance started.
  bool PlayWave(SndWave* wave, bool loop) {
    // A wave the device could not load (handle -1) never starts.
    if (wave == nullptr || wave->handle < 0 || !m_open) return false;
    const int32_t stopped = m_device->Play(wave->handle, wave->primary, loop);
    if (stopped >= 0 && !m_voiceLimitReported) NoteStoppedForRoom(stopped);
    return true;
  }
  bool PlayWaveIfIdle(SndWave* wave, bool loop) { return !IsWavePlaying(wave) && PlayWave(wave, loop); }
  bool RestartWave(SndWave* wave, bool loop) {
    if (IsWavePlaying(wave)) StopWave(wave);
    return PlayWave(wave, loop);
  }

  // The waves whose oldest instances were stopped because kSndVoiceLimit
  // instances played, gathered from the first time that happens until
  // ReportedVoiceLimit (which ends the gathering for the player's life), so
  // that the sounder can name their sounds once.
  size_t StoppedForRoomCount() const { return m_stoppedForRoomCount; }
  const SndWave* StoppedForRoom(size_t index) const { return m_stoppedForRoom[index]; }
  void ReportedVoiceLimit() {
    m_voiceLimitReported = true;
    m_stoppedForRoomCount = 0;
  }

  // Once per update, before the definitions run. `soundSwitch` is the host's
  // (0: all sound off), `view` the answer of its view query.
  void ApplyHostVolume(int32_t soundSwitch, double view);

  int32_t MasterVolume() const { return m_masterVolumeCb; }

 private:
  // Notes the wave of `handle` as stopped for room (-1: none was).
  void NoteStoppedForRoom(int32_t handle);
  void ScanWaves();
  void SetMaster(int32_t volumeCb);
  // The wave's own level, or silence for an external wave out of view.
  int32_t HeardLevel(const SndWave& wave) const {
    return wave.external && !m_outsideView ? platform::kSndSilenceCb : wave.levelCb;
  }

  platform::SndDevice* m_device;
  bool m_open = false;  // the device opened
  // Sized once, by the scan: the other lists point into it.
  std::vector<std::pair<std::string, SndWave>> m_waves;
  std::vector<SndWave*> m_waveList;  // m_waves in name order, for the per-update pass
  // m_waves by device handle (the refused may be left out), for the voice-limit note.
  std::vector<SndWave*> m_waveByHandle;
  // m_waves' names in their order (views of its keys) and a hash table of
  // them (NameSlots), for Find.
  std::vector<std::string_view> m_waveNames;
  std::vector<uint32_t> m_waveSlots;
  int32_t m_masterVolumeCb = 0;
  int32_t m_configuredVolumeCb = 0;  // the master volume while the sound switch is on
  std::array<const SndWave*, platform::kSndVoiceLimit> m_stoppedForRoom{};
  size_t m_stoppedForRoomCount = 0;
  bool m_voiceLimitReported = false;
  bool m_scanned = false;
  bool m_outsideView = false;  // the view query's last answer was 1 or 2
};
