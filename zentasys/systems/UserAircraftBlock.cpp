/*
 * Follows the host's function table to the user aircraft's data, testing each pointer before the
 * next step uses it.
 */
#include "zentasys/systems/UserAircraftBlock.h"

#include "zentasys/frame/HostServices.h"

unsigned char* UserAircraftBlock() {
  const host::UserAircraftTable* aircraft = HostUserAircraft();
  if (aircraft == nullptr || aircraft->get_user_aircraft_data == nullptr) return nullptr;
  void** slot = aircraft->get_user_aircraft_data();
  if (slot == nullptr) return nullptr;
  return static_cast<unsigned char*>(*slot);
}
