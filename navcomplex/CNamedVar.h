// Handle of one host named variable (gaugekit::NamedVar) on navcomplex's host
// link. It keeps no copy of its name; a name that any gauge already
// registered is shared.
#pragma once

#include "gaugekit/NamedVar.h"
#include "gaugekit/VariableUnits.h"
#include "navcomplex/NavLink.h"

namespace navcomplex {

class CNamedVar : public gaugekit::NamedVar {
 public:
  CNamedVar(const char* name, bool unregister) : NamedVar(NavLink(), name, unregister) {}
  // One of the variables NavNames.h lists, by its name.
  CNamedVar(const gaugekit::VariableUnit& variable, bool unregister) : CNamedVar(variable.name, unregister) {}
};

using gaugekit::TruncateToInt32;

}  // namespace navcomplex
