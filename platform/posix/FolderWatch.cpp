/*
 * Forwards folder watching to the host's change-notification functions: a watch is opened, waited
 * on, rearmed and at last closed. Each call first checks that its table function and its handle or
 * folder are there, and otherwise answers with its own failure value, or does nothing when
 * closing.
 */
#include "platform/FolderWatch.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

FolderWatch OpenFolderWatch(const char* folder) {
  auto open = OsFunction(&host::OsTable::findFirstChangeNotification);
  if (open == nullptr || folder == nullptr) return nullptr;
  return open(OsContext(), folder, 0, host::kNotifyChangeFileName | host::kNotifyChangeLastWrite);
}

uint32_t WaitFolderWatch(FolderWatch watch, uint32_t timeoutMs) {
  auto wait = OsFunction(&host::OsTable::waitForChange);
  // Answered at once, without waiting out the timeout.
  if (wait == nullptr || watch == nullptr) return kWaitFailed;
  return wait(OsContext(), watch, timeoutMs);
}

bool RearmFolderWatch(FolderWatch watch) {
  auto rearm = OsFunction(&host::OsTable::findNextChangeNotification);
  if (rearm == nullptr || watch == nullptr) return false;
  return rearm(OsContext(), watch) != 0;
}

void CloseFolderWatch(FolderWatch watch) {
  auto close = OsFunction(&host::OsTable::findCloseChangeNotification);
  if (close == nullptr || watch == nullptr) return;
  close(OsContext(), watch);
}

}  // namespace platform
