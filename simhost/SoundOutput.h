// Whether this machine has somewhere to play sound (--sound play): an ALSA
// playback device or a sound server's socket. Without one the modules'
// OpenAL would fail to open a device, with a screen of ALSA messages; the
// host says so once instead and keeps OpenAL on its silent back-end.
#pragma once

#include <string>

namespace simhost {

// True when an output device or sound server is there; else false with
// `why` naming what was looked for.
bool SoundOutputPresent(std::string* why);
// Makes the modules' OpenAL open its silent back-end (before they load).
void UseSilentSoundOutput();

}  // namespace simhost
