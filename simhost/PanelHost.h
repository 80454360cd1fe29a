// The stand-in host's panel side: the state behind every host table a module
// can ask for (panel services, event hooks, current flight, sim state, user
// aircraft, host data), and the tables themselves. One PanelHost serves all
// modules of the process, as the simulator does; the tables' functions reach
// it through a process-wide pointer set while it is alive (without one they
// answer as a host with nothing to give). For tests it can keep a journal of
// what modules asked, and its tables' slots can be taken away one by one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/HostTables.h"
#include "host/PanelServices.h"
#include "host/Tokens.h"
#include "simhost/NamedVariables.h"

namespace simhost {

struct KeyEventRecord {
  uint64_t frame;
  double timeSec;
  uint32_t eventId;
  uint32_t value;
};

// The element-list services, by the name of the routine that calls them.
enum class ElementRoutine { Query, Install, Initialize, Update, Generate, Plot, Erase, Kill };

// What modules asked of the host, call by call, in call order. Kept only while
// recording is on (PanelHost::SetRecording): a long run would keep every call.
struct HostJournal {
  struct TypedCall {
    int32_t id;
    int32_t units;
    double value;  // the value set, or the value answered
    bool isSet;
  };
  struct ElementCall {
    ElementRoutine routine;
    void* element;
    uintptr_t argument;  // install: the resource handle; generate: the phase; else 0
  };
  struct AircraftVarCall {
    int32_t id;
    int32_t units;
    int32_t index;
  };

  std::vector<std::string> checkedNames;       // check_named_variable
  std::vector<std::string> registeredNames;    // register_named_variable
  std::vector<std::string> unregisteredNames;  // unregister_var_by_name
  std::vector<std::string> unitLookups;        // get_units_enum
  std::vector<TypedCall> typedCalls;           // get_/set_named_variable_typed_value
  std::vector<int32_t> initializedTokens;      // initialize_var, by token id
  std::vector<int32_t> lookedUpTokens;         // lookup_var, by token id
  std::vector<ElementCall> elementCalls;
  std::vector<AircraftVarCall> aircraftVarCalls;
  uint64_t keyHandlerRegistrations = 0;
  uint64_t keyHandlerUnregistrations = 0;

  size_t SetCount() const;  // typed calls that set a value
};

// Ways the user aircraft's data can be out of reach of a module, as a host
// may leave it. (A missing table or slot is arranged through the tables.)
enum class AircraftDataGap {
  None,
  NullAnswer,     // get_user_aircraft_data answers null
  NoBlock,        // its pointer addresses a null block
  NoNoseLegData,  // the block holds a null nose-leg pointer
};

class PanelHost {
 public:
  PanelHost();
  ~PanelHost();
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;

  // The table a module asked for by host module id, or null for ids this host
  // does not serve (the module then finds a null pointer, as it may in the sim).
  void* Table(int32_t moduleId);
  // Withholds the table of `moduleId` from modules loaded from now on (Table
  // answers null for it), as a host without that table would; false gives it
  // again.
  void Withhold(int32_t moduleId, bool withheld);
  // The host module ids this host serves a table for.
  static std::vector<int32_t> ServedTables();

  // Token values, by id 1..908, as lookup_var hands them out.
  void SetToken(int32_t id, double value);
  double Token(int32_t id) const;

  // Aircraft variables, in base units of their kind (Units.h); a read
  // converts into the units asked for. The host's own ids (1 to
  // host::kAircraftVarCount) are kept by index, so neither writes nor reads
  // search or allocate.
  void SetAircraftVar(int32_t id, double value);
  NamedVariables& NamedVars() { return m_namedVars; }

  // Sends a key event as the simulator does: logged, offered to the host's
  // own listeners (flight model), then to every registered handler.
  void SendKeyEvent(uint32_t eventId, uint32_t value);
  // A key event of the user's (a panel switch, a key press): delivered as
  // the modules' are, to the host's listeners and then every handler, but
  // neither logged nor counted with them.
  void SendUserKeyEvent(uint32_t eventId, uint32_t value);
  uint64_t UserKeyEventsSent() const { return m_userKeyEvents; }
  // The events sent, oldest first: the first KeepKeyLog(limit) of them only
  // (all by default); the counts below cover every one.
  const std::vector<KeyEventRecord>& KeyLog() const { return m_keyLog; }
  void KeepKeyLog(size_t limit) { m_keyLogLimit = limit; }
  uint64_t KeyEventsSent() const { return m_keyEventsSent; }
  uint64_t KeyEventCount(uint32_t eventId) const;
  // Events sent, by event id (ids never sent left out).
  std::map<uint32_t, uint64_t> KeyEventCounts() const;
  size_t KeyHandlerCount() const { return m_keyHandlers.size(); }
  void AddKeyListener(std::function<void(uint32_t, uint32_t)> listener);
  // The answer of the view query: 0 (the cockpit) until set.
  double ViewState() const { return m_viewState; }

