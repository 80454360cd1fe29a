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

  unsigned char* flightBlock;
  platform::FolderWatch notification;
  uint32_t lastWait;
  char path[kPathChars];  // after a change: the current flight file, with extension
  bool changed;           // cleared by whoever handles the change
};
