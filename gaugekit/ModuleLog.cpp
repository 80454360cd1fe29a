/*
 * Hands the host's OS table to the platform layer, then opens the log file; closing leaves the
 * binding alone.
 */
#include "gaugekit/ModuleLog.h"

#include "host/OsTable.h"
#include "platform/LogFile.h"
#include "platform/OsBinding.h"

namespace gaugekit {

void OpenModuleLog(const ModuleLink& link) noexcept {
  // Find gives null when the host wrote no table, and that null is passed on as is.
  platform::BindOsTable(link.Find<host::OsTable>(host::kOsTableModuleId));
  platform::OpenLogFile();
}

void CloseModuleLog() noexcept { platform::CloseLogFile(); }

}  // namespace gaugekit
