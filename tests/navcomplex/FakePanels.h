// A fake host for navcomplex's unit tests: a panel-services table of static
// functions over one process-wide state that records what the module asked.
// Named variables hold base units (ratio, degree, metre, metre per second)
// and convert typed reads and writes as the host does.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/PanelServices.h"

namespace fake {

enum Units : int32_t {
  kBool = 1,
  kNumber,
  kDegree,
  kRadian,
  kFeetPerSecond,
  kKilometerPerHour,
  kKilometer,
  kMetersPerSecond,
  kMeters,
};

struct KeyEvent {
  uint32_t id;
  uint32_t value;
};

struct ElementCall {
  std::string routine;
  void* element;
  uintptr_t argument;
};

struct NamedVar {
  std::string name;
  double baseValue = 0.0;
  bool live = true;
};

struct PanelsState {
  std::array<double, 909> tokens{};
  std::map<int32_t, double> aircraftVars;
  std::vector<NamedVar> vars;
  std::vector<KeyEvent> keyEvents;
  std::vector<ElementCall> elementCalls;
  std::vector<std::string> unregistered;
  std::vector<int32_t> initializedTokens;
  int registrations = 0;
  int unitsLookups = 0;
  std::vector<std::string> unitsNames;  // in the order asked
  int lookups = 0;
  int setCalls = 0;
};

// Fills a fresh table and state, hands the table to navcomplex through its
// ImportTable, and returns the module to its just-loaded state (no objects,
// flags clear, units table unfilled, previous V 0, generator unseeded). The
// random source draws from `Draws()` in turn (wrapping), 0 when empty.
void Install();
// Removes the table from ImportTable (the module then sees no host).
void Uninstall();
// Destroys any instrument objects through the disconnect service.
void DestroyObjects();

PanelsState& State();
host::PanelServicesTable& Table();
std::vector<int32_t>& Draws();
int SeedCalls();

// Named-variable access as the panel would do it (registers when needed).
void SetVar(const std::string& name, double value, int32_t units);
double GetVar(const std::string& name, int32_t units);
bool HasVar(const std::string& name);  // registered and not removed
double ToBase(double value, int32_t units);
double FromBase(double base, int32_t units);

}  // namespace fake
