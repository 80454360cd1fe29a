/*
 * Reads the host's performance counter and its frequency through the bound table; either is 0 when
 * its function is absent.
 */
#include "platform/Clock.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

int64_t PerformanceCounter() {
  auto query = OsFunction(&host::OsTable::queryPerformanceCounter);
  return query != nullptr ? query(OsContext()) : 0;
}

int64_t PerformanceFrequency() {
  auto query = OsFunction(&host::OsTable::queryPerformanceFrequency);
  return query != nullptr ? query(OsContext()) : 0;
}

}  // namespace platform
