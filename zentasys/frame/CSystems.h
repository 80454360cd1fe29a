// The five aircraft systems, owned by CGlobal: constructed in slot order
// (SaveLoad, Autopilot, FrontLeg, DragChute, Sounder), which is the order of
// every broadcast, and destroyed in reverse.
//
// The frame knows the slots, not the systems. A system joins the module
// with one namespace-scope registration in the file that defines it:
//
//   const SystemRegistration kJoin(kAutopilotSlot, NewSystem<CSystemAutopilot>);
//
// and nothing in the frame changes. The slot, not the order in which files
// happen to be initialised, decides where the system acts; registrations
// run during static initialisation, before the host can call ModuleInit.
// A registration sits in an object file that nothing may reference, so a
// program must link every object of the module rather than pick from an
// archive: the module does (zenta_add_module), and so does every program
// that links <module>_core, which hands over its object files themselves.
// A slot nobody registered stays null, and every user of CSystems skips it.
#pragma once

#include <cstddef>
#include <new>

#include "zentasys/frame/CLogicBase.h"

struct CSystems {
  CLogicBase* saveLoad;
  CLogicBase* autopilot;
  CLogicBase* frontLeg;
  CLogicBase* dragChute;
  CLogicBase* sounder;
};

enum SystemSlot : size_t {
  kSaveLoadSlot,
  kAutopilotSlot,
  kFrontLegSlot,
  kDragChuteSlot,
  kSounderSlot,
  kSystemSlotCount
};

// Makes one system, or gives null when it cannot be allocated.
using SystemFactory = CLogicBase* (*)();

template <typename System>
CLogicBase* NewSystem() {
  return new (std::nothrow) System();
}

// Puts `factory` into `slot`. One registration per slot: a later one for a
// slot already taken, an out-of-range slot or a null factory is ignored.
class SystemRegistration {
 public:
  SystemRegistration(SystemSlot slot, SystemFactory factory) noexcept;
};

// Constructs the registered systems in slot order. A system that cannot be
// allocated, or whose constructor throws, stays null and is reported in the
// module's log; null when CSystems itself cannot be allocated.
CSystems* CreateSystems() noexcept;
// Destroys the systems in reverse slot order, then `systems`; null is fine.
void DestroySystems(CSystems* systems) noexcept;
