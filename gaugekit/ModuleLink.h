// What the kit knows of one gauge module: the tables it exchanges with the
// host (its ImportTable, and the gauge list of its Linkage), the cache of
// the host tables its init found there, and its units table with the unit
// names to fill it from.
//
// Each module defines its own, constant-initialised, and hands it to the kit;
// the kit keeps no state of its own and names no module symbol: the cache
// and the units table belong to the module, so two modules linked into one
// program stay apart. Every host call below is skipped when the host did not
// fill the table or the slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gaugekit/UnitIds.h"
#include "host/GaugeFormats.h"
#include "host/HostTables.h"
#include "host/ImportTable.h"
#include "host/PanelServices.h"

namespace gaugekit {

// The host tables of one module as its ImportTable held them at the module's
// last init, by host module id (ids from 1 to kIds - 1; a table of another id
// is looked up in the ImportTable on every call). Zero-initialised static
// storage is an unresolved cache.
struct ImportCache {
  static constexpr int32_t kIds = 64;
  bool resolved = false;
  void* tables[kIds] = {};
};

class ModuleLink {
 public:
  // `imports`: the module's ImportTable ({0, null}-ended), written by the host
  // before module init; `cache`: the module's own cache of it (not null).
  // `gauges`: the null-ended gauge list of its Linkage, or null when its gauge
  // routines never reach an element list. `units` and `unitNames`: the units
  // table and the names to fill it from, in lookup order.
  template <size_t UnitCount>
  constexpr ModuleLink(host::ImportEntry* imports, ImportCache* cache, host::GAUGEHDR* const* gauges, UnitIds* units,
                       const UnitName (&unitNames)[UnitCount])
      : m_imports(imports),
        m_cache(cache),
        m_gauges(gauges),
        m_units(units),
        m_unitNames(unitNames),
        m_unitCount(UnitCount) {}
  // A module that reads no named variables: no units table (FillUnits does nothing).
  constexpr ModuleLink(host::ImportEntry* imports, ImportCache* cache, host::GAUGEHDR* const* gauges)
      : m_imports(imports), m_cache(cache), m_gauges(gauges), m_units(nullptr), m_unitNames(nullptr), m_unitCount(0) {}

  // Module init calls Resolve first: the tables the host wrote into the
  // ImportTable are taken once, so that a host call costs no walk of the
  // table. Every init takes them again (the host may hand in other tables
  // each time). Module deinit calls Forget last: until the next init, as
  // before the first, every call looks its table up in the ImportTable, which
  // the host may be rewriting.
  void Resolve() const noexcept;
  void Forget() const noexcept { m_cache->resolved = false; }

  // The table the host wrote for `moduleId`, or null when it wrote none.
  template <typename Table>
  const Table* Find(int32_t moduleId) const {
    if (m_cache->resolved && moduleId > 0 && moduleId < ImportCache::kIds) {
      return static_cast<const Table*>(m_cache->tables[moduleId]);
    }
    return static_cast<const Table*>(host::FindImport(m_imports, moduleId));
  }
  const host::PanelServicesTable* Panels() const { return Find<host::PanelServicesTable>(host::kPanelsModule); }

  // Looks the listed units up with get_units_enum, in list order, unless that
  // was done already. Without the panel services or the slot the table stays
  // unfilled, to be tried again by the next caller.
  void FillUnits() const;
  const UnitIds& Units() const { return *m_units; }  // only for a module with a units table

  // The first element of the first gauge in Linkage; null when there is none.
  void* FirstElement() const;

  // Sets the record's token id and binds it with initialize_var.
  void BindToken(host::MODULE_VAR& record, int32_t tokenId) const;
  // Refreshes the record's value with lookup_var.
  void RefreshToken(host::MODULE_VAR& record) const;

 private:
  host::ImportEntry* m_imports;
  ImportCache* m_cache;
  host::GAUGEHDR* const* m_gauges;
  UnitIds* m_units;
  const UnitName* m_unitNames;
  size_t m_unitCount;
};

// A token record's value as a double, as the host last left it.
inline double TokenValue(const host::MODULE_VAR& record) { return record.var_value.n; }

}  // namespace gaugekit
