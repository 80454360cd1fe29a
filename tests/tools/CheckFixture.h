// The broken aircraft folder of tests/fixtures/broken-aircraft, copied into a
// fresh folder with its waves written: four playable ones, one that is not a
// wave, one no section names.
#pragma once

#include <filesystem>
#include <string>

#include "support/TestLocations.h"
#include "tests/sound/RiffWave.h"
#include "tests/zentasys/TempFolder.h"

inline void MakeBrokenAircraft(const std::string& target) {
  namespace fs = std::filesystem;
  fs::create_directories(target);
  fs::copy(fs::path(test_locations::kFixturesDir) / "broken-aircraft", target, fs::copy_options::recursive);
  fs::create_directories(fs::path(target) / "Sound");
  const std::string wave = soundtest::RiffWave(soundtest::Saw(4410, 7));
  for (const char* name : {"engine.wav", "click.wav", "chime.wav", "horn.wav", "unused.wav"}) {
    std::ofstream(fs::path(target) / "Sound" / name, std::ios::binary) << wave;
  }
  std::ofstream(fs::path(target) / "Sound" / "bad.wav", std::ios::binary) << "ID3 this is no wave";
}
