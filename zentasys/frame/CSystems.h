// The five aircraft systems, owned by CGlobal, which constructs them in
// this order (SaveLoad, Autopilot, FrontLeg, DragChute, Sounder), handing
// each what it reads; that is the order of every broadcast (CLogicBase.h).
// A system that could not be built stays null, and every user of CSystems
// skips it.
#pragma once

#include "zentasys/frame/CLogicBase.h"

struct CSystems {
  CLogicBase* saveLoad;
  CLogicBase* autopilot;
  CLogicBase* frontLeg;
  CLogicBase* dragChute;
  CLogicBase* sounder;
};

// Destroys the systems in reverse order of construction, then `systems`;
// null is fine.
void DestroySystems(CSystems* systems) noexcept;
