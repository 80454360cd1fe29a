/*
 * Copies the host's tables into the module's cache, and reaches the host through them for units,
 * elements and token records. The methods are const because they write only to what the link
 * points at.
 */
#include "gaugekit/ModuleLink.h"

namespace gaugekit {

void ModuleLink::Resolve() const noexcept {
  // As FindImport: the first entry of an id wins, its table null or not.
  uint64_t seen = 0;
  static_assert(ImportCache::kIds <= 64, "one bit per cached id");
  // Cleared first, so a table from an earlier init cannot linger when the new list lacks its id.
  for (void*& table : m_cache->tables) table = nullptr;
  for (const host::ImportEntry* e = m_imports; e != nullptr && e->moduleId != 0; ++e) {
    if (e->moduleId < 0 || e->moduleId >= ImportCache::kIds) continue;
    const uint64_t bit = uint64_t{1} << e->moduleId;
    // With entries {5, null} and {5, T}, id 5 stays null; the null alone could not show that it
    // was taken.
    if ((seen & bit) != 0) continue;
    seen |= bit;
    m_cache->tables[e->moduleId] = e->table;
  }
  m_cache->resolved = true;
}

void ModuleLink::FillUnits() const {
  if (m_units == nullptr || m_units->filled) return;
  const host::PanelServicesTable* panels = Panels();
  if (panels == nullptr || panels->get_units_enum == nullptr) return;
  for (size_t i = 0; i < m_unitCount; ++i) m_units->*(m_unitNames[i].id) = panels->get_units_enum(m_unitNames[i].name);
  m_units->filled = true;
}

void* ModuleLink::FirstElement() const {
  if (m_gauges == nullptr) return nullptr;
  const host::GAUGEHDR* first = m_gauges[0];
  if (first == nullptr || first->elements_list == nullptr) return nullptr;
  return *first->elements_list;
}

void ModuleLink::BindToken(host::MODULE_VAR& record, int32_t tokenId) const {
  // The id goes in before the call, since the host binds the record from it.
  record.id = tokenId;
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->initialize_var != nullptr) panels->initialize_var(&record);
}

void ModuleLink::RefreshToken(host::MODULE_VAR& record) const {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->lookup_var != nullptr) panels->lookup_var(&record);
}

}  // namespace gaugekit
