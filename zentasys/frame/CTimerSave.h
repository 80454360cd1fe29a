// Watches the folder of the flight that was current when it was made, and
// notes when the user saved a flight there: any file name created, deleted
// or renamed in that folder. The poll runs on host event 36 and never waits.
#pragma once

#include <cstdint>

#include "platform/FolderWatch.h"
#include "zentasys/frame/CTimer.h"
#include "zentasys/frame/ProfileFile.h"

class CTimerSave : public CTimer {
 public:
  CTimerSave();
  ~CTimerSave() override;

  void OnTick() override;
  // Clears the change flag and forgets a change that is already pending: the
  // handler's own write into the watched folder (a file replaced through a
  // temporary one) must not read as another save by the user.
  void Acknowledge();

  unsigned char* flightBlock;
  platform::FolderWatch notification;
  uint32_t lastWait;
  char path[kPathChars];  // after a change: the current flight file, with extension
  bool changed;           // cleared by whoever handles the change
};
