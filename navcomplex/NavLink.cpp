#include "navcomplex/NavLink.h"

#include "navcomplex/ModuleEntry.h"
#include "navcomplex/NavUnits.h"

namespace navcomplex {

const gaugekit::ModuleLink& NavLink() {
  static constexpr gaugekit::ModuleLink link(ImportTable, Linkage.gauge_header_ptr, &g_units, kNavUnitNames);
  return link;
}

}  // namespace navcomplex
