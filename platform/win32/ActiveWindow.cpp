/*
 * Returns the calling thread's active window, or null when it has none.
 */
#include "platform/ActiveWindow.h"

#include <windows.h>

namespace platform {

void* ActiveWindow() { return GetActiveWindow(); }

}  // namespace platform
