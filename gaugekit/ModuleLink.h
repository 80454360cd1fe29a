// What the kit knows of one gauge module: the tables it exchanges with the
// host (its ImportTable, and the gauge list of its Linkage) and its units
// table with the unit names to fill it from.
//
// Each module defines its own, constant-initialised, and hands it to the kit;
// the kit keeps no state and names no module symbol, so two modules linked
// into one program stay apart. Every host call below is skipped when the host
// did not fill the table or the slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gaugekit/UnitIds.h"
#include "host/GaugeFormats.h"
#include "host/HostTables.h"
#include "host/ImportTable.h"
#include "host/PanelServices.h"

namespace gaugekit {

class ModuleLink {
 public:
  // `imports`: the module's ImportTable ({0, null}-ended), written by the host
  // before module init. `gauges`: the null-ended gauge list of its Linkage, or
  // null when its gauge routines never reach an element list. `units` and
  // `unitNames`: the units table and the names to fill it from, in lookup order.
  template <size_t UnitCount>
  constexpr ModuleLink(host::ImportEntry* imports, host::GAUGEHDR* const* gauges, UnitIds* units,
                       const UnitName (&unitNames)[UnitCount])
      : m_imports(imports), m_gauges(gauges), m_units(units), m_unitNames(unitNames), m_unitCount(UnitCount) {}
  // A module that reads no named variables: no units table (FillUnits does nothing).
  constexpr ModuleLink(host::ImportEntry* imports, host::GAUGEHDR* const* gauges)
      : m_imports(imports), m_gauges(gauges), m_units(nullptr), m_unitNames(nullptr), m_unitCount(0) {}

  // The table the host wrote for `moduleId`, or null when it wrote none.
  template <typename Table>
  const Table* Find(int32_t moduleId) const {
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
  host::GAUGEHDR* const* m_gauges;
  UnitIds* m_units;
  const UnitName* m_unitNames;
  size_t m_unitCount;
};

// A token record's value as a double, as the host last left it.
inline double TokenValue(const host::MODULE_VAR& record) { return record.var_value.n; }

}  // namespace gaugekit
