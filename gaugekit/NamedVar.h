// Handle of one host named variable. A name that any gauge already registered
// is shared, not registered twice. Values are doubles in a host units id; the
// host converts between units of one kind.
//
// A module wraps it in its own CNamedVar bound to its ModuleLink. The handle
// itself holds no name: it uses the caller's text while it registers and asks
// the host for the name when it unregisters. A module that wants the name at
// hand puts NameCopy before NamedVar among its bases and registers the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gaugekit/ModuleLink.h"

namespace gaugekit {

class NamedVar {
 public:
  // Checks for an existing variable of `name`, registers one when there is
  // none. The id stays -1 when the host cannot give one (or `name` is null);
  // Get and Set then pass -1 on to the host. Fills the module's units table
  // when it is not filled yet.
  NamedVar(const ModuleLink& link, const char* name, bool unregisterOnDestroy);
  // With the unregister flag set and a valid id, removes the variable from
  // the host under the name the host gives for the id.
  ~NamedVar();
  NamedVar(const NamedVar&) = delete;
  NamedVar& operator=(const NamedVar&) = delete;

  // Typed read in a host units id; 0 without the host's slot.
  double Get(int32_t units) const;
  // Typed write; skipped without the host's slot.
  void Set(double value, int32_t units);
  // The value in "number" truncated toward zero, as switches are read (see
  // TruncateToInt32).
  int32_t GetSwitch() const;

  int32_t id;
  bool unregisterOnDestroy;

 private:
  const ModuleLink* m_link;
};

// A handle's own copy of its name: at most Chars - 1 characters, cut there;
// a null name is kept as "".
template <size_t Chars>
struct NameCopy {
  static_assert(Chars > 0, "a name copy holds at least its terminator");
  explicit NameCopy(const char* source) {
    // The name and its terminator only: nothing reads past the terminator.
    const size_t length = source != nullptr ? strnlen(source, Chars - 1) : 0;
    std::memcpy(name, source != nullptr ? source : "", length);
    name[length] = '\0';
  }
  char name[Chars];
};

// Truncation toward zero to an int32, saturating at the int32 limits; NaN gives 0.
int32_t TruncateToInt32(double value);

}  // namespace gaugekit
