/*
 * Ties a host variable's id to the lifetime of a handle. The link is kept by address and used by
 * each read, write and the destructor, so it must outlive the handle.
 */
#include "gaugekit/NamedVar.h"

#include <cmath>

namespace gaugekit {

NamedVar::NamedVar(const ModuleLink& link, const char* name, bool unregister)
    : id(-1), unregisterOnDestroy(unregister), m_link(&link) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && name != nullptr) {
    if (panels->check_named_variable != nullptr) id = panels->check_named_variable(name);
    // Also reached when the check slot is missing, as id is then still -1.
    if (id == -1 && panels->register_named_variable != nullptr) id = panels->register_named_variable(name);
  }
  // Runs even when no id was obtained, so the units are filled regardless of this variable.
  link.FillUnits();
}

NamedVar::~NamedVar() {
  if (!unregisterOnDestroy || id == -1) return;
  const host::PanelServicesTable* panels = m_link->Panels();
  if (panels == nullptr || panels->get_name_of_named_variable == nullptr ||
      panels->unregister_var_by_name == nullptr) {
    return;
  }
  const char* hostName = panels->get_name_of_named_variable(id);
  if (hostName != nullptr) panels->unregister_var_by_name(hostName);
}

double NamedVar::Get(int32_t units) const {
  const host::PanelServicesTable* panels = m_link->Panels();
  if (panels == nullptr || panels->get_named_variable_typed_value == nullptr) return 0.0;
  return panels->get_named_variable_typed_value(id, units);
}

void NamedVar::Set(double value, int32_t units) {
  const host::PanelServicesTable* panels = m_link->Panels();
  if (panels == nullptr || panels->set_named_variable_typed_value == nullptr) return;
  panels->set_named_variable_typed_value(id, value, units);
}

// Needs a link with a units table, as Units dereferences it.
int32_t NamedVar::GetSwitch() const { return TruncateToInt32(Get(m_link->Units().number)); }

int32_t TruncateToInt32(double value) {
  // A plain cast of NaN or an out-of-range double is undefined behaviour.
  if (std::isnan(value)) return 0;
  // Both limits are tested before the cast: 3e9 gives 2147483647, while -2.9 passes through and
  // becomes -2.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

}  // namespace gaugekit
