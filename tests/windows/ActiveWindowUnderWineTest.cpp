// The sound's window under wine: without an active window, the calling
// thread's own visible top-level window, never another thread's, never a
// hidden one; null when there is none.
#include <windows.h>


#include <gtest/gtest.h>

#include "platform/ActiveWindow.h"

namespace {

HWND MakeWindow(DWORD style, HWND owner = nullptr) {
  return CreateWindowExA(0, "STATIC", "zenta window test", style, 0, 0, 64, 64, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A visible window owned by a thread of its own, until Stop.
class OtherThreadWindow {
 public:
  OtherThreadWindow() {
    m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    if (m_thread != nullptr) WaitForSingleObject(m_ready, 5000);
  }
  ~OtherThreadWindow() {
    m_stop = true;
    if (m_thread != nullptr) {
      WaitForSingleObject(m_thread, 5000);
      CloseHandle(m_thread);
    }
    CloseHandle(m_ready);
  }
  HWND Window() const { return m_window; }

 private:
  static DWORD WINAPI Run(void* self);
  HANDLE m_ready = nullptr;
  HANDLE m_thread = nullptr;
  HWND m_window = nullptr;
  volatile bool m_stop = false;
};

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

DWORD WINAPI OtherThreadWindow::Run(void* context) {
  auto* self = static_cast<OtherThreadWindow*>(context);
  self->m_window = MakeWindow(WS_OVERLAPPEDWINDOW);
  if (self->m_window != nullptr) ShowWindow(self->m_window, SW_SHOWNOACTIVATE);
  SetEvent(self->m_ready);
  while (!self->m_stop) {
    Pump();
    Sleep(5);
  }
  if (self->m_window != nullptr) DestroyWindow(self->m_window);
  return 0;
}

TEST(ActiveWindowUnderWine, WithoutAnActiveWindowTheThreadsOwnVisibleTopLevelWindowIsTaken) {
  ASSERT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(platform::ActiveWindow(), nullptr) << "no window at all";

  // Another thread's window, visible: not the panel thread's.
  OtherThreadWindow other;
  ASSERT_NE(other.Window(), nullptr);
  // A hidden window of this thread (an input method's, say): passed over.
  HWND hidden = MakeWindow(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hidden, nullptr);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(platform::ActiveWindow(), nullptr);

  // This thread's visible top-level window, not activated (the user is in
  // another program), and an owned one of it in front.
  HWND main = MakeWindow(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(main, nullptr);
  ShowWindow(main, SW_SHOWNOACTIVATE);
  HWND tool = MakeWindow(WS_OVERLAPPEDWINDOW, main);
  ASSERT_NE(tool, nullptr);
  ShowWindow(tool, SW_SHOWNOACTIVATE);
  Pump();
  if (GetActiveWindow() == nullptr) {
    EXPECT_EQ(platform::ActiveWindow(), main);
  } else {
    ADD_FAILURE() << "showing without activation activated a window here; the null case is not reached";
  }
  DestroyWindow(main);  // its owned window goes with it
  Pump();
  EXPECT_EQ(platform::ActiveWindow(), nullptr);
  DestroyWindow(hidden);
}

TEST(ActiveWindowUnderWine, TheActiveWindowIsTakenWhenThereIsOne) {
  HWND main = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(main, nullptr);
  SetActiveWindow(main);
  Pump();
  if (GetActiveWindow() != main) GTEST_SKIP() << "this wine desktop activates no window";
  EXPECT_EQ(platform::ActiveWindow(), main);
  DestroyWindow(main);
}

}  // namespace
