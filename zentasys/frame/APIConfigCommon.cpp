#include "zentasys/frame/APIConfigCommon.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "zentasys/frame/NameSearch.h"

namespace {

using Entries = std::vector<NameIdMap::Entry>;

// The names in the order the host tables give them (byte order, the first
// of a repeated name first), each kept once.
void KeepFirst(Entries& entries, NameIdMap::Entry entry) {
  if (!entries.empty() && entries.back().first == entry.first) return;
  entries.push_back(entry);
}

// Positions are ids, starting at 1.
template <size_t N>
NameIdMap ByPosition(const char* const (&names)[N], const uint16_t (&order)[N], size_t count) {
  Entries entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) KeepFirst(entries, {names[order[i]], static_cast<int32_t>(order[i] + 1)});
  return NameIdMap(std::move(entries));
}

NameIdMap KeyEvents() {
  Entries entries;
  entries.reserve(host::kKeyEventEntryOrderCount);
  for (size_t i = 0; i < host::kKeyEventEntryOrderCount; ++i) {
    const uint16_t at = host::kKeyEventEntryOrder[i];
    const host::KeyEventEntryFields& fields = host::kKeyEventEntryParsed[at];
    if (!fields.parsed) continue;
    // The name is the entry's first word: a view of the constant table.
    KeepFirst(entries, {std::string_view(host::kKeyEventEntries[at], fields.nameChars),
                        fields.number + static_cast<int32_t>(host::kKeyEventBase)});
  }
  return NameIdMap(std::move(entries));
}

// Built on first use, then shared for the life of the process. A build that
// ran out of memory throws and is tried again on the next use.
template <typename Build>
NameIdMap Shared(Build build) {
  static const NameIdMap map = build();
  return map;
}

}  // namespace

NameIdMap::NameIdMap(std::vector<Entry> entries) {
  auto table = std::make_shared<Table>();
  table->entries = std::move(entries);
  const std::vector<Entry>& listed = table->entries;
  table->slots = NameSlots(listed.size(), [&listed](size_t i) { return listed[i].first; });
  m_table = std::move(table);
}

NameIdMap::const_iterator NameIdMap::find(std::string_view name) const {
  if (!m_table) return nullptr;
  const std::vector<Entry>& entries = m_table->entries;
  const size_t at = FindBySlots(m_table->slots, entries.size(), name, [&entries](size_t i) { return entries[i].first; });
  return at < entries.size() ? &entries[at] : end();
}

bool NameIdMap::operator==(const NameIdMap& other) const {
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
  tokenIds = Shared([] { return ByPosition(host::kTokenNames, host::kTokenNameOrder, host::kTokenNameOrderCount); });
  return true;
}

bool APIConfigCommon::BuildAircraftVarIds() {
  aircraftVarIds = Shared(
      [] { return ByPosition(host::kAircraftVarNames, host::kAircraftVarNameOrder, host::kAircraftVarNameOrderCount); });
  return true;
}

bool APIConfigCommon::BuildKeyEventIds() {
  keyEventIds = Shared(KeyEvents);
  return true;
}

bool APIConfigCommon::Find(const NameIdMap& map, const char* name, int32_t* id) {
  if (name == nullptr) return false;
  const auto found = map.find(name);
  if (found == map.end()) return false;
  if (id != nullptr) *id = found->second;
  return true;
}
