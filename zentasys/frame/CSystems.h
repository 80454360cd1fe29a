// The five aircraft systems, owned by CGlobal, constructed in this order and
// destroyed in reverse.
#pragma once

#include "zentasys/frame/CLogicBase.h"

struct CSystems {
  CLogicBase* saveLoad;
  CLogicBase* autopilot;
  CLogicBase* frontLeg;
  CLogicBase* dragChute;
  CLogicBase* sounder;
};

// Constructs the systems; one that cannot be allocated stays null.
CSystems* CreateSystems();
void DestroySystems(CSystems* systems);
