/*
 * Holds the host's token records and a cache of aircraft variables, both indexed by id, so slot 0
 * of each array serves no variable. RefreshTokens does nothing until InitTokens has run;
 * TokenValue reads the stored record without calling the host.
 */
#include "zentasys/frame/CSimVars.h"

#include <cstring>

#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/UnitsTable.h"

CSimVars::CSimVars() : tokensInitialised(false) {
  std::memset(tokens, 0, sizeof(tokens));
  std::memset(aircraftVars, 0, sizeof(aircraftVars));
}

void CSimVars::InitTokens() {
  if (tokensInitialised) return;
  const host::PanelServicesTable* panels = HostPanels();
  const auto initialize = panels != nullptr ? panels->initialize_var : nullptr;
  for (int32_t id = 1; id <= host::kTokenCount; ++id) {
    tokens[id].id = id;
    if (initialize != nullptr) initialize(&tokens[id]);
  }
  tokensInitialised = true;
}

void CSimVars::RefreshTokens() {
  if (!tokensInitialised) return;
  const host::PanelServicesTable* panels = HostPanels();
  const auto lookup = panels != nullptr ? panels->lookup_var : nullptr;
  if (lookup == nullptr) return;
  for (int32_t id = 1; id <= host::kTokenCount; ++id) lookup(&tokens[id]);
}

double CSimVars::TokenValue(int32_t id) const {
  if (id < 1 || id > host::kTokenCount) return 0.0;
  return tokens[id].var_value.n;
}

double CSimVars::FetchAircraftVar(int32_t id) {
  FillUnitsTable();
  const host::PanelServicesTable* panels = HostPanels();
  if (!g_units.filled || panels == nullptr || panels->aircraft_varget == nullptr) return 0.0;
  const double value = panels->aircraft_varget(id, g_units.number, 0);
  // An id beyond the cache, such as 1200, is still asked of the host and its value returned; only
  // the store is skipped, as the last slot is 1199.
  if (id >= 1 && id <= host::kAircraftVarCount) aircraftVars[id] = value;
  return value;
}
