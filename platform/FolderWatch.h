// Change notification on one folder: file names created, deleted or renamed,
// and files written (their last-write time changed); subfolders not included. Waits never block longer than asked.
#pragma once

#include <cstdint>

namespace platform {

using FolderWatch = void*;

constexpr uint32_t kWaitSignalled = 0;
constexpr uint32_t kWaitTimedOut = 0x102;
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;

// A watch, or null when the folder cannot be watched.
FolderWatch OpenFolderWatch(const char* folder);
// kWaitSignalled, kWaitTimedOut, or kWaitFailed for a null or bad watch.
uint32_t WaitFolderWatch(FolderWatch watch, uint32_t timeoutMs);
// Arms the watch for the next change after a signalled wait.
bool RearmFolderWatch(FolderWatch watch);
void CloseFolderWatch(FolderWatch watch);

}  // namespace platform
