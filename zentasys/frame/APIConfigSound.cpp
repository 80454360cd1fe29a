/*
 * Holds the sound settings and reads them from the profile file, with the present enable flag and
 * volume as fallbacks for their keys.
 */
#include "zentasys/frame/APIConfigSound.h"

#include <new>

#include "zentasys/frame/ProfileFile.h"

const char kSoundSection[] = "Sound";

APIConfigSound::APIConfigSound() : masterVolumeCb(0) {}

void APIConfigSound::SetDefaults() {
  soundConfigFile.clear();
  masterVolumeCb = 0;
}

void APIConfigSound::Read(CProfileFile* file) {
  if (file == nullptr) return;
  enabled = ReadProfileBool(file, kSoundSection, "Enable", enabled);
  const char* name = ReadProfileString(file, kSoundSection, "SoundConfig", "");
  // Running out of memory here costs only the file name; the volume below is still read.
  try {
    soundConfigFile = name != nullptr ? name : "";
  } catch (const std::bad_alloc&) {
    soundConfigFile.clear();
  }
  masterVolumeCb = ReadProfileInt(file, kSoundSection, "MasterVolume", masterVolumeCb);
}
