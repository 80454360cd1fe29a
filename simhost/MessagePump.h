#pragma once

namespace simhost {

// Delivers the messages waiting for this thread, as the simulator's message
// loop does between frames (Windows thread timers arrive this way). Nothing
// to do on POSIX, where SimOs delivers timers on simulated time.
void PumpThreadMessages();

}  // namespace simhost
