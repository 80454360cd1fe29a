/*
 * Plays the host for the module under test with plain functions that work on file-level globals,
 * since table slots hold bare function pointers. The module's calls arrive through the table that
 * Install puts into ImportTable, and the functions answer from g_state and note there what was
 * asked. Tests prepare and inspect the same state through the accessors at the end. All of it is
 * shared by the whole process, so a test must call Install first to avoid seeing what an earlier
 * one left.
 */
#include "FakePanels.h"

#include <cstring>

#include "navcomplex/CGyroUnit.h"
#include "navcomplex/CSystemANU.h"
#include "navcomplex/GaugeCallbacks.h"
#include "navcomplex/ModuleEntry.h"
#include "navcomplex/NavUnits.h"
#include "navcomplex/RandomSource.h"

namespace fake {
namespace {

PanelsState g_state;
host::PanelServicesTable g_table{};
std::vector<int32_t> g_draws;
size_t g_nextDraw = 0;
int g_seedCalls = 0;

constexpr double kPi = 3.14159265358979323846;

// Gives the number of base units in one typed unit: 360 km/h is 360 / 3.6 = 100 m/s. Units already
// in base form, and unknown ids such as -1, pass through unscaled.
double Factor(int32_t units) {
  switch (units) {
    case kRadian: return 180.0 / kPi;
    case kFeetPerSecond: return 0.3048;
    case kKilometerPerHour: return 1.0 / 3.6;
    case kKilometer: return 1000.0;
    default: return 1.0;
  }
}

// An id is an index into vars. Null comes back for -1, for an id past the end and for a removed
// variable; a pointer it does return holds until vars is reallocated.
NamedVar* Find(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= g_state.vars.size() || !g_state.vars[id].live) return nullptr;
  return &g_state.vars[id];
}

void ElementQuery(void* e) { g_state.elementCalls.push_back({"query", e, 0}); }
void ElementInstall(void* e, void* resource) {
  g_state.elementCalls.push_back({"install", e, reinterpret_cast<uintptr_t>(resource)});
}
void ElementInitialize(void* e) { g_state.elementCalls.push_back({"initialize", e, 0}); }
void ElementUpdate(void* e) { g_state.elementCalls.push_back({"update", e, 0}); }
void ElementGenerate(void* e, uint32_t phase) { g_state.elementCalls.push_back({"generate", e, phase}); }
void ElementPlot(void* e) { g_state.elementCalls.push_back({"plot", e, 0}); }
void ElementKill(void* e) { g_state.elementCalls.push_back({"kill", e, 0}); }

void InitializeVar(host::MODULE_VAR* var) {
  g_state.initializedTokens.push_back(var->id);
  // Ids 1 to 908 have a value in tokens; for others var_value is left as it was.
  if (var->id > 0 && var->id <= 908) var->var_value.n = g_state.tokens[var->id];
}
void LookupVar(host::MODULE_VAR* var) {
  ++g_state.lookups;
  if (var->id > 0 && var->id <= 908) var->var_value.n = g_state.tokens[var->id];
}
void UnregisterVarByName(const char* name) {
  g_state.unregistered.push_back(name);
  for (NamedVar& v : g_state.vars) {
    // The entry stays in place, marked as not live, because erasing it would shift the ids of the
    // variables behind it.
    if (v.live && v.name == name) v.live = false;
  }
}
int32_t CheckNamedVariable(const char* name) {
  for (size_t i = 0; i < g_state.vars.size(); ++i) {
    if (g_state.vars[i].live && g_state.vars[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}
int32_t RegisterNamedVariable(const char* name) {
  ++g_state.registrations;
  g_state.vars.push_back({name, 0.0, true});
  return static_cast<int32_t>(g_state.vars.size() - 1);
}
double GetTyped(int32_t id, int32_t units) {
  NamedVar* v = Find(id);
  return v != nullptr ? FromBase(v->baseValue, units) : 0.0;
}
void SetTyped(int32_t id, double value, int32_t units) {
  ++g_state.setCalls;
  NamedVar* v = Find(id);
  if (v != nullptr) v->baseValue = ToBase(value, units);
}
const char* NameOf(int32_t id) {
  NamedVar* v = Find(id);
  return v != nullptr ? v->name.c_str() : nullptr;
}
int32_t UnitsEnum(const char* name) {
  ++g_state.unitsLookups;
  g_state.unitsNames.push_back(name);
  // The order must follow the Units enum, which starts at 1: "degree" is at index 2 and yields 3,
  // kDegree.
  const char* names[] = {"bool",  "number", "degree", "radian", "feet per second", "kilometer per hour",
                         "kilometer", "meters per second", "meters"};
  for (int i = 0; i < 9; ++i) {
    if (std::strcmp(names[i], name) == 0) return i + 1;
  }
  return -1;
}
double AircraftVarGet(int32_t id, int32_t units, int32_t) {
  auto it = g_state.aircraftVars.find(id);
  return it != g_state.aircraftVars.end() ? FromBase(it->second, units) : 0.0;
}
void TriggerKeyEvent(uint32_t id, uint32_t value) { g_state.keyEvents.push_back({id, value}); }

void SeedFixed(uint32_t) { ++g_seedCalls; }
// Wraps around, so draws of 5 and 9 come out as 5, 9, 5. Refilling Draws() does not rewind
// g_nextDraw; Install does.
int32_t DrawFixed() {
  if (g_draws.empty()) return 0;
  const int32_t value = g_draws[g_nextDraw % g_draws.size()];
  ++g_nextDraw;
  return value;
}
const navcomplex::RandomSource kFixedSource = {SeedFixed, DrawFixed};

}  // namespace

double ToBase(double value, int32_t units) { return value * Factor(units); }
double FromBase(double base, int32_t units) { return base / Factor(units); }

void DestroyObjects() {
  navcomplex::KS8GaugeCallback(nullptr, host::kServiceDisconnect, 0);
  navcomplex::DISSGaugeCallback(nullptr, host::kServiceDisconnect, 0);
  navcomplex::ANUGaugeCallback(nullptr, host::kServiceDisconnect, 0);
}

void Install() {
  // Must come before the state is replaced: resetting the module state below drops its object
  // pointers, and objects still alive then could no longer be destroyed.
  DestroyObjects();
  g_state = PanelsState{};
  g_state.keyEvents.reserve(1 << 16);
  // NameOf hands out pointers into these entries, so the reserve keeps them valid until more than
  // 256 variables exist.
  g_state.vars.reserve(256);
  g_draws.clear();
  g_nextDraw = 0;
  g_seedCalls = 0;
  g_table = host::PanelServicesTable{};
  g_table.header.moduleId = 0x0F;
  g_table.element_list_query = ElementQuery;
  g_table.element_list_install = ElementInstall;
  g_table.element_list_initialize = ElementInitialize;
  g_table.element_list_update = ElementUpdate;
  g_table.element_list_generate = ElementGenerate;
  g_table.element_list_plot = ElementPlot;
  g_table.element_list_kill = ElementKill;
  g_table.initialize_var = InitializeVar;
  g_table.lookup_var = LookupVar;
  g_table.unregister_var_by_name = UnregisterVarByName;
  g_table.check_named_variable = CheckNamedVariable;
  g_table.register_named_variable = RegisterNamedVariable;
  g_table.get_named_variable_typed_value = GetTyped;
  g_table.set_named_variable_typed_value = SetTyped;
  g_table.get_name_of_named_variable = NameOf;
  g_table.get_units_enum = UnitsEnum;
  g_table.aircraft_varget = AircraftVarGet;
  g_table.trigger_key_event = TriggerKeyEvent;
  ImportTable[0].table = &g_table;

  navcomplex::NavModuleState& module = navcomplex::ModuleState();
  module = navcomplex::NavModuleState{};
  navcomplex::g_units = navcomplex::NavUnits{};
  navcomplex::g_previousVKm = 0.0;
  navcomplex::g_gyroRandomSeeded = false;
  navcomplex::SetRandomSource(&kFixedSource);
}

void Uninstall() {
  // Runs while the table is still in ImportTable, because the KS-8 removes its course signals
  // through the host as it is destroyed.
  DestroyObjects();
  ImportTable[0].table = nullptr;
  navcomplex::SetRandomSource(nullptr);
}

PanelsState& State() { return g_state; }
host::PanelServicesTable& Table() { return g_table; }
std::vector<int32_t>& Draws() { return g_draws; }
int SeedCalls() { return g_seedCalls; }

// Works on vars directly so that registrations and setCalls keep counting the module's own calls
// and not the test's.
void SetVar(const std::string& name, double value, int32_t units) {
  int32_t id = CheckNamedVariable(name.c_str());
  if (id == -1) {
    g_state.vars.push_back({name, 0.0, true});
    id = static_cast<int32_t>(g_state.vars.size() - 1);
  }
  g_state.vars[id].baseValue = ToBase(value, units);
}

// A missing variable reads as 0.0, the same as one holding zero; HasVar tells them apart.
double GetVar(const std::string& name, int32_t units) { return GetTyped(CheckNamedVariable(name.c_str()), units); }

bool HasVar(const std::string& name) { return CheckNamedVariable(name.c_str()) != -1; }

}  // namespace fake
