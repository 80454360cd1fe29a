// zentasys hosted frame by frame with an aircraft folder holding config.ini
// and a sound definition file, its audio device chosen by the test: the
// recording device (logic tests) or the build's own (audio tests, rendered
// through simhost's offline sink).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "tests/sound/RecordingSndDevice.h"
#include "tests/zentasys/HostedZentasys.h"

class CSystemSounder;
struct SndEntry;

// Ends the running test with `why` as its failure, from a helper that cannot
// hand back what it was asked for (GoogleTest reports the exception as the
// test's failure and goes on with the next test).
[[noreturn]] void StopTest(const std::string& why);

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

  // The running sounder, its entry `index` and the recording device; each
  // stops the test when there is none.
  CSystemSounder& Sounder();
  const SndEntry& Entry(size_t index);
  RecordingSndDevice& Device();

  HostedZentasys module;

 private:
  std::unique_ptr<RecordingSndDevice::Install> m_recording;
};

// The host's key-event id of a key event name, as the sounder's dictionary has it.
uint32_t KeyEventId(const char* name);
// The token id of a token name.
int32_t TokenId(const char* name);
