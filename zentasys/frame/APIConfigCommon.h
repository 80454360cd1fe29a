// The host name dictionaries: token names, aircraft-variable names and
// key-event names to the ids the host expects. Built from the host's built-in
// name tables when the configuration is read; reads no file.
//
// Lookups are exact: byte-wise, case-sensitive, no trimming.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/NameHash.h"
#include "zentasys/frame/APIConfigBase.h"

// A host name dictionary: names in byte order, each with its id, and a hash
// table of them. The host tables' dictionaries are worked out by the
// compiler and used where they stand; one built at run time is shared by
// every copy (a copy costs a pointer). Read like a std::map of names to ids.
class NameIdMap {
 public:
  using Entry = host::NameId;
  using const_iterator = const Entry*;

  NameIdMap() = default;
  // `entries` in byte order of their names, each name once.
  explicit NameIdMap(std::vector<Entry> entries);
  // A host table's dictionary: nothing is copied.
  explicit NameIdMap(const host::NameDictionary& dictionary) : m_view(dictionary) {}

  const_iterator begin() const { return m_view.entries; }
  const_iterator end() const { return m_view.entries + m_view.count; }
  size_t size() const { return m_view.count; }
  bool empty() const { return size() == 0; }
  void clear() {
    m_owned.reset();
    m_view = host::NameDictionary();
  }
  // The entry of `name` (exact bytes), or end(). Inline: the sound loader
  // resolves thousands of names at start.
  const_iterator find(std::string_view name) const {
    const Entry* const entries = m_view.entries;
    const size_t at = host::FindInNameSlots(m_view.slots, m_view.slotCount, m_view.count, name,
                                            [entries](size_t i) { return entries[i].first; });
    return at < m_view.count ? &entries[at] : end();
  }
  size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
  bool operator==(const NameIdMap& other) const;

 private:
  struct Table {
    std::vector<Entry> entries;
    std::vector<uint32_t> slots;
  };
  std::shared_ptr<const Table> m_owned;  // a dictionary built at run time
  host::NameDictionary m_view;           // what lookups read: m_owned's, or a host table's
};

class APIConfigCommon : public APIConfigBase {
 public:
  APIConfigCommon();
  virtual ~APIConfigCommon();

  // Clears the three built flags.
  void SetDefaults() override;
  // Empties the maps, then takes tokens, aircraft variables and key events
  // in that order (the host tables' dictionaries, which the compiler built).
  // Should memory run out, every map is left empty and every flag false.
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
