#include "platform/ActiveWindow.h"

#include <windows.h>

namespace platform {
namespace {

struct ThreadWindowSearch {
  DWORD thread;
  DWORD process;
  HWND unowned = nullptr;
  HWND owned = nullptr;
};

BOOL CALLBACK ConsiderWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<ThreadWindowSearch*>(context);
  DWORD process = 0;
  if (GetWindowThreadProcessId(window, &process) != search->thread || process != search->process) return TRUE;
  if (!IsWindowVisible(window)) return TRUE;
  if (GetWindow(window, GW_OWNER) == nullptr) {
    search->unowned = window;
    return FALSE;  // the frontmost unowned one: done
  }
  if (search->owned == nullptr) search->owned = window;
  return TRUE;
}

}  // namespace

// The simulator loads the panel on its panel thread, which owns its main
// window. While the simulator is in front, that window is the thread's
// active window. When the user has switched to another program while the
// panel loads, the thread has no active window, and a null window would make
// DirectMusic bind the sound to whatever program is in front; the window is
// then found among the top-level windows (EnumWindows, front to back) as the
// first visible one whose thread (GetWindowThreadProcessId) is the calling
// thread of this process, an unowned one (the main window) before an owned
// one (a tool or dialog window). Hidden windows (an input method's, a message
// sink) never take the focus and are passed over. Null when the thread has
// no visible top-level window.
void* ActiveWindow() {
  if (HWND active = GetActiveWindow()) return active;
  ThreadWindowSearch search{GetCurrentThreadId(), GetCurrentProcessId()};
  EnumWindows(ConsiderWindow, reinterpret_cast<LPARAM>(&search));
  return search.unowned != nullptr ? search.unowned : search.owned;
}

}  // namespace platform
