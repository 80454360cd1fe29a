/*
 * Lays out the configuration, sound definitions and waves in the hosted module's folder, loads the
 * module and gives tests access to its running sounder. A test writes its files first and then
 * calls Start, so that the load finds them. Sounder and Entry work only after that, since they go
 * through the module's global state. Accessors that find nothing throw through StopTest instead of
 * returning null.
 */
#include "tests/sound/SoundRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/sound/CSystemSounder.h"

SoundRig::SoundRig(DeviceKind device) {
  // Installed before Start can load the module and held as long as the rig; Device also tells from
  // it which kind of rig this is.
  if (device == DeviceKind::kRecording) m_recording = std::make_unique<RecordingSndDevice::Install>();
  std::filesystem::create_directories(module.Local("sim/Ralvi/Zenta/Config"));
  std::filesystem::create_directories(SoundFolder());
}

std::string SoundRig::SoundFolder() const { return module.Local("sim/Ralvi/Zenta/Sound"); }

void SoundRig::Write(const std::string& definitions, const std::string& soundSection) {
  // Both files are truncated, so a later Write replaces the earlier one whole. Binary mode keeps
  // the \r\n as written.
  std::ofstream config(module.Local("sim/Ralvi/Zenta/Config/config.ini"), std::ios::binary | std::ios::trunc);
  config << "[Sound]\r\nSoundConfig=sounds.ini\r\n" << soundSection << "\r\n";
  std::ofstream sounds(module.Local("sim/Ralvi/Zenta/Config/sounds.ini"), std::ios::binary | std::ios::trunc);
  sounds << definitions;
}

void SoundRig::WriteWave(const std::string& name, const std::string& bytes) {
  std::ofstream wave(SoundFolder() + "/" + name, std::ios::binary | std::ios::trunc);
  wave << bytes;
}

void SoundRig::Start() {
  module.Load("start");
}

void StopTest(const std::string& why) { throw std::runtime_error(why); }

CSystemSounder& SoundRig::Sounder() {
  CGlobal* global = Global();
  if (global == nullptr || global->systems == nullptr) StopTest("zentasys is not running: no systems to ask");
  if (global->systems->sounder == nullptr) StopTest("zentasys runs without a sounder");
  return *static_cast<CSystemSounder*>(global->systems->sounder);
}

const SndEntry& SoundRig::Entry(size_t index) {
  const CSystemSounder& sounder = Sounder();
  // With 3 entries, index 2 is the last one accepted; 3 stops the test.
  if (index >= sounder.entries.size()) {
    StopTest("no sound entry " + std::to_string(index) + ": " + std::to_string(sounder.entries.size()) +
             " loaded from the definitions");
  }
  return *sounder.entries[index];
}

RecordingSndDevice& SoundRig::Device() {
  if (m_recording == nullptr) StopTest("this rig plays through the build's device, not the recording one");
  if (RecordingSndDevice::s_last == nullptr) StopTest("the sounder made no audio device");
  return *RecordingSndDevice::s_last;
}

uint32_t KeyEventId(const char* name) {
  APIConfigCommon common;
  common.BuildKeyEventIds();
  int32_t id = -1;
  EXPECT_TRUE(APIConfigCommon::Find(common.keyEventIds, name, &id)) << name;
  return static_cast<uint32_t>(id);
}

// Builds its own dictionary, so it can be called before Start. An unknown name fails the test
// without ending it, and the caller still gets a value.
int32_t TokenId(const char* name) {
  APIConfigCommon common;
  common.BuildTokenIds();
  int32_t id = -1;
  EXPECT_TRUE(APIConfigCommon::Find(common.tokenIds, name, &id)) << name;
  return id;
}
