// GoogleTest's one use of std::mutex and std::condition_variable is its
// Notification class; the 32-bit flavour's compiler (Win32 thread model, so
// that the shipping DLLs need no threading library) has neither. This gives
// GoogleTest the class over a Win32 event instead. Included ahead of every
// file of GoogleTest and of the test programs in that flavour only.
#pragma once

#if defined(_WIN32) && defined(__cplusplus)
#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Notification() {
    if (m_event != nullptr) CloseHandle(m_event);
  }
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { SetEvent(m_event); }
  void WaitForNotification() { WaitForSingleObject(m_event, INFINITE); }

 private:
  HANDLE m_event;
};

}  // namespace internal
}  // namespace testing
#endif
