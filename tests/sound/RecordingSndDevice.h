// An audio device for logic tests: it opens whenever asked, "finds" the
// waves a test names, and records every request as one line of text
// ("play a.wav primary loop", "level b.wav -600 0", ...). A wave plays from
// its play until a stop, or until the test says it ended.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/SndDevice.h"

class RecordingSndDevice final : public platform::SndDevice {
 public:
  // What the next device made by the factory finds, and whether it opens.
  static std::vector<std::string> s_waves;
  // Waves LoadWave refuses (-1), as a back-end refuses what it cannot play.
  static std::vector<std::string> s_refused;
  static bool s_opens;
  // Opens asked of the devices made since the last Install.
  static int s_openCalls;
  // The device the player made last (null once it is destroyed).
  static RecordingSndDevice* s_last;
  // Puts the factory in place (and clears the settings above) while alive.
  struct Install {
    Install();
    ~Install();
  };

  RecordingSndDevice();
  ~RecordingSndDevice() override;

  bool Open(const char* folder, void* window) override;
  bool Initialised() const override { return m_open; }
  void ScanWaves(std::vector<std::string>* names) override;
  int32_t LoadWave(const char* name) override;
  bool IsPlaying(int32_t wave) override;
  void Stop(int32_t wave) override;
  int32_t Play(int32_t wave, bool primary, bool loop) override;
  void SetLevel(int32_t wave, int32_t levelCb, uint32_t fadeMs) override;
  int32_t MasterVolume() override { return m_masterCb; }
  void SetMasterVolume(int32_t volumeCb) override;
  void Advance() override {}
  void Close() override { m_open = false; }

  // Recorded lines since the last Take, oldest first; clears them.
  std::vector<std::string> Take();
  // Recorded lines since the last Take that start with `prefix`.
  size_t Count(const std::string& prefix) const;
  void Ended(const std::string& wave) { m_playing.erase(wave); }
  int32_t MasterCb() const { return m_masterCb; }

 private:
  std::string NameOf(int32_t wave) const;

  std::vector<std::string> m_names;
  std::set<std::string> m_playing;
  std::vector<std::string> m_lines;
  int32_t m_masterCb = -300;  // what a performance might start at
  bool m_open = false;
};
