// The aircraft folders of tests/fixtures that zenta-check is tried on, each
// copied into a fresh folder with its waves written. The broken one has four
// playable waves, one that is not a wave, one no section names.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/TestLocations.h"
#include "tests/sound/RiffWave.h"
#include "tests/zentasys/TempFolder.h"

// The folder `fixture` of tests/fixtures copied to `target`.
inline void CopyFixtureFolder(const std::filesystem::path& fixture, const std::filesystem::path& target) {
  std::filesystem::create_directories(target);
  std::filesystem::copy(std::filesystem::path(test_locations::kFixturesDir) / fixture, target,
                        std::filesystem::copy_options::recursive);
}

// The same short playable wave as each of `names` in the aircraft's Sound folder.
inline void WriteWaves(const std::string& aircraft, std::initializer_list<const char*> names) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(aircraft) / "Sound");
  const std::string wave = soundtest::RiffWave(soundtest::Saw(4410, 7));
  for (const char* name : names) std::ofstream(fs::path(aircraft) / "Sound" / name, std::ios::binary) << wave;
}

inline void MakeBrokenAircraft(const std::string& target) {
  CopyFixtureFolder("broken-aircraft", target);
  WriteWaves(target, {"engine.wav", "click.wav", "chime.wav", "horn.wav", "unused.wav"});
  std::ofstream(std::filesystem::path(target) / "Sound" / "bad.wav", std::ios::binary) << "ID3 this is no wave";
}

// The aircraft of tests/fixtures/misread-aircraft (config.ini and the sound
// definitions saved as UTF-16 LE), copied into a fresh folder with its waves.
inline void MakeMisreadAircraft(const std::string& target) {
  CopyFixtureFolder("misread-aircraft/Config", std::filesystem::path(target) / "Config");
  WriteWaves(target, {"engine.wav", "chime.wav", "click.wav", "horn.wav"});
}

// What zenta-check prints of that folder, and the module's log says: every
// misread text once, with its line (the 300-character file name shortened
// to its first letters here).
inline const char* const kMisreadFindings[] = {
    "warning: Config/config.ini:1: 1 character of this line has no byte in the ANSI code page (Windows-1252) and is "
    "read as '?'",
    "error: Config/config.ini:2: key Stray stands above every section header: it belongs to no section and is never "
    "read",
    "warning: Config/config.ini:6: [Sound] MasterVolume=-6dB is read as -6: \"dB\" is not part of the number",
    "warning: Config/config.ini:10: [Autopilot] BankLimit=22,5 is read as 22: \",5\" is not part of the number; the "
    "decimal separator is a point (did you mean \"BankLimit=22.5\"?)",
    "warning: Config/config.ini:11: [Autopilot] BankCoeffP=1e400 is beyond the range of a number; 1.79769e+308 is used",
    "error: Config/config.ini:13: [Autopilot] key AileronLimitPCT is written a second time in this section (first on "
    "line 12): this one is never read",
    "error: Config/sounds.ini:8: [Engine hum] \"play 1\" has no '=': it is no key line and is never read (did you "
    "mean \"play=1\"?)",
    "error: Config/sounds.ini:11: [Engine hum] key volume is written a second time in this section (first on line "
    "10): this one is never read",
    "warning: Config/sounds.ini:18: [Chime] expr1=&eq one has no number after its operator (\"one\"): it compares "
    "with 0",
    "error: Config/sounds.ini:21: [Chime] \"[Gear click\" has no closing ']': it is no section header, so the keys "
    "below it stay in [Chime] (did you mean \"[Gear click]\"?)",
    "error: Config/sounds.ini:22: [Chime] key file is written a second time in this section (first on line 14): this "
    "one is never read",
    "error: Config/sounds.ini:24: an empty section header: the keys below it belong to no section and are never read",
    "warning: Config/sounds.ini:28: [Horn] file is 300 characters long: the module reads only its first 263 (up to "
    "\"hhhhhhhhhhhh\")",
    "error: Config/sounds.ini:28: [Horn] file names hhhhhhhhhh",
    "warning: Config/sounds.ini:32: [Horn] expr1=&gt has no number after its operator: it compares with 0",
    "warning: Config/sounds.ini:33: [Horn] the value of nameofflag holds a NUL byte after \"Horn\": the module reads "
    "it only up to there",
    "warning: Sound/click.wav: wave click.wav is named by no section",
    "warning: Sound/horn.wav: wave horn.wav is named by no section",
};
