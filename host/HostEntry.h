// Every function the host calls runs its body through HostEntry, so that no
// C++ exception (an allocation failure, say) ever unwinds into the host.
#pragma once

namespace host {

template <typename Body>
void HostEntry(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace host
