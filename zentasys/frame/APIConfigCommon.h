// The host name dictionaries: token names, aircraft-variable names and
// key-event names to the ids the host expects. Built from the host's built-in
// name tables when the configuration is read; reads no file.
//
// Lookups are exact: byte-wise, case-sensitive, no trimming.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "zentasys/frame/APIConfigBase.h"

using NameIdMap = std::map<std::string, int32_t>;

class APIConfigCommon : public APIConfigBase {
 public:
  APIConfigCommon();
  virtual ~APIConfigCommon();

  // Clears the three built flags.
  void SetDefaults() override;
  // Empties the maps, then builds tokens, aircraft variables and key events
  // in that order. Should memory run out, every map is left empty and every
  // flag false.
  void Read(CProfileFile* file) override;

  // Token ids 1..908, in the host's token order.
  bool BuildTokenIds();
  // Aircraft-variable ids 1..1199, in the host's order.
  bool BuildAircraftVarIds();
  // Key-event ids: the host's event number + 0x10000.
  bool BuildKeyEventIds();

  // The id of `name`, or false when the map does not list it.
  static bool Find(const NameIdMap& map, const char* name, int32_t* id);

  bool tokensBuilt;
  bool aircraftVarsBuilt;
  bool keyEventsBuilt;
  NameIdMap tokenIds;
  NameIdMap aircraftVarIds;
  NameIdMap keyEventIds;
};
