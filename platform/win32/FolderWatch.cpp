/*
 * Wraps a Windows change notification on one folder, without its subfolders, for file name and
 * last-write changes. After a wait reports a change, rearm the watch before waiting again, or the
 * handle stays signalled.
 */
#include "platform/FolderWatch.h"

#include <windows.h>

namespace platform {

FolderWatch OpenFolderWatch(const char* folder) {
  if (folder == nullptr) return nullptr;
  HANDLE handle = FindFirstChangeNotificationA(folder, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
  // Turns the API's failure value into null, which the other functions test for.
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

uint32_t WaitFolderWatch(FolderWatch watch, uint32_t timeoutMs) {
  if (watch == nullptr) return kWaitFailed;
  return WaitForSingleObject(watch, timeoutMs);
}

bool RearmFolderWatch(FolderWatch watch) {
  return watch != nullptr && FindNextChangeNotification(watch) != FALSE;
}

void CloseFolderWatch(FolderWatch watch) {
  if (watch != nullptr) FindCloseChangeNotification(watch);
}

}  // namespace platform
