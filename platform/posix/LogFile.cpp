#include "platform/LogFile.h"

namespace platform {

// The host keeps the log here (host::OsTable::writeLog).
bool OpenLogFile() { return false; }
void CloseLogFile() {}

}  // namespace platform
