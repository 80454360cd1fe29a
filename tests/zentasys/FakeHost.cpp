/*
 * Implements a simulator host in memory. The module under test calls through ImportTable into the
 * static functions here, which log their arguments in g_state and answer from it; tests arrange
 * and inspect that same state through Fake() and the helpers. Reset must come first, because it
 * fills the function slots and builds the aircraft block, and Install then points ImportTable at
 * the tables. State and tables are single static objects, so their addresses stay the same across
 * resets and tests share them.
 */
#include "tests/zentasys/FakeHost.h"

#include <algorithm>
#include <cstring>

#include "zentasys/frame/HostServices.h"

namespace fakehost {
namespace {

State g_state;
host::PanelServicesTable g_panels;
host::EventHooksTable g_hooks;
host::FlightTable g_flight;
host::SimStateTable g_simState;
host::UserAircraftTable g_aircraft;

// Ids are positions in namedVars. The sign is tested before the cast, which turns away the -1 that
// stands for no such variable.
bool ValidId(int32_t id) { return id >= 0 && static_cast<size_t>(id) < g_state.namedVars.size(); }

void HOST_STDCALL InitializeVar(host::MODULE_VAR* var) {
  if (var == nullptr) return;
  g_state.initializedTokenIds.push_back(var->id);
}

void HOST_STDCALL LookupVar(host::MODULE_VAR* var) {
  if (var == nullptr) return;
  g_state.lookedUpTokenIds.push_back(var->id);
  // Token ids start at 1 and index tokenValues directly, which is why that array has one element
  // more than there are tokens. A record with an id outside the range is logged but keeps its
  // value.
  if (var->id >= 1 && var->id <= host::kTokenCount) var->var_value.n = g_state.tokenValues[var->id];
}

void HOST_STDCALL UnregisterVarByName(const char* name) {
  g_state.unregisteredNames.push_back(name != nullptr ? name : "");
}

// Only looks the name up: an unknown one gives -1 and is not registered.
int32_t HOST_STDCALL CheckNamedVariable(const char* name) {
  g_state.checkedNames.push_back(name != nullptr ? name : "");
  return NamedVariableId(name != nullptr ? name : "");
}

int32_t HOST_STDCALL RegisterNamedVariable(const char* name) {
  const std::string text = name != nullptr ? name : "";
  // Logged before the lookup, so registering an existing name also leaves an entry, although it
  // returns the old id and keeps the old value.
  g_state.registeredNames.push_back(text);
  const int32_t existing = NamedVariableId(text);
  if (existing != -1) return existing;
  g_state.namedVars.push_back({text, 0.0});
  // The new id is the last position: with two variables already present, the third gets id 2.
  return static_cast<int32_t>(g_state.namedVars.size() - 1);
}

// An unknown id answers 0 and is logged all the same, so a test can see calls made with a bad id.
double HOST_STDCALL GetTyped(int32_t id, int32_t units) {
  const double value = ValidId(id) ? g_state.namedVars[static_cast<size_t>(id)].value : 0.0;
  g_state.typedCalls.push_back({id, units, value, false});
  return value;
}

void HOST_STDCALL SetTyped(int32_t id, double value, int32_t units) {
  g_state.typedCalls.push_back({id, units, value, true});
  if (ValidId(id)) g_state.namedVars[static_cast<size_t>(id)].value = value;
}

const char* HOST_STDCALL NameOf(int32_t id) {
  // The pointer leads into the stored string, so it holds only until namedVars changes.
  return ValidId(id) ? g_state.namedVars[static_cast<size_t>(id)].name.c_str() : nullptr;
}

int32_t HOST_STDCALL GetUnitsEnum(const char* name) {
  g_state.unitLookups.push_back(name != nullptr ? name : "");
  return UnitsId(name);
}

// Token values and these are separate stores: this one is indexed by variable id, and an id that
// is negative or past the end gives 0.
double HOST_STDCALL AircraftVarGet(int32_t variableId, int32_t units, int32_t index) {
  g_state.aircraftVarCalls.push_back({variableId, units, index});
  if (variableId < 0 || static_cast<size_t>(variableId) >= g_state.aircraftVarValues.size()) return 0.0;
  return g_state.aircraftVarValues[static_cast<size_t>(variableId)];
}

void HOST_STDCALL TriggerKeyEvent(uint32_t eventId, uint32_t value) {
  g_state.sentKeyEvents.push_back({eventId, value});
}

// Registering the same pair twice keeps two entries, and the handler then runs twice for each
// event.
void HOST_STDCALL RegisterKeyHandler(host::KeyEventHandler handler, void* userData) {
  ++g_state.keyHandlerRegistrations;
  g_state.keyHandlers.push_back({handler, userData});
}

void HOST_STDCALL UnregisterKeyHandler(host::KeyEventHandler handler, void* userData) {
  // Counts the call even when nothing matches, so a test can tell a surplus call from a missing
  // one.
  ++g_state.keyHandlerUnregistrations;
  auto& handlers = g_state.keyHandlers;
  for (auto it = handlers.begin(); it != handlers.end(); ++it) {
    if (it->handler == handler && it->userData == userData) {
      // Removes a single entry, which needs both handler and userData to match. The erase
      // invalidates the iterator, hence the return straight after it.
      handlers.erase(it);
      return;
    }
  }
}

int32_t HOST_STDCALL RegisterHook(int32_t eventNumber, host::EventHook hook, uintptr_t, void* userData) {
  // The hook is stored whatever result the test has configured; the result affects only what the
  // caller is told.
  g_state.eventHooks.push_back({eventNumber, hook, userData});
  return g_state.hookRegistrationResult;
}

int32_t HOST_STDCALL UnregisterHook(int32_t eventNumber, host::EventHook hook, uintptr_t, void* userData) {
  auto& hooks = g_state.eventHooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if (it->eventNumber == eventNumber && it->hook == hook && it->userData == userData) {
      hooks.erase(it);
      return 1;
    }
  }
  return 0;
}

int32_t HOST_STDCALL GetCurrentFlight(void* block) {
  ++g_state.flightQueries;
  if (block == nullptr) return 0;
  char* path = static_cast<char*>(block) + host::kFlightPathOffset;
  const size_t room = host::kFlightBlockBytes - host::kFlightPathOffset;
  // Keeps one byte for the terminator, so a path that is too long is cut to room - 1 characters
  // and never runs past the block.
  const size_t n = std::min(g_state.currentFlightPath.size(), room - 1);
  std::memcpy(path, g_state.currentFlightPath.data(), n);
  path[n] = '\0';
  // With no flight the caller gets 0, and the path in its block is an empty string.
  return g_state.currentFlightPath.empty() ? 0 : 1;
}

int32_t HOST_STDCALL GetSimStopped() { return g_state.simStopped; }

int32_t HOST_STDCALL QueryHostState(int32_t, int32_t, double* out) {
  if (out != nullptr) *out = g_state.hostStateAnswer;
  return g_state.hostStateResult;
}

void** HOST_STDCALL GetUserAircraftData() {
  // The caller gets the address of the slot, not the block itself. That leaves two ways to fail: a
  // null return here, or a valid return whose slot holds null.
  return g_state.aircraftDataNull ? nullptr : &g_state.aircraftSlot;
}

}  // namespace

