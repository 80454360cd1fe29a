// zentasys hosted frame by frame with an aircraft folder holding config.ini
// and a sound definition file, its audio device chosen by the test: the
// recording device (logic tests) or the build's own (audio tests, rendered
// through simhost's offline sink).
#pragma once

#include <memory>
#include <string>

#include "tests/sound/RecordingSndDevice.h"
#include "tests/zentasys/HostedZentasys.h"

class CSystemSounder;

class SoundRig {
 public:
  enum class DeviceKind { kRecording, kBuild };
  explicit SoundRig(DeviceKind device = DeviceKind::kRecording);

  // config.ini's [Sound] lines besides SoundConfig=sounds.ini ("" for none).
  void Write(const std::string& definitions, const std::string& soundSection = "");
  // A file in the sound folder.
  void WriteWave(const std::string& name, const std::string& bytes);
  std::string SoundFolder() const;
  // Module init: the systems start and take their first update.
  void Start();

  CSystemSounder& Sounder();
  RecordingSndDevice& Device() { return *RecordingSndDevice::s_last; }

  HostedZentasys module;

 private:
  std::unique_ptr<RecordingSndDevice::Install> m_recording;
};

// The host's key-event id of a key event name, as the sounder's dictionary has it.
uint32_t KeyEventId(const char* name);
// The token id of a token name.
int32_t TokenId(const char* name);
