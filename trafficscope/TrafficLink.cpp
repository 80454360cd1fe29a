/*
 * Holds the import cache and the single constant link over it, through which token records get
 * their first reading.
 */
#include "trafficscope/TrafficLink.h"

#include "trafficscope/ModuleEntry.h"

namespace trafficscope {

namespace {
gaugekit::ImportCache g_imports;
}

const gaugekit::ModuleLink& TrafficLink() {
  static constexpr gaugekit::ModuleLink link(ImportTable, &g_imports, Linkage.gauge_header_ptr);
  return link;
}

void StartToken(host::MODULE_VAR& record, int32_t tokenId) {
  // Cleared first, so a skipped refresh leaves no stale value.
  record = host::MODULE_VAR{};
  record.id = tokenId;
  TrafficLink().RefreshToken(record);
  record.var_old = record.var_value;
}

}  // namespace trafficscope