  // Raises host event `number` for every hook registered on it.
  void RaiseEvent(int32_t number);
  size_t EventHookCount() const { return m_hooks.size(); }

  // Withdraws every key-event handler, or every event hook, whose function
  // `owned` claims (the code of a module about to be unloaded); returns how
  // many handlers, or the host event of each hook, in registration order.
  size_t WithdrawKeyHandlers(const std::function<bool(const void* function)>& owned);
  std::vector<int32_t> WithdrawHooks(const std::function<bool(const void* function)>& owned);

  // The current flight, in host form, without extension ("" = none).
  void SetCurrentFlight(const std::string& hostPathNoExt) { m_currentFlight = hostPathNoExt; }
  const std::string& CurrentFlight() const { return m_currentFlight; }

  void SetSimStopped(bool stopped) { m_simStopped = stopped; }
  void SetViewState(double view) { m_viewState = view; }
  void SetSoundOn(bool on);
  bool SoundOn() const;
  void SetSteeringFlag(bool set);
  double DragChute() const;
  double NoseWheelSteerLimitRad() const;

  // Presets the limit in the nose-leg data, so a test sees whether a module
  // wrote it.
  void SetNoseWheelSteerLimitRad(double limitRad);
  // Puts the user aircraft's data out of reach in one way; None restores it.
  void SetAircraftDataGap(AircraftDataGap gap);

  // The tables as handed out, for a test to take a slot away (null it).
  host::PanelServicesTable& Panels() { return m_panels; }
  host::EventHooksTable& EventHooks() { return m_eventHooks; }
  host::FlightTable& Flight() { return m_flight; }
  host::SimStateTable& SimState() { return m_simState; }
  host::UserAircraftTable& UserAircraft() { return m_userAircraft; }

  // Recording of what modules ask (HostJournal); off when the host is made.
  void SetRecording(bool on) { m_recording = on; }
  HostJournal& Journal() { return m_journal; }
  // Room for `events` key events, so that logging them allocates nothing.
  void ReserveKeyLog(size_t events) { m_keyLog.reserve(events); }
  // The event numbers of the registered hooks, in registration order.
  std::vector<int32_t> EventHookNumbers() const;
  // The registered key-event handlers and event hooks with their user data,
  // as a host keeps them (a test may call one after the module's deinit, as
  // a faulty host would).
  struct KeyHandlerEntry {
    host::KeyEventHandler handler;
    void* userData;
  };
  struct HookEntry {
    int32_t number;
    host::EventHook hook;
    void* userData;
  };
  std::vector<KeyHandlerEntry> KeyHandlers() const;
  std::vector<HookEntry> Hooks() const;

  // Bookkeeping of the frame in which the host is.
  void BeginFrame(uint64_t frame, double timeSec);

  struct Counters {
    uint64_t initializeVarCalls = 0;
    uint64_t lookupVarCalls = 0;
    uint64_t lookupVarOutOfOrder = 0;  // a lookup whose id did not follow the previous one
    uint64_t simStoppedQueries = 0;
    uint64_t currentFlightQueries = 0;
    uint64_t namedVariableRegistrations = 0;
  };
  const Counters& Count() const { return m_counters; }

  // Service implementations, reached by the table functions.
  int32_t CheckNamedVariable(const char* name);
  int32_t RegisterNamedVariable(const char* name);
  void UnregisterNamedVariable(const char* name);
  double GetTypedValue(int32_t id, int32_t units);
  void SetTypedValue(int32_t id, double value, int32_t units);
  int32_t UnitsEnum(const char* name);
  void ElementList(ElementRoutine routine, void* element, uintptr_t argument);
  void InitializeVar(host::MODULE_VAR* var);
  void LookupVar(host::MODULE_VAR* var);
  double AircraftVarGet(int32_t id, int32_t units, int32_t index);
  void RegisterKeyHandler(host::KeyEventHandler handler, void* userData);
  void UnregisterKeyHandler(host::KeyEventHandler handler, void* userData);
  void RegisterHook(int32_t number, host::EventHook hook, void* userData);
  void UnregisterHook(int32_t number, host::EventHook hook, void* userData);
  void FillCurrentFlight(void* block);
  int32_t SimStopped();
  int32_t QueryHostState(int32_t what, double* out) const;
  void** UserAircraftData();
  // Which registration of a name panel_get_registered_c_callback answers
  // when more than one registrant gives the same name. Nothing public says
  // what the simulator does ("ITrafficInfo" is the host's own name, and
  // trafficscope registers one of that name too), so both can be tried.
  //   kFirst (the default): the first registration wins; a later one is
  //     refused (0) until the name is withdrawn.
  //   kLast: a later registration takes the name over (1); withdrawing it
  //     gives the name back to the one before.
  // Either way a module's withdrawal (null) removes only a module's
  // registration, the latest, never the host's own.
  enum class RegistrationKept { kFirst, kLast };
  void SetRegistrationKept(RegistrationKept kept) { m_registrationKept = kept; }
  RegistrationKept RegistrationPolicy() const { return m_registrationKept; }
  int32_t RegisterCCallback(const char* name, void* callback);
  void* RegisteredCCallback(const char* name) const;
  std::vector<std::string> RegisteredCCallbackNames() const;
  // The host's own registrations (its traffic-information object): under
  // kFirst ahead of any module's, under kLast in the order they came.
  void RegisterHostCCallback(const char* name, void* callback);
  void WithdrawHostCCallback(const char* name);
  Counters& MutableCount() { return m_counters; }

