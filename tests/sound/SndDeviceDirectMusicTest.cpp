// The DirectMusic audio device under wine: its COM objects are created, the
// loader scans a folder of waves (extension in any letter case), and without
// a sound card the device stays silent: every operation does nothing, and it
// holds no DirectMusic object (its loader no longer lists the folder).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/SndDevice.h"
#include "tests/sound/RiffWave.h"
#include "tests/windows/WinTestSupport.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(SndDeviceDirectMusicTest, CreatesItsObjectsScansTheWavesAndStaysSilentWithoutOutput) {
  wintest::TempFolder folder;
  Write(folder.path() + "\\one.wav", soundtest::RiffWave(soundtest::Saw(2205, 300), 22050));
  Write(folder.path() + "\\TWO.WAV", soundtest::RiffWave(soundtest::Saw(2205, 300), 22050));
  Write(folder.path() + "\\three.Wav", soundtest::RiffWave(soundtest::Saw(2205, 300), 22050));
  Write(folder.path() + "\\notes.txt", "no wave");

  std::unique_ptr<platform::SndDevice> device(platform::CreateSndDevice());
  ASSERT_NE(device, nullptr);
  const bool opened = device->Open((folder.path() + "\\").c_str(), nullptr);
  EXPECT_EQ(opened, device->Initialised());

  std::vector<std::string> names;
  device->ScanWaves(&names);
  std::sort(names.begin(), names.end());
  if (opened) {
    EXPECT_EQ(names, (std::vector<std::string>{"TWO.WAV", "one.wav", "three.Wav"}));
  } else {
    EXPECT_TRUE(names.empty()) << "the device kept its loader after output failed to open";
  }

  if (!opened) {
    // No sound card: nothing loads, plays or reports playing, and nothing fails.
    EXPECT_EQ(device->LoadWave("one.wav"), -1);
    device->Play(0, true, true);
    device->SetLevel(0, -600, 200);
    device->SetMasterVolume(-1000);
    EXPECT_FALSE(device->IsPlaying(0));
    EXPECT_EQ(device->MasterVolume(), 0);
  } else {
    const int32_t wave = device->LoadWave("one.wav");
    EXPECT_GE(wave, 0);
    device->Play(wave, true, false);
    device->Stop(wave);
    EXPECT_FALSE(device->IsPlaying(wave));
  }
  device->Close();
  EXPECT_FALSE(device->Initialised());
}

TEST(SndDeviceDirectMusicTest, AMissingFolderLeavesTheDeviceUninitialised) {
  std::unique_ptr<platform::SndDevice> device(platform::CreateSndDevice());
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->Open("C:\\no\\such\\folder\\", nullptr));
  std::vector<std::string> names;
  device->ScanWaves(&names);
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(device->IsPlaying(0));
}

}  // namespace
