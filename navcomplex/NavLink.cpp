/*
 * Joins the import table, gauge list, units and import cache into one link that all callers share.
 */
#include "navcomplex/NavLink.h"

#include "navcomplex/ModuleEntry.h"
#include "navcomplex/NavUnits.h"

namespace navcomplex {

namespace {
gaugekit::ImportCache g_imports;
}

const gaugekit::ModuleLink& NavLink() {
  // Holds addresses only, so it is built at compile time and does not depend on initialization
  // order.
  static constexpr gaugekit::ModuleLink link(ImportTable, &g_imports, Linkage.gauge_header_ptr, &g_units,
                                             kNavUnitNames);
  return link;
}

}  // namespace navcomplex
