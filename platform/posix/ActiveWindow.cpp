/*
 * Asks the host's table for its active window; null without that function.
 */
#include "platform/ActiveWindow.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

void* ActiveWindow() {
  auto get = OsFunction(&host::OsTable::getActiveWindow);
  return get != nullptr ? get(OsContext()) : nullptr;
}

}  // namespace platform
