// The host's token variables (ids 1..908), bound once and refreshed every
// frame, and a cache of aircraft variables (ids 1..1199) fetched on demand.
#pragma once

#include <cstdint>

#include "host/AircraftVars.h"
#include "host/GaugeFormats.h"
#include "host/Tokens.h"

class CSimVars {
 public:
  CSimVars();

  // Binds records 1..908 with initialize_var, in ascending order; once only.
  void InitTokens();
  // lookup_var on records 1..908 in ascending order; nothing before InitTokens.
  void RefreshTokens();
  // The value of token `id` as a double; 0 for an id outside 1..908.
  double TokenValue(int32_t id) const;
  // The record of token `id` (valid for this object's life), or null for an
  // id outside 1..908: for readers that look a token up once.
  const host::MODULE_VAR* TokenRecord(int32_t id) const {
    return id >= 1 && id <= host::kTokenCount ? &tokens[id] : nullptr;
  }
  // aircraft_varget(id, units of "number", 0), kept in the cache when id is in
  // 1..1199. The units id is the one g_units holds (looked up once); 0 without
  // it or without the host's slot.
  double FetchAircraftVar(int32_t id);

  bool tokensInitialised;
  host::MODULE_VAR tokens[host::kTokenCount + 1];  // record i serves token id i
  double aircraftVars[host::kAircraftVarCount + 1];  // slot i caches variable id i
};
