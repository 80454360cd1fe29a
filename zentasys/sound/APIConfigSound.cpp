/*
 * Reads the [Sound] section into the settings CSystemSounder starts from. Enable and MasterVolume
 * are also judged by file->value, the text of the latest read, so each check must come before the
 * next key is read.
 */
#include "zentasys/sound/APIConfigSound.h"

#include <new>
#include <string>

#include "zentasys/frame/IniText.h"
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
  try {
    if (enabled) {
      disabledBy.clear();
    } else if (ini::EqualsIgnoringAsciiCase(file->value, "false")) {
      // The key said so now (a value kept from before keeps its place).
      disabledBy = std::string("[") + kSoundSection + "] Enable=" + file->value + " of " + file->path;
    }
  } catch (const std::bad_alloc&) {
    // Costs only the log's detail: CSystemSounder::Start prints a general text when this is empty.
    disabledBy.clear();
  }
  const char* name = ReadProfileString(file, kSoundSection, "SoundConfig", "");
  // A missing key also reads as "", so ProfileHasKey limits the finding to a key written empty.
  if (name != nullptr && name[0] == '\0' && ProfileHasKey(file, kSoundSection, "SoundConfig")) {
    ReportProfileFinding(file, FindingKind::kEmptyValue, kSoundSection, "SoundConfig",
                         "SoundConfig is empty: no sound definitions are read, no sound plays");
  }
  try {
    soundConfigFile = name != nullptr ? name : "";
  } catch (const std::bad_alloc&) {
    soundConfigFile.clear();
  }
  masterVolumeCb = ReadProfileInt(file, kSoundSection, "MasterVolume", masterVolumeCb);
  // Text without a leading number is not reported here. The level is reported but not clamped:
  // -10000 and 0 pass, 1 gives a finding and stays 1.
  if (ini::StartsWithNumber(file->value) && (masterVolumeCb < -10000 || masterVolumeCb > 0)) {
    ReportProfileFinding(file, FindingKind::kOutOfRange, kSoundSection, "MasterVolume",
                         "MasterVolume=" + std::to_string(masterVolumeCb) +
                             " is outside -10000 (silence) to 0 (full level)");
  }
}
