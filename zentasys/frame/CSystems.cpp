/*
 * Turns the factories registered during static initialisation into the aircraft's systems, and
 * tears them down again. Three tables share the slot number as index: factory, field of CSystems
 * and name for the log. CreateSystems walks the slots upwards, DestroySystems downwards.
 */
#include "zentasys/frame/CSystems.h"

#include <exception>

#include "platform/Log.h"

namespace {

// Zero before any dynamic initialisation runs, so a registration may come
// first or last among the module's static objects.
SystemFactory g_factories[kSystemSlotCount];

// Must follow the order of SystemSlot, as must the names below; otherwise a system would land in
// another's field or be logged under its name.
CLogicBase* CSystems::*const kSlotFields[kSystemSlotCount] = {
    &CSystems::saveLoad, &CSystems::autopilot, &CSystems::frontLeg, &CSystems::dragChute, &CSystems::sounder,
};
const char* const kSlotNames[kSystemSlotCount] = {"save-load", "autopilot", "front leg", "drag chute", "sounder"};

CLogicBase* Construct(size_t slot) {
  try {
    // A failed allocation gives null, while a throwing constructor is caught below; by then the
    // CLogicBase destructor has already taken the half-built system off the broadcast list.
    CLogicBase* system = g_factories[slot]();
    if (system == nullptr) {
      platform::Log("no memory for the %s system; the module runs without it", kSlotNames[slot]);
    }
    return system;
  } catch (const std::exception& e) {
    platform::Log("the %s system failed to construct (%s); the module runs without it", kSlotNames[slot], e.what());
  } catch (...) {
    platform::Log("the %s system failed to construct; the module runs without it", kSlotNames[slot]);
  }
  return nullptr;
}

}  // namespace

SystemRegistration::SystemRegistration(SystemSlot slot, SystemFactory factory) noexcept {
  if (slot >= kSystemSlotCount || factory == nullptr || g_factories[slot] != nullptr) return;
  g_factories[slot] = factory;
}

CSystems* CreateSystems() noexcept {
  CSystems* systems = new (std::nothrow) CSystems{nullptr, nullptr, nullptr, nullptr, nullptr};
  if (systems == nullptr) {
    platform::Log("no memory for the systems; the module runs without them");
    return nullptr;
  }
  for (size_t slot = 0; slot < kSystemSlotCount; ++slot) {
    if (g_factories[slot] != nullptr) (systems->*kSlotFields[slot]) = Construct(slot);
  }
  return systems;
}

void DestroySystems(CSystems* systems) noexcept {
  if (systems == nullptr) return;
  // The value is tested before it is lowered, so the body sees 4 down to 0. A test for slot >= 0
  // would never end, because the counter is unsigned.
  for (size_t slot = kSystemSlotCount; slot-- > 0;) {
    delete (systems->*kSlotFields[slot]);
    (systems->*kSlotFields[slot]) = nullptr;
  }
  delete systems;
}
