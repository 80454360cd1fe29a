#include "zentasys/frame/APIConfigCommon.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "host/HostNames.h"
#include "host/KeyEvents.h"

namespace {

using Entries = std::vector<NameIdMap::Entry>;

// In byte order of the names; of a repeated name only its first entry (the
// lowest position) stays.
std::shared_ptr<const Entries> Sorted(Entries entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const NameIdMap::Entry& a, const NameIdMap::Entry& b) { return a.first < b.first; });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const NameIdMap::Entry& a, const NameIdMap::Entry& b) { return a.first == b.first; }),
                entries.end());
  entries.shrink_to_fit();
  return std::make_shared<const Entries>(std::move(entries));
}

// Positions are ids, starting at 1.
template <size_t N>
std::shared_ptr<const Entries> ByPosition(const char* const (&names)[N]) {
  Entries entries;
  entries.reserve(N);
  for (size_t i = 0; i < N; ++i) {
    if (names[i] != nullptr) entries.emplace_back(names[i], static_cast<int32_t>(i + 1));
  }
  return Sorted(std::move(entries));
}

std::shared_ptr<const Entries> KeyEvents() {
  Entries entries;
  entries.reserve(sizeof(host::kKeyEventEntries) / sizeof(host::kKeyEventEntries[0]));
  std::string name;
  int32_t number = 0;
  for (const char* entry : host::kKeyEventEntries) {
    if (!host::ParseKeyEventEntry(entry, &name, &number)) continue;
    // The name is the entry's first word: a view of the constant table.
    entries.emplace_back(std::string_view(entry, name.size()), number + static_cast<int32_t>(host::kKeyEventBase));
  }
  return Sorted(std::move(entries));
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
  tokenIds = Shared([] { return ByPosition(host::kTokenNames); });
  return true;
}

bool APIConfigCommon::BuildAircraftVarIds() {
  aircraftVarIds = Shared([] { return ByPosition(host::kAircraftVarNames); });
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
