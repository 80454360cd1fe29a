// A fake simulator host for unit tests of zentasys: the panel-services table
// and the further host tables (event hooks, current flight, sim state, user
// aircraft, host data block), each slot a static function that records the
// call into one process-wide state and answers from it.
//
// Use:
//   fakehost::Reset();    // fresh state, every slot filled
//   fakehost::Install();  // the module's ImportTable points at the fake's tables
//   ... drive the module code ...
//   fakehost::Uninstall();  // every ImportTable pointer null again
//
// A test may null a slot (fakehost::Panels().lookup_var = nullptr) or a
// whole table (Install() then fakehost::InstallTable(id, nullptr)) to
// exercise the missing-host paths. Reset() restores everything.
//
// Named variables: ids are positions in State::namedVars, names are unique,
// values are stored raw (no unit conversion: a typed get returns the stored
// value whatever the units); every typed call records the units it asked.
// The units table is small and fixed (kUnits); an unknown unit name gives -1.
//
// The user aircraft block is kAircraftBlockBytes of zeros with the address of
// the nose-leg structure (kNoseLegBytes) stored, unaligned and pointer-wide,
// at host::kAircraftNoseLegPointer. Read placed doubles with ReadDouble.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostTables.h"
#include "host/PanelServices.h"
#include "host/Tokens.h"

namespace fakehost {

// The fake's units ids, by name.
struct UnitId {
  const char* name;
  int32_t id;
};
inline constexpr UnitId kUnits[] = {
    {"bool", 1},           {"number", 2},    {"degree", 3},  {"radian", 4},  {"feet per second", 5},
    {"kilometer per hour", 6}, {"kilometer", 7}, {"meters per second", 8}, {"meters", 9}, {"percent", 10},
    {"feet", 11},
};
int32_t UnitsId(const char* name);  // -1 when the fake does not know it

struct NamedVariable {
  std::string name;
  double value;
};

struct TypedCall {  // one get_/set_named_variable_typed_value call
  int32_t id;
  int32_t units;
  double value;  // the value set, or the value answered
  bool isSet;
};

struct KeyEvent {
  uint32_t eventId;
  uint32_t value;
};

struct KeyHandler {
  host::KeyEventHandler handler;
  void* userData;
};

struct EventHookEntry {
  int32_t eventNumber;
  host::EventHook hook;
  void* userData;
};

struct AircraftVarCall {
  int32_t variableId;
  int32_t units;
  int32_t index;
};

constexpr size_t kAircraftBlockBytes = 0x4200;
constexpr size_t kNoseLegBytes = 0x80;

struct State {
  // Panel services.
  std::vector<NamedVariable> namedVars;
  std::vector<std::string> checkedNames;     // check_named_variable arguments
  std::vector<std::string> registeredNames;  // register_named_variable arguments
  std::vector<std::string> unregisteredNames;
  std::vector<TypedCall> typedCalls;
  std::vector<std::string> unitLookups;  // get_units_enum arguments
  double tokenValues[host::kTokenCount + 1] = {};  // what lookup_var writes into record i
  std::vector<int32_t> initializedTokenIds;        // initialize_var, record ids in call order
  std::vector<int32_t> lookedUpTokenIds;           // lookup_var, record ids in call order
  std::vector<double> aircraftVarValues;           // by variable id; 0 beyond the end
  std::vector<AircraftVarCall> aircraftVarCalls;
  std::vector<KeyEvent> sentKeyEvents;  // trigger_key_event
  std::vector<KeyHandler> keyHandlers;  // registered and not yet unregistered
  int keyHandlerRegistrations = 0;
  int keyHandlerUnregistrations = 0;
  // Event hooks (module 1).
  std::vector<EventHookEntry> eventHooks;
  int32_t hookRegistrationResult = 1;
  // Current flight (module 44): the path without extension; empty gives none.
  std::string currentFlightPath;
  int flightQueries = 0;
  // Sim state (module 3).
  int32_t simStopped = 0;
  double hostStateAnswer = 0.0;  // query_host_state's output value
  int32_t hostStateResult = 1;
  // Host data block (module 2).
  unsigned char hostData[host::kHostDataBytes] = {};
  // User aircraft (module 25): aircraftSlot is what get_user_aircraft_data's
  // pointer addresses; null it (or noseLeg's address in the block) to
  // simulate a host without them.
  std::vector<unsigned char> aircraftBlock;
  std::vector<unsigned char> noseLeg;
  void* aircraftSlot = nullptr;
  bool aircraftDataNull = false;  // get_user_aircraft_data itself returns null
};

State& Fake();

// Fresh state and fully filled tables; does not touch ImportTable.
void Reset();
// Points every ImportTable entry the fake serves at its table.
void Install();
// Sets the ImportTable entry of `moduleId` (when listed) to `table`.
void InstallTable(int32_t moduleId, void* table);
// Nulls every ImportTable pointer.
void Uninstall();

host::PanelServicesTable& Panels();
host::EventHooksTable& EventHooks();
host::FlightTable& Flight();
host::SimStateTable& SimState();
host::UserAircraftTable& UserAircraft();

// Named-variable helpers for arranging and checking a test.
int32_t AddNamedVariable(const std::string& name, double value);  // as another gauge would
int32_t NamedVariableId(const std::string& name);                 // -1 when none
double NamedValue(const std::string& name);                       // 0 when none
void SetNamedValue(const std::string& name, double value);        // registers when missing

// Delivers a key event to every registered handler, in registration order.
void SendKeyEvent(uint32_t eventId, uint32_t value);
// Calls every hook registered for `eventNumber`.
void FireEventHook(int32_t eventNumber);

// Ways a host can leave its user aircraft's data out of reach, for tests of
// the systems that write into it.
struct HostBreak {
  const char* what;
  void (*apply)();
};
extern const HostBreak kAircraftDataOutOfReach[4];

// A double at a byte offset of a block (unaligned).
double ReadDouble(const unsigned char* block, size_t offset);
void WriteDouble(unsigned char* block, size_t offset, double value);

}  // namespace fakehost
