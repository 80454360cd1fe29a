// Section "Sound" of config.ini.
//
//   [Sound]
//   Enable=True                 ; "true"/"false" in any case; anything else keeps the current value;
//                               ; false: no audio device is opened and no wave loaded
//   SoundConfig=sounds.ini      ; sound definition file below the configuration folder; empty: none
//   MasterVolume=-1000          ; hundredths of a decibel, 0 full, -10000 silence; leading integer
#pragma once

#include <cstdint>
#include <string>

#include "zentasys/frame/APIConfigBase.h"

class APIConfigSound final : public APIConfigBase {
 public:
  APIConfigSound();

  // Empty file name and full volume; `enabled` keeps its value.
  void SetDefaults() override;
  void Read(CProfileFile* file) override;

  std::string soundConfigFile;
  int32_t masterVolumeCb;
  // Where "Enable" turned the sound off, for the module's log: the file, its
  // section and the key as written; empty while the sound is enabled.
  std::string disabledBy;
};

extern const char kSoundSection[];  // "Sound"
