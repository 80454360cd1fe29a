// Handle of one host named variable, holding only the host's id and whether
// to unregister the variable on destruction; the name is asked of the host
// when it is needed. A name that any gauge already registered is shared.
#pragma once

#include <cstdint>

namespace navcomplex {

class CNamedVar {
 public:
  // Checks for an existing variable of `name`, registers one when there is
  // none. The id stays -1 when the host cannot give one; Get and Set then
  // pass -1 on to the host. The first handle fills the units table.
  CNamedVar(const char* name, bool unregisterOnDestroy);
  // With the unregister flag set and a valid id, removes the variable from
  // the host under the name the host gives for the id.
  ~CNamedVar();
  CNamedVar(const CNamedVar&) = delete;
  CNamedVar& operator=(const CNamedVar&) = delete;

  // Typed read and write in a host units id; 0 without the host's slot.
  double Get(int32_t units) const;
  void Set(double value, int32_t units);
  // The value truncated toward zero, as switches are read. Values beyond the
  // int32 range saturate; NaN reads 0.
  int32_t GetSwitch() const;

  int32_t id;
  bool unregisterOnDestroy;
};

// Truncation toward zero to an int32, saturating; NaN gives 0.
int32_t TruncateToInt32(double value);

}  // namespace navcomplex
