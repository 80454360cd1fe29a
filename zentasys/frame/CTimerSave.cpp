#include "zentasys/frame/CTimerSave.h"

#include <cstring>
#include <new>

#include "host/HostTables.h"
#include "zentasys/frame/FlightPaths.h"

CTimerSave::CTimerSave()
    : flightBlock(new (std::nothrow) unsigned char[host::kFlightBlockBytes]),
      notification(nullptr),
      lastWait(platform::kWaitTimedOut),
      changed(false) {
  if (ReadCurrentFlightFolder(flightBlock, path) && path[0] != '\0') {
    notification = platform::OpenFolderWatch(path);
  }
  Start(host::kSaveWatchPollEvent);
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
  // Windows may keep the changes made between a signal and its re-arm and
  // signal once more at once; a few rounds see the folder quiet again.
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    if (platform::WaitFolderWatch(notification, 0) != platform::kWaitSignalled) return;
    platform::RearmFolderWatch(notification);
  }
}