// The comparison is exact: "feet" gives 11, while "Feet" gives -1.
int32_t UnitsId(const char* name) {
  if (name == nullptr) return -1;
  for (const UnitId& u : kUnits) {
    if (std::strcmp(u.name, name) == 0) return u.id;
  }
  return -1;
}

State& Fake() { return g_state; }

// Starting from new objects undoes whatever a test changed in the state or nulled in a table.
// ImportTable is left alone, so an entry nulled through InstallTable stays null until Install runs
// again.
void Reset() {
  g_state = State();
  g_state.aircraftBlock.assign(kAircraftBlockBytes, 0);
  g_state.noseLeg.assign(kNoseLegBytes, 0);
  unsigned char* noseLeg = g_state.noseLeg.data();
  // The block holds the address of the nose leg's storage, copied bytewise because the offset need
  // not be aligned. Neither vector may be resized after this, or the addresses kept here and in
  // aircraftSlot would go stale.
  std::memcpy(g_state.aircraftBlock.data() + host::kAircraftNoseLegPointer, &noseLeg, sizeof(noseLeg));
  g_state.aircraftSlot = g_state.aircraftBlock.data();

  g_panels = host::PanelServicesTable{};
  g_panels.header.moduleId = host::kPanelsModule;
  g_panels.initialize_var = InitializeVar;
  g_panels.lookup_var = LookupVar;
  g_panels.unregister_var_by_name = UnregisterVarByName;
  g_panels.check_named_variable = CheckNamedVariable;
  g_panels.register_named_variable = RegisterNamedVariable;
  g_panels.get_named_variable_typed_value = GetTyped;
  g_panels.set_named_variable_typed_value = SetTyped;
  g_panels.get_name_of_named_variable = NameOf;
  g_panels.get_units_enum = GetUnitsEnum;
  g_panels.aircraft_varget = AircraftVarGet;
  g_panels.trigger_key_event = TriggerKeyEvent;
  g_panels.register_key_event_handler = RegisterKeyHandler;
  g_panels.unregister_key_event_handler = UnregisterKeyHandler;

  g_hooks = host::EventHooksTable{};
  g_hooks.register_event_hook = RegisterHook;
  g_hooks.unregister_event_hook = UnregisterHook;
  g_flight = host::FlightTable{};
  g_flight.get_current_flight = GetCurrentFlight;
  g_simState = host::SimStateTable{};
  g_simState.get_sim_stopped = GetSimStopped;
  g_simState.query_host_state = QueryHostState;
  g_aircraft = host::UserAircraftTable{};
  g_aircraft.get_user_aircraft_data = GetUserAircraftData;
}

