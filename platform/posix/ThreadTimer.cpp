/*
 * Starts and stops timers through the bound OS table; starting gives 0 when the table has no
 * setTimer or the callback is null.
 */
#include "platform/ThreadTimer.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

uintptr_t StartThreadTimer(uint32_t periodMs, ThreadTimerProc proc) {
  auto set = OsFunction(&host::OsTable::setTimer);
  if (set == nullptr || proc == nullptr) return 0;
  return set(OsContext(), periodMs, proc);
}

bool KillThreadTimer(uintptr_t timerId) {
  auto kill = OsFunction(&host::OsTable::killTimer);
  if (kill == nullptr) return false;
  return kill(OsContext(), timerId) != 0;
}

}  // namespace platform
