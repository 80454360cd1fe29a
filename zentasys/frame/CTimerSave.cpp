#include "zentasys/frame/CTimerSave.h"

#include <cstring>
#include <new>

#include "zentasys/frame/FlightPaths.h"

namespace {
constexpr int32_t kSaveWatchEvent = 36;
}

CTimerSave::CTimerSave()
    : flightBlock(new (std::nothrow) unsigned char[host::kFlightBlockBytes]),
      notification(nullptr),
      lastWait(platform::kWaitTimedOut),
      changed(false) {
  path[0] = '\0';
  char current[kPathChars];
  if (ReadCurrentFlight(flightBlock, current)) {
    FolderOf(current, path);
    if (path[0] != '\0') notification = platform::OpenFolderWatch(path);
  }
  Start(kSaveWatchEvent);
}

CTimerSave::~CTimerSave() {
  Withdraw();
  delete[] flightBlock;
  platform::CloseFolderWatch(notification);
}

void CTimerSave::OnTick() {
  lastWait = platform::WaitFolderWatch(notification, 0);
  if (lastWait != platform::kWaitSignalled) return;
  char current[kPathChars];
  char file[kPathChars];
  // A flight whose file name would not fit is not saved into.
  const bool known = ReadCurrentFlight(flightBlock, current) && AppendFlightExtension(current, file);
  platform::RearmFolderWatch(notification);
  if (!known) return;
  std::memcpy(path, file, sizeof(path));
  changed = true;
}

void CTimerSave::Acknowledge() {
  changed = false;
  if (platform::WaitFolderWatch(notification, 0) == platform::kWaitSignalled) {
    platform::RearmFolderWatch(notification);
  }
}
