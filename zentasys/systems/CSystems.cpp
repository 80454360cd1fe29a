#include "zentasys/frame/CSystems.h"

#include <new>

#include "zentasys/systems/CSystemDragChute.h"
#include "zentasys/systems/CSystemFrontLeg.h"
#include "zentasys/systems/CSystemSaveLoad.h"

// Construction order is the order of every broadcast: SaveLoad, Autopilot,
// FrontLeg, DragChute, Sounder. SaveLoad comes first because it creates the
// named-variable handles the others read.
CSystems* CreateSystems() {
  CSystems* systems = new (std::nothrow) CSystems{nullptr, nullptr, nullptr, nullptr, nullptr};
  if (systems == nullptr) return nullptr;
  systems->saveLoad = new (std::nothrow) CSystemSaveLoad();
  systems->frontLeg = new (std::nothrow) CSystemFrontLeg();
  systems->dragChute = new (std::nothrow) CSystemDragChute();
  return systems;
}

void DestroySystems(CSystems* systems) {
  if (systems == nullptr) return;
  delete systems->sounder;
  delete systems->dragChute;
  delete systems->frontLeg;
  delete systems->autopilot;
  delete systems->saveLoad;
  delete systems;
}
