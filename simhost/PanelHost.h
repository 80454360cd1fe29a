// The stand-in host's panel side: the state behind every host table a module
// can ask for (panel services, event hooks, current flight, sim state, user
// aircraft, host data), and the tables themselves. One PanelHost serves all
// modules of the process, as the simulator does; the tables' functions reach
// it through a process-wide pointer set while it is alive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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

class PanelHost {
 public:
  PanelHost();
  ~PanelHost();
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;

  // The table a module asked for by host module id, or null for ids this host
  // does not serve (the module then finds a null pointer, as it may in the sim).
  void* Table(int32_t moduleId);

  // Token values, by id 1..908, as lookup_var hands them out.
  void SetToken(int32_t id, double value);
  double Token(int32_t id) const;

  void SetAircraftVar(int32_t id, double value) { m_aircraftVars[id] = value; }
  NamedVariables& NamedVars() { return m_namedVars; }

  // Sends a key event as the simulator does: logged, offered to the host's
  // own listeners (flight model), then to every registered handler.
  void SendKeyEvent(uint32_t eventId, uint32_t value);
  const std::vector<KeyEventRecord>& KeyLog() const { return m_keyLog; }
  size_t KeyHandlerCount() const { return m_keyHandlers.size(); }
  void AddKeyListener(std::function<void(uint32_t, uint32_t)> listener);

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
  void SetSteeringFlag(bool set);
  double DragChute() const;
  double NoseWheelSteerLimitRad() const;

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
  void InitializeVar(host::MODULE_VAR* var);
  void LookupVar(host::MODULE_VAR* var);
  double AircraftVarGet(int32_t id, int32_t units, int32_t index) const;
  void RegisterKeyHandler(host::KeyEventHandler handler, void* userData);
  void UnregisterKeyHandler(host::KeyEventHandler handler, void* userData);
  void RegisterHook(int32_t number, host::EventHook hook, void* userData);
  void UnregisterHook(int32_t number, host::EventHook hook, void* userData);
  void FillCurrentFlight(void* block);
  int32_t SimStopped();
  int32_t QueryHostState(int32_t what, double* out) const;
  void** UserAircraftData() { return &m_aircraftDataPointer; }
  int32_t RegisterCCallback(const char* name, void* callback);
  void* RegisteredCCallback(const char* name) const;
  Counters& MutableCount() { return m_counters; }

 private:
  struct KeyHandler {
    host::KeyEventHandler handler;
    void* userData;
  };
  struct Hook {
    int32_t number;
    host::EventHook hook;
    void* userData;
  };

  std::array<double, host::kTokenCount + 1> m_tokens{};
  std::map<int32_t, double> m_aircraftVars;
  NamedVariables m_namedVars;
  std::vector<KeyEventRecord> m_keyLog;
  std::vector<KeyHandler> m_keyHandlers;
  std::vector<std::function<void(uint32_t, uint32_t)>> m_keyListeners;
  std::vector<Hook> m_hooks;
  std::map<std::string, void*> m_cCallbacks;
  std::string m_currentFlight;
  bool m_simStopped = false;
  double m_viewState = 1.0;
  uint64_t m_frame = 0;
  double m_timeSec = 0.0;
  int32_t m_lastLookupId = 0;
  Counters m_counters;

  std::vector<unsigned char> m_hostData;
  std::vector<unsigned char> m_aircraftData;
  std::vector<unsigned char> m_noseLeg;
  void* m_aircraftDataPointer = nullptr;

  host::PanelServicesTable m_panels{};
  host::EventHooksTable m_eventHooks{};
  host::FlightTable m_flight{};
  host::SimStateTable m_simState{};
  host::UserAircraftTable m_userAircraft{};
};

// The live host, or null.
PanelHost* CurrentPanelHost();

}  // namespace simhost
