// navcomplex as its unit tests see it: the stand-in host's core around the
// module's ImportTable (testhost::HostFixture), the module returned to its
// just-loaded state (no instrument objects, flags clear, units table
// unfilled, previous V 0, generator unseeded), and the random draws scripted
// through the module's random source: Draws() are drawn in turn, wrapping,
// 0 when empty. Destruction disconnects every gauge while the host is still
// there, then gives the module back the C library generator.
#pragma once

#include <cstdint>
#include <vector>

#include "navcomplex/ModuleEntry.h"
#include "tests/support/HostFixture.h"

namespace navtest {

class NavHost : public testhost::HostFixture {
 public:
  NavHost();
  ~NavHost();

  std::vector<int32_t>& Draws();
  int SeedCalls() const;

  void SetToken(int32_t id, double value) { Host().SetToken(id, value); }
  double Token(int32_t id) { return Host().Token(id); }
  // Moves the host's ELAPSED_SECONDS on by `dtSec`.
  void AdvanceClock(double dtSec);
};

// Disconnects all three gauges: every instrument object is destroyed.
void DestroyInstruments();

}  // namespace navtest
