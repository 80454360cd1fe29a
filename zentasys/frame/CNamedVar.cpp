/*
 * Binds a name to a host variable id at construction and passes later reads and writes to the host
 * by that id. Host slots are tested before use: without them a read gives 0 and a write does
 * nothing.
 */
#include "zentasys/frame/CNamedVar.h"

#include <cstring>

#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/UnitsTable.h"

CNamedVar::CNamedVar(const char* varName, bool unregister)
    : id(-1), unregisterOnDestroy(unregister), panels(HostPanels()) {
  name[0] = '\0';
  if (varName != nullptr) {
    // strncpy adds no terminator when the name fills the space, hence the zero in the last place.
    std::strncpy(name, varName, kNamedVarNameChars - 1);
    name[kNamedVarNameChars - 1] = '\0';
  }
  if (panels != nullptr && panels->check_named_variable != nullptr) id = panels->check_named_variable(name);
  if (id == -1 && panels != nullptr && panels->register_named_variable != nullptr) {
    id = panels->register_named_variable(name);
  }
  FillUnitsTable();
}

CNamedVar::~CNamedVar() {
  if (!unregisterOnDestroy || id == -1 || panels == nullptr) return;
  if (panels->get_name_of_named_variable == nullptr || panels->unregister_var_by_name == nullptr) return;
  // The host unregisters by name, and the name used is the one it reports for this id, not the
  // copy kept here.
  const char* hostName = panels->get_name_of_named_variable(id);
  if (hostName != nullptr) panels->unregister_var_by_name(hostName);
}

double CNamedVar::Get(int32_t units) const {
  if (panels == nullptr || panels->get_named_variable_typed_value == nullptr) return 0.0;
  return panels->get_named_variable_typed_value(id, units);
}

void CNamedVar::Set(double value, int32_t units) {
  if (panels == nullptr || panels->set_named_variable_typed_value == nullptr) return;
  panels->set_named_variable_typed_value(id, value, units);
}
