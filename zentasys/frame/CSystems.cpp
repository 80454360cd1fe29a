/*
 * Deletes the systems through pointers to the struct's own members, so each slot reads null before
 * the next destructor runs.
 */
#include "zentasys/frame/CSystems.h"

void DestroySystems(CSystems* systems) noexcept {
  if (systems == nullptr) return;
  CLogicBase** const reverse[] = {&systems->sounder, &systems->dragChute, &systems->frontLeg, &systems->autopilot,
                                  &systems->saveLoad};
  for (CLogicBase** system : reverse) {
    delete *system;
    *system = nullptr;
  }
  delete systems;
}
