// Handle of one host named variable (gaugekit::NamedVar) on zentasys's host
// link, keeping a copy of its name: names longer than 511 characters are cut,
// and the cut name is the one registered. A name that any gauge already
// registered is shared.
#pragma once

#include <cstddef>

#include "gaugekit/NamedVar.h"
#include "zentasys/frame/HostServices.h"

constexpr size_t kNamedVarNameChars = 512;

class CNamedVar : public gaugekit::NameCopy<kNamedVarNameChars>, public gaugekit::NamedVar {
 public:
  CNamedVar(const char* varName, bool unregister)
      : NameCopy(varName), NamedVar(ZentasysLink(), name, unregister) {}
};
