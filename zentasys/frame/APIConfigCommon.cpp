/*
 * Supplies three dictionaries from host names to ids and the lookup over them. Read points them at
 * the host's built-in tables, or leaves all three empty with their flags false when memory runs
 * out, so after it callers see a full set or none.
 */
#include "zentasys/frame/APIConfigCommon.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "zentasys/frame/NameSearch.h"

// The view points into the heap table that m_owned shares, not into this object, so it stays valid
// in every copy.
NameIdMap::NameIdMap(std::vector<Entry> entries) {
  auto table = std::make_shared<Table>();
  table->entries = std::move(entries);
  const std::vector<Entry>& listed = table->entries;
  table->slots = NameSlots(listed.size(), [&listed](size_t i) { return listed[i].first; });
  m_view = host::NameDictionary{listed.data(), listed.size(), table->slots.data(), table->slots.size()};
  m_owned = std::move(table);
}

bool NameIdMap::operator==(const NameIdMap& other) const {
  // The size test comes first because std::equal with three iterators does not check the second
  // range's length. The hash slots are not compared.
  return size() == other.size() && std::equal(begin(), end(), other.begin());
}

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
  tokenIds = NameIdMap(host::kTokenDictionary);
  return true;
}

bool APIConfigCommon::BuildAircraftVarIds() {
  aircraftVarIds = NameIdMap(host::kAircraftVarDictionary);
  return true;
}

bool APIConfigCommon::BuildKeyEventIds() {
  keyEventIds = NameIdMap(host::kKeyEventDictionary);
  return true;
}

// A null id makes this a plain test of presence; on a miss *id keeps its value.
bool APIConfigCommon::Find(const NameIdMap& map, const char* name, int32_t* id) {
  if (name == nullptr) return false;
  const auto found = map.find(name);
  if (found == map.end()) return false;
  if (id != nullptr) *id = found->second;
  return true;
}
