#include "simhost/SoundOutput.h"

namespace simhost {

// Windows always offers a default output (a silent one when no card is there).
bool SoundOutputPresent(std::string*) { return true; }
void UseSilentSoundOutput() {}

}  // namespace simhost
