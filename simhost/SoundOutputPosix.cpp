/*
 * Looks for a playback device first, then for a sound server named by the environment, then for a
 * server socket in the user's runtime folder, stopping at the first one found.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "simhost/SoundOutput.h"

namespace fs = std::filesystem;

namespace simhost {

bool SoundOutputPresent(std::string* why) {
  std::error_code ec;
  // With the error code, a missing /dev/snd yields an empty loop instead of an exception.
  for (const auto& e : fs::directory_iterator("/dev/snd", ec)) {
    const std::string name = e.path().filename().string();
    // pcmC0D0p: card 0, device 0, playback.
    if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
  }
  if (std::getenv("PULSE_SERVER") != nullptr) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr ? runtime : "/run/user/" + std::to_string(getuid());
  if (fs::exists(folder + "/pulse/native", ec) || fs::exists(folder + "/pipewire-0", ec)) return true;
  *why = "no ALSA playback device in /dev/snd, no sound server at PULSE_SERVER or " + folder + "/pulse/native";
  return false;
}

// The final 1 replaces a value already set in the environment.
void UseSilentSoundOutput() { setenv("ALSOFT_DRIVERS", "null", 1); }

}  // namespace simhost
