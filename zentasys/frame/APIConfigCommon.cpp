#include "zentasys/frame/APIConfigCommon.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "host/HostNames.h"
#include "host/KeyEvents.h"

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
std::shared_ptr<const Entries> ByPosition(const char* const (&names)[N], const uint16_t (&order)[N], size_t count) {
  Entries entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) KeepFirst(entries, {names[order[i]], static_cast<int32_t>(order[i] + 1)});
  return std::make_shared<const Entries>(std::move(entries));
}

std::shared_ptr<const Entries> KeyEvents() {
  Entries entries;
  entries.reserve(host::kKeyEventEntryOrderCount);
  std::string name;
  int32_t number = 0;
  for (size_t i = 0; i < host::kKeyEventEntryOrderCount; ++i) {
    const char* entry = host::kKeyEventEntries[host::kKeyEventEntryOrder[i]];
    if (!host::ParseKeyEventEntry(entry, &name, &number)) continue;
    // The name is the entry's first word: a view of the constant table.
    KeepFirst(entries, {std::string_view(entry, name.size()), number + static_cast<int32_t>(host::kKeyEventBase)});
  }
  return std::make_shared<const Entries>(std::move(entries));
}

// Built on first use, then shared for the life of the process. A build that
// ran out of memory throws and is tried again on the next use.
template <typename Build>
NameIdMap Shared(Build build) {
  static const std::shared_ptr<const Entries> entries = build();
  return NameIdMap(entries);
}

}  // namespace

NameIdMap::const_iterator NameIdMap::find(std::string_view name) const {
  const const_iterator first = begin();
  const const_iterator last = end();
  const const_iterator at = std::lower_bound(first, last, name,
                                             [](const Entry& entry, std::string_view wanted) { return entry.first < wanted; });
  return at != last && at->first == name ? at : last;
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
