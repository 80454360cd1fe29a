#pragma once

namespace platform {

// The window the sound is bound to (DirectMusic's focus window): the calling
// thread's active window, or, when it has none (the user is in another
// program), the calling thread's own visible top-level window (Windows: see
// win32/ActiveWindow.cpp for how it is chosen); null when there is neither.
// POSIX: what the host's operating-system table answers.
void* ActiveWindow();

}  // namespace platform
