#pragma once

namespace platform {

// The foreground window of the calling thread's application, or null.
void* ActiveWindow();

}  // namespace platform
