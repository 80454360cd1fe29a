/*
 * Update looks up the block and the chute variable anew on each call and writes only when both
 * exist, so no pointer outlives the frame.
 */
#include "zentasys/systems/CSystemDragChute.h"

#include <cstring>

#include "host/HostTables.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/systems/PanelVariables.h"
#include "zentasys/systems/UserAircraftBlock.h"

void CSystemDragChute::Start() {}

void CSystemDragChute::Update() {
  unsigned char* block = UserAircraftBlock();
  CNamedVar* chute = PanelVar(kDragChute);
  if (block == nullptr || chute == nullptr) return;
  // The index is checked at compile time; the unit id itself is read from g_units at run time.
  const double value = chute->Get(g_units.*PanelUnits<kDragChute>());
  // The host's block is packed: the double is not aligned.
  std::memcpy(block + host::kAircraftDragChuteDouble, &value, sizeof(value));
}

void CSystemDragChute::LoadState(CProfileFile*) {}

void CSystemDragChute::SaveState(CProfileFile*) {}