void InstallTable(int32_t moduleId, void* table) {
  // The list ends at the entry whose moduleId is 0. A module that is not listed changes nothing.
  for (host::ImportEntry* e = ImportTable; e->moduleId != 0; ++e) {
    if (e->moduleId == moduleId) e->table = table;
  }
}

void Install() {
  InstallTable(host::kPanelsModule, &g_panels);
  InstallTable(host::kEventHooksModule, &g_hooks);
  InstallTable(host::kFlightModule, &g_flight);
  InstallTable(host::kSimStateModule, &g_simState);
  InstallTable(host::kUserAircraftModule, &g_aircraft);
  InstallTable(host::kHostDataModule, g_state.hostData);
}

void Uninstall() {
  for (host::ImportEntry* e = ImportTable; e->moduleId != 0; ++e) e->table = nullptr;
}

host::PanelServicesTable& Panels() { return g_panels; }
host::EventHooksTable& EventHooks() { return g_hooks; }
host::FlightTable& Flight() { return g_flight; }
host::SimStateTable& SimState() { return g_simState; }
host::UserAircraftTable& UserAircraft() { return g_aircraft; }

// Does not write to registeredNames, so that log shows only registrations made through the host
// table.
int32_t AddNamedVariable(const std::string& name, double value) {
  const int32_t existing = NamedVariableId(name);
  if (existing != -1) {
    g_state.namedVars[static_cast<size_t>(existing)].value = value;
    return existing;
  }
  g_state.namedVars.push_back({name, value});
  return static_cast<int32_t>(g_state.namedVars.size() - 1);
}

int32_t NamedVariableId(const std::string& name) {
  for (size_t i = 0; i < g_state.namedVars.size(); ++i) {
    if (g_state.namedVars[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// A missing variable and one that holds 0 look the same here; NamedVariableId tells them apart.
double NamedValue(const std::string& name) {
  const int32_t id = NamedVariableId(name);
  return id == -1 ? 0.0 : g_state.namedVars[static_cast<size_t>(id)].value;
}

void SetNamedValue(const std::string& name, double value) { AddNamedVariable(name, value); }

void SendKeyEvent(uint32_t eventId, uint32_t value) {
  // A handler may unregister itself while it runs.
  const std::vector<KeyHandler> handlers = g_state.keyHandlers;
  for (const KeyHandler& h : handlers) {
    if (h.handler != nullptr) h.handler(eventId, value, h.userData);
  }
}

void FireEventHook(int32_t eventNumber) {
  // Copied for the same reason as the key handlers: a hook may change the list while it runs.
  const std::vector<EventHookEntry> hooks = g_state.eventHooks;
  for (const EventHookEntry& h : hooks) {
    if (h.eventNumber == eventNumber && h.hook != nullptr) h.hook(0, 0, 0, h.userData);
  }
}

double ReadDouble(const unsigned char* block, size_t offset) {
  double value = 0.0;
  // memcpy allows any offset, where reading through a cast double pointer would require alignment.
  std::memcpy(&value, block + offset, sizeof(value));
  return value;
}

void WriteDouble(unsigned char* block, size_t offset, double value) {
  std::memcpy(block + offset, &value, sizeof(value));
}

// The first entry nulls a pointer in ImportTable, so it must be applied after Install and needs
// another Install to undo. The other three change the fake's own table or state, which Reset
// restores. The lambdas capture nothing, so they convert to plain function pointers.
const HostBreak kAircraftDataOutOfReach[4] = {
    {"no aircraft table", [] { InstallTable(host::kUserAircraftModule, nullptr); }},
    {"no aircraft function", [] { UserAircraft().get_user_aircraft_data = nullptr; }},
    {"function gives null", [] { Fake().aircraftDataNull = true; }},
    {"no aircraft block", [] { Fake().aircraftSlot = nullptr; }},
};

}  // namespace fakehost