 private:
  struct KeyHandler {
    host::KeyEventHandler handler;
    void* userData;
    bool operator==(const KeyHandler& other) const {
      return handler == other.handler && userData == other.userData;
    }
  };
  struct KeyHandlerHash {
    size_t operator()(const KeyHandler& k) const;
  };
  void DeliverKeyEvent(uint32_t eventId, uint32_t value);
  bool KeyHandlerRegistered(const KeyHandler& k) const;
  void ForgetKeyHandler(const KeyHandler& k);
  struct Hook {
    int32_t number;
    host::EventHook hook;
    void* userData;
  };

  std::array<double, host::kTokenCount + 1> m_tokens{};
  std::vector<int32_t> m_withheld;
  std::vector<double> m_aircraftVars;            // by id, 0 unused
  std::map<int32_t, double> m_otherAircraftVars;  // ids outside the host's table
  NamedVariables m_namedVars;
  std::vector<KeyEventRecord> m_keyLog;
  size_t m_keyLogLimit = static_cast<size_t>(-1);
  uint64_t m_keyEventsSent = 0;
  uint64_t m_userKeyEvents = 0;
  // Counts of the host's own event range, made once so that counting never
  // allocates; any other id in the map.
  std::vector<uint64_t> m_keyEventCounts = std::vector<uint64_t>(0x1000);
  std::map<uint32_t, uint64_t> m_otherKeyEventCounts;
  std::vector<KeyHandler> m_keyHandlers;  // in registration order, the same pair as often as registered
  // How many times each pair stands in m_keyHandlers, so that a delivery
  // asks in one lookup whether a handler is still registered.
  std::unordered_map<KeyHandler, size_t, KeyHandlerHash> m_keyHandlerUses;
  // Withdrawals so far: a delivery looks its handlers up only once one has come.
  uint64_t m_keyHandlerWithdrawals = 0;
  // The handlers, or hooks, as they were when a delivery began, one list per
  // nesting level (a handler may send an event itself): kept between
  // deliveries, so that delivering allocates nothing.
  std::deque<std::vector<KeyHandler>> m_deliveredHandlers;  // deque: a deeper level moves no other
  size_t m_handlerDepth = 0;
  std::vector<std::function<void(uint32_t, uint32_t)>> m_keyListeners;
  std::vector<Hook> m_hooks;
  std::deque<std::vector<Hook>> m_raisedHooks;
  size_t m_hookDepth = 0;
  struct CCallbackEntry {
    void* callback;
    bool hostOwned;
  };
  // Every registration of each name, in the order they stand (RegistrationKept).
  std::map<std::string, std::vector<CCallbackEntry>> m_cCallbacks;
  RegistrationKept m_registrationKept = RegistrationKept::kFirst;
  std::string m_currentFlight;
  bool m_simStopped = false;
  double m_viewState = 0.0;  // the simulator starts in the cockpit
  uint64_t m_frame = 0;
  double m_timeSec = 0.0;
  int32_t m_lastLookupId = 0;
  Counters m_counters;
  bool m_recording = false;
  HostJournal m_journal;

  std::vector<unsigned char> m_hostData;
  std::vector<unsigned char> m_aircraftData;
  std::vector<unsigned char> m_noseLeg;
  void* m_aircraftDataPointer = nullptr;
  bool m_aircraftDataAnswersNull = false;

  host::PanelServicesTable m_panels{};
  host::EventHooksTable m_eventHooks{};
  host::FlightTable m_flight{};
  host::SimStateTable m_simState{};
  host::UserAircraftTable m_userAircraft{};
};

// The live host, or null.
PanelHost* CurrentPanelHost();

}  // namespace simhost
