// Carries the panel's drag chute ("DragChute", units "number") into the
// host's user aircraft data as it stands, once per running frame. Nothing is
// kept with the flight.
#pragma once

#include "zentasys/frame/CLogicBase.h"

class CSystemDragChute : public CLogicBase {
 public:
  CSystemDragChute() : CLogicBase("CSystemDragChute") {}
  void Start() override;
  // Skipped when the host gives no aircraft block or the variable has no handle.
  void Update() override;
  void LoadState(CProfileFile* flight) override;
  void SaveState(CProfileFile* flight) override;
};
