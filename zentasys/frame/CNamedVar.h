// Handle of one host named variable. A name that any gauge already
// registered is shared, not registered twice. Values are doubles in a host
// units id; the host converts between units of one kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/PanelServices.h"

constexpr size_t kNamedVarNameChars = 512;

class CNamedVar {
 public:
  // Names longer than 511 characters are cut. The id stays -1 when the host
  // cannot register the name; Get and Set then pass -1 on to the host.
  CNamedVar(const char* name, bool unregisterOnDestroy);
  ~CNamedVar();
  CNamedVar(const CNamedVar&) = delete;
  CNamedVar& operator=(const CNamedVar&) = delete;

  double Get(int32_t units) const;
  void Set(double value, int32_t units);

  int32_t id;
  bool unregisterOnDestroy;
  const host::PanelServicesTable* panels;
  char name[kNamedVarNameChars];
};
