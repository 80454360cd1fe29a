#include "zentasys/frame/APIConfigCommon.h"

#include <cstddef>
#include <new>

#include "host/HostNames.h"
#include "host/KeyEvents.h"

namespace {

// Positions are ids, starting at 1. emplace keeps an entry that is already
// there, so a repeated name keeps its first id.
template <size_t N>
void InsertByPosition(const char* const (&names)[N], NameIdMap& map) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] != nullptr) map.emplace(names[i], static_cast<int32_t>(i + 1));
  }
}

}  // namespace

APIConfigCommon::APIConfigCommon() : tokensBuilt(false), aircraftVarsBuilt(false), keyEventsBuilt(false) {}

APIConfigCommon::~APIConfigCommon() {
  tokenIds.clear();
  aircraftVarIds.clear();
  keyEventIds.clear();
}

void APIConfigCommon::SetDefaults() { tokensBuilt = aircraftVarsBuilt = keyEventsBuilt = false; }

void APIConfigCommon::Read(CProfileFile*) {
  tokenIds.clear();
  aircraftVarIds.clear();
  keyEventIds.clear();
  try {
    tokensBuilt = BuildTokenIds();
    aircraftVarsBuilt = BuildAircraftVarIds();
    keyEventsBuilt = BuildKeyEventIds();
  } catch (const std::bad_alloc&) {
    // Half a dictionary would resolve some names and silently drop others.
    tokenIds.clear();
    aircraftVarIds.clear();
    keyEventIds.clear();
    tokensBuilt = aircraftVarsBuilt = keyEventsBuilt = false;
  }
}

bool APIConfigCommon::BuildTokenIds() {
  InsertByPosition(host::kTokenNames, tokenIds);
  return true;
}

bool APIConfigCommon::BuildAircraftVarIds() {
  InsertByPosition(host::kAircraftVarNames, aircraftVarIds);
  return true;
}

bool APIConfigCommon::BuildKeyEventIds() {
  std::string name;
  int32_t number = 0;
  for (const char* entry : host::kKeyEventEntries) {
    if (!host::ParseKeyEventEntry(entry, &name, &number)) continue;
    keyEventIds.emplace(name, number + static_cast<int32_t>(host::kKeyEventBase));
  }
  return true;
}

bool APIConfigCommon::Find(const NameIdMap& map, const char* name, int32_t* id) {
  if (name == nullptr) return false;
  const auto found = map.find(name);
  if (found == map.end()) return false;
  if (id != nullptr) *id = found->second;
  return true;
}
