/*
 * Cleans one line into a stack buffer and passes it to the host's writeLog, if there is one.
 */
#include "platform/Log.h"

#include "platform/LogText.h"
#include "platform/posix/BoundOsTable.h"

namespace platform {

void LogLine(const char* text) {
  auto write = OsFunction(&host::OsTable::writeLog);
  if (write == nullptr) return;
  char line[kLogLineChars];
  CleanLogText(text, line);
  write(OsContext(), line);
}

}  // namespace platform
