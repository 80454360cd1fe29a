/*
 * Plays the simulator's side for loaded modules: hands out tables of C functions and blocks of
 * data by module id, and keeps the state behind them. The table functions carry no object, so they
 * reach the live PanelHost through g_host, which the constructor sets and the destructor clears.
 * Many calls are also noted in m_journal while m_recording is on. In the other direction the host
 * calls key handlers and event hooks through CallModule, walking a copy of the list because the
 * code it calls may change the list itself.
 */
#include "simhost/PanelHost.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/AircraftVars.h"
#include "host/KeyEvents.h"
#include "simhost/ModuleCall.h"
#include "simhost/Units.h"

namespace simhost {
namespace {

// Holds one host at a time: constructing another replaces it.
PanelHost* g_host = nullptr;

// Room up to and including the nose leg pointer, with 16 bytes to spare.
constexpr size_t kAircraftDataBytes = host::kAircraftNoseLegPointer + sizeof(void*) + 16;
constexpr size_t kNoseLegBytes = host::kNoseLegSteerLimitDouble + sizeof(double);

// The table functions: each forwards to the live host and answers as the
// simulator would when there is none.
void HOST_STDCALL InitializeVar(host::MODULE_VAR* var) {
  if (g_host != nullptr) g_host->InitializeVar(var);
}
void HOST_STDCALL LookupVar(host::MODULE_VAR* var) {
  if (g_host != nullptr) g_host->LookupVar(var);
}
void HOST_STDCALL UnregisterVarByName(const char* name) {
  if (g_host != nullptr) g_host->UnregisterNamedVariable(name);
}
int32_t HOST_STDCALL CheckNamedVariable(const char* name) {
  return g_host != nullptr ? g_host->CheckNamedVariable(name) : -1;
}
int32_t HOST_STDCALL RegisterNamedVariable(const char* name) {
  return g_host != nullptr ? g_host->RegisterNamedVariable(name) : -1;
}
double HOST_STDCALL GetNamedVariableTypedValue(int32_t id, int32_t units) {
  return g_host != nullptr ? g_host->GetTypedValue(id, units) : 0.0;
}
void HOST_STDCALL SetNamedVariableTypedValue(int32_t id, double value, int32_t units) {
  if (g_host != nullptr) g_host->SetTypedValue(id, value, units);
}
const char* HOST_STDCALL GetNameOfNamedVariable(int32_t id) {
  return g_host != nullptr ? g_host->NamedVars().NameOf(id) : nullptr;
}
// The units table is the host's own: it answers with or without a live host.
int32_t HOST_STDCALL GetUnitsEnum(const char* name) {
  return g_host != nullptr ? g_host->UnitsEnum(name) : UnitsId(name);
}
double HOST_STDCALL AircraftVarGet(int32_t id, int32_t units, int32_t index) {
  return g_host != nullptr ? g_host->AircraftVarGet(id, units, index) : 0.0;
}
int32_t HOST_STDCALL PanelRegisterCCallback(const char* name, void* callback) {
  return g_host != nullptr ? g_host->RegisterCCallback(name, callback) : 0;
}
void* HOST_STDCALL PanelGetRegisteredCCallback(const char* name) {
  return g_host != nullptr ? g_host->RegisteredCCallback(name) : nullptr;
}
void HOST_STDCALL TriggerKeyEvent(uint32_t eventId, uint32_t value) {
  if (g_host != nullptr) g_host->SendKeyEvent(eventId, value);
}
void HOST_STDCALL RegisterKeyEventHandler(host::KeyEventHandler handler, void* userData) {
  if (g_host != nullptr) g_host->RegisterKeyHandler(handler, userData);
}
void HOST_STDCALL UnregisterKeyEventHandler(host::KeyEventHandler handler, void* userData) {
  if (g_host != nullptr) g_host->UnregisterKeyHandler(handler, userData);
}
// The element-list services draw nothing in this host (it has no window);
// they are only noted.
void HOST_STDCALL ElementListQuery(void* e) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Query, e, 0);
}
void HOST_STDCALL ElementListInstall(void* e, void* resource) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Install, e, reinterpret_cast<uintptr_t>(resource));
}
void HOST_STDCALL ElementListInitialize(void* e) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Initialize, e, 0);
}
void HOST_STDCALL ElementListUpdate(void* e) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Update, e, 0);
}
void HOST_STDCALL ElementListGenerate(void* e, uint32_t phase) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Generate, e, phase);
}
void HOST_STDCALL ElementListPlot(void* e) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Plot, e, 0);
}
void HOST_STDCALL ElementListErase(void* e) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Erase, e, 0);
}
void HOST_STDCALL ElementListKill(void* e) {
  if (g_host != nullptr) g_host->ElementList(ElementRoutine::Kill, e, 0);
}

// The third parameter is not used: a hook is kept by number, function and user data, and the same
// three withdraw it.
int32_t HOST_STDCALL RegisterEventHook(int32_t number, host::EventHook hook, uintptr_t, void* userData) {
  if (g_host == nullptr) return 0;
  g_host->RegisterHook(number, hook, userData);
  return 1;
}
int32_t HOST_STDCALL UnregisterEventHook(int32_t number, host::EventHook hook, uintptr_t, void* userData) {
  if (g_host == nullptr) return 0;
  g_host->UnregisterHook(number, hook, userData);
  return 1;
}
int32_t HOST_STDCALL GetCurrentFlight(void* block) {
  if (g_host == nullptr || block == nullptr) return 0;
  g_host->FillCurrentFlight(block);
  return 1;
}
// Without a live host the simulation reads as stopped.
int32_t HOST_STDCALL GetSimStopped() { return g_host != nullptr ? g_host->SimStopped() : 1; }
int32_t HOST_STDCALL QueryHostState(int32_t what, int32_t, double* out) {
  return g_host != nullptr ? g_host->QueryHostState(what, out) : 0;
}
void** HOST_STDCALL GetUserAircraftData() { return g_host != nullptr ? g_host->UserAircraftData() : nullptr; }

}  // namespace

PanelHost* CurrentPanelHost() { return g_host; }

// Sizes the storage, links the data blocks and fills the tables, so Table can answer as soon as
// this returns. m_aircraftVars has one slot more than kAircraftVarCount because ids count from 1
// and index it directly.
PanelHost::PanelHost()
    : m_aircraftVars(static_cast<size_t>(host::kAircraftVarCount) + 1, 0.0),
      m_hostData(host::kHostDataBytes, 0),
      m_aircraftData(kAircraftDataBytes, 0),
      m_noseLeg(kNoseLegBytes, 0) {
  g_host = this;
  m_aircraftDataPointer = m_aircraftData.data();
  void* noseLeg = m_noseLeg.data();
  // The block stores the address of m_noseLeg's bytes, so that buffer must not be reallocated
  // later, or modules would follow a dangling pointer. memcpy works whatever the alignment of the
  // offset.
  std::memcpy(m_aircraftData.data() + host::kAircraftNoseLegPointer, &noseLeg, sizeof(noseLeg));
  SetSoundOn(true);

  m_panels.header.moduleId = host::kPanelsModule;
  m_panels.element_list_query = ElementListQuery;
  m_panels.element_list_install = ElementListInstall;
  m_panels.element_list_initialize = ElementListInitialize;
  m_panels.element_list_update = ElementListUpdate;
  m_panels.element_list_generate = ElementListGenerate;
  m_panels.element_list_plot = ElementListPlot;
  m_panels.element_list_erase = ElementListErase;
  m_panels.element_list_kill = ElementListKill;
  // Qualified because in here the bare name finds the member function, not the table function of
  // the same name.
  m_panels.initialize_var = simhost::InitializeVar;
  m_panels.lookup_var = simhost::LookupVar;
  m_panels.unregister_var_by_name = UnregisterVarByName;
  m_panels.check_named_variable = simhost::CheckNamedVariable;
  m_panels.register_named_variable = simhost::RegisterNamedVariable;
  m_panels.get_named_variable_typed_value = GetNamedVariableTypedValue;
  m_panels.set_named_variable_typed_value = SetNamedVariableTypedValue;
  m_panels.get_name_of_named_variable = GetNameOfNamedVariable;
  m_panels.get_units_enum = GetUnitsEnum;
  m_panels.aircraft_varget = simhost::AircraftVarGet;
  m_panels.panel_register_c_callback = PanelRegisterCCallback;
  m_panels.panel_get_registered_c_callback = PanelGetRegisteredCCallback;
  m_panels.trigger_key_event = TriggerKeyEvent;
  m_panels.register_key_event_handler = RegisterKeyEventHandler;
  m_panels.unregister_key_event_handler = UnregisterKeyEventHandler;
  m_eventHooks.register_event_hook = RegisterEventHook;
  m_eventHooks.unregister_event_hook = UnregisterEventHook;
  m_flight.get_current_flight = GetCurrentFlight;
  m_simState.get_sim_stopped = GetSimStopped;
  m_simState.query_host_state = simhost::QueryHostState;
  m_userAircraft.get_user_aircraft_data = GetUserAircraftData;
}

PanelHost::~PanelHost() {
  // A newer host may have taken over g_host, and must not lose it when an older one goes.
  if (g_host == this) g_host = nullptr;
}

void PanelHost::Withhold(int32_t moduleId, bool withheld) {
  // Removing first keeps an id in the list at most once, so one release undoes any number of
  // withhold calls.
  m_withheld.erase(std::remove(m_withheld.begin(), m_withheld.end(), moduleId), m_withheld.end());
  if (withheld) m_withheld.push_back(moduleId);
}

// Must match the cases in Table. Withheld ids are listed too.
std::vector<int32_t> PanelHost::ServedTables() {
  return {host::kPanelsModule, host::kEventHooksModule, host::kFlightModule, host::kSimStateModule,
          host::kUserAircraftModule, host::kHostDataModule};
}

std::vector<PanelHost::KeyHandlerEntry> PanelHost::KeyHandlers() const {
  std::vector<KeyHandlerEntry> handlers;
  for (const KeyHandler& h : m_keyHandlers) handlers.push_back(KeyHandlerEntry{h.handler, h.userData});
  return handlers;
}

std::vector<PanelHost::HookEntry> PanelHost::Hooks() const {
  std::vector<HookEntry> hooks;
  for (const Hook& h : m_hooks) hooks.push_back(HookEntry{h.number, h.hook, h.userData});
  return hooks;
}

// A withheld id answers null just as an unknown one does. Withholding does not take back a pointer
// handed out before. The pointers lead into this host's own storage, so they are valid only as
// long as it lives.
void* PanelHost::Table(int32_t moduleId) {
  if (std::find(m_withheld.begin(), m_withheld.end(), moduleId) != m_withheld.end()) return nullptr;
  switch (moduleId) {
    case host::kPanelsModule:
      return &m_panels;
    case host::kEventHooksModule:
      return &m_eventHooks;
    case host::kFlightModule:
      return &m_flight;
    case host::kSimStateModule:
      return &m_simState;
    case host::kUserAircraftModule:
      return &m_userAircraft;
    case host::kHostDataModule:
      return m_hostData.data();
    default:
      return nullptr;
  }
}

void PanelHost::SetToken(int32_t id, double value) {
  // Ids run from 1 to kTokenCount and index m_tokens directly; others are ignored here and read as
  // 0 in Token.
  if (id >= 1 && id <= host::kTokenCount) m_tokens[id] = value;
}

double PanelHost::Token(int32_t id) const {
  return id >= 1 && id <= host::kTokenCount ? m_tokens[id] : 0.0;
}

void PanelHost::BeginFrame(uint64_t frame, double timeSec) {
  m_frame = frame;
  m_timeSec = timeSec;
  // Restarts the order check in LookupVar, which then expects a frame to begin with id 1.
  m_lastLookupId = 0;
}

int32_t PanelHost::CheckNamedVariable(const char* name) {
  if (name == nullptr) return -1;
  if (m_recording) m_journal.checkedNames.push_back(name);
  return m_namedVars.Check(name);
}

int32_t PanelHost::RegisterNamedVariable(const char* name) {
  if (name == nullptr) return -1;
  if (m_recording) m_journal.registeredNames.push_back(name);
  // Counts calls, while NamedVariables counts new entries: registering one name three times adds 3
  // here and at most 1 there.
  m_counters.namedVariableRegistrations++;
  return m_namedVars.Register(name);
}

void PanelHost::UnregisterNamedVariable(const char* name) {
  if (name == nullptr) return;
  if (m_recording) m_journal.unregisteredNames.push_back(name);
  m_namedVars.Unregister(name);
}

double PanelHost::GetTypedValue(int32_t id, int32_t units) {
  const double value = m_namedVars.Get(id, units);
  // Notes the value as answered, in the caller's units. SetTypedValue notes the value as passed
  // in, even when the id is unknown and the write is then ignored.
  if (m_recording) m_journal.typedCalls.push_back(HostJournal::TypedCall{id, units, value, false});
  return value;
}

void PanelHost::SetTypedValue(int32_t id, double value, int32_t units) {
  if (m_recording) m_journal.typedCalls.push_back(HostJournal::TypedCall{id, units, value, true});
  m_namedVars.Set(id, value, units);
}

int32_t PanelHost::UnitsEnum(const char* name) {
  if (m_recording) m_journal.unitLookups.push_back(name != nullptr ? name : "");
  return UnitsId(name);
}

void PanelHost::ElementList(ElementRoutine routine, void* element, uintptr_t argument) {
  if (m_recording) m_journal.elementCalls.push_back(HostJournal::ElementCall{routine, element, argument});
}

void PanelHost::InitializeVar(host::MODULE_VAR* var) {
  if (var == nullptr) return;
  if (m_recording) m_journal.initializedTokens.push_back(var->id);
  m_counters.initializeVarCalls++;
  // Points straight at the token's slot, so a module can read later SetToken values through it
  // without a call. An id out of range gets null here and the value 0 below.
  var->var_ptr = (var->id >= 1 && var->id <= host::kTokenCount) ? &m_tokens[var->id] : nullptr;
  var->var_type = 0;
  var->var_value.n = Token(var->id);
  // Old and new start equal, so a module comparing them sees no change before its first lookup.
  var->var_old.n = var->var_value.n;
}

void PanelHost::LookupVar(host::MODULE_VAR* var) {
  if (var == nullptr) return;
  if (m_recording) m_journal.lookedUpTokens.push_back(var->id);
  m_counters.lookupVarCalls++;
  // Lookups are expected to go up by one. After 1 and 2, asking for 4 counts once; a 5 after that
  // is in order again, because the last id is updated either way.
  if (var->id != m_lastLookupId + 1) m_counters.lookupVarOutOfOrder++;
  m_lastLookupId = var->id;
  // Has to come before the new value is stored, or old and new would come out equal and hide the
  // change.
  var->var_old = var->var_value;
  var->var_value.n = Token(var->id);
}

// The value is taken to be in base units, since AircraftVarGet converts from them. Ids from 1 to
// kAircraftVarCount have a slot in the vector; others, 0 and negative ones included, go into the
// map and can be read back as well.
void PanelHost::SetAircraftVar(int32_t id, double value) {
  if (id >= 1 && static_cast<size_t>(id) < m_aircraftVars.size()) {
    m_aircraftVars[static_cast<size_t>(id)] = value;
  } else {
    m_otherAircraftVars[id] = value;
  }
}

double PanelHost::AircraftVarGet(int32_t id, int32_t units, int32_t index) {
  if (m_recording) m_journal.aircraftVarCalls.push_back(HostJournal::AircraftVarCall{id, units, index});
  if (id >= 1 && static_cast<size_t>(id) < m_aircraftVars.size()) {
    return FromBaseUnits(m_aircraftVars[static_cast<size_t>(id)], units);
  }
  auto found = m_otherAircraftVars.find(id);
  return found != m_otherAircraftVars.end() ? FromBaseUnits(found->second, units) : 0.0;
}

uint64_t PanelHost::KeyEventCount(uint32_t eventId) const {
  // The subtraction is unsigned: an id below kKeyEventBase wraps round to a huge number and fails
  // the test, so one comparison covers both ends of the range.
  if (eventId - host::kKeyEventBase < m_keyEventCounts.size()) return m_keyEventCounts[eventId - host::kKeyEventBase];
  const auto found = m_otherKeyEventCounts.find(eventId);
  return found != m_otherKeyEventCounts.end() ? found->second : 0;
}

std::map<uint32_t, uint64_t> PanelHost::KeyEventCounts() const {
  std::map<uint32_t, uint64_t> counts = m_otherKeyEventCounts;
  for (size_t i = 0; i < m_keyEventCounts.size(); ++i) {
    // An id cannot be in both stores, because SendKeyEvent chooses between them with the same
    // range test; nothing from the map is overwritten here.
    if (m_keyEventCounts[i] != 0) counts[static_cast<uint32_t>(host::kKeyEventBase + i)] = m_keyEventCounts[i];
  }
  return counts;
}

void PanelHost::AddKeyListener(std::function<void(uint32_t, uint32_t)> listener) {
  m_keyListeners.push_back(std::move(listener));
}

// Takes the events modules trigger through the panels table. The log stops growing at
// m_keyLogLimit records, but the counts go on. Logging comes before delivery, so when a handler
// sends an event of its own, the outer one stands first in the log.
void PanelHost::SendKeyEvent(uint32_t eventId, uint32_t value) {
  if (m_keyLog.size() < m_keyLogLimit) m_keyLog.push_back(KeyEventRecord{m_frame, m_timeSec, eventId, value});
  ++m_keyEventsSent;
  if (eventId - host::kKeyEventBase < m_keyEventCounts.size()) {
    ++m_keyEventCounts[eventId - host::kKeyEventBase];
  } else {
    ++m_otherKeyEventCounts[eventId];
  }
  DeliverKeyEvent(eventId, value);
}

// Delivered like a module's event but left out of the log and the counts by id, so those show only
// what came through SendKeyEvent.
void PanelHost::SendUserKeyEvent(uint32_t eventId, uint32_t value) {
  ++m_userKeyEvents;
  DeliverKeyEvent(eventId, value);
}

size_t PanelHost::KeyHandlerHash::operator()(const KeyHandler& k) const {
  // Most handlers share one function and differ by user data.
  const auto function = reinterpret_cast<uintptr_t>(k.handler);
  const auto data = reinterpret_cast<uintptr_t>(k.userData);
  // Multiplying by an odd constant loses no bits of the function address and spreads them before
  // the user data is mixed in. Where uintptr_t has 32 bits the cast keeps the low half, which is
  // odd too.
  return std::hash<uintptr_t>()(data ^ (function * static_cast<uintptr_t>(0x9E3779B97F4A7C15ull)));
}

// m_keyHandlerUses holds the number of registrations for each pair of function and user data.
// Whatever adds to or removes from m_keyHandlers must update it too, or this check goes wrong
// during a delivery.
bool PanelHost::KeyHandlerRegistered(const KeyHandler& k) const {
  return m_keyHandlerUses.find(k) != m_keyHandlerUses.end();
}

// Takes one registration off the pair's count, so a pair registered twice goes from 2 to 1 and
// then out of the map. Raising m_keyHandlerWithdrawals makes a delivery under way start checking
// its remaining handlers.
void PanelHost::ForgetKeyHandler(const KeyHandler& k) {
  const auto found = m_keyHandlerUses.find(k);
  if (found != m_keyHandlerUses.end() && --found->second == 0) m_keyHandlerUses.erase(found);
  ++m_keyHandlerWithdrawals;
}

void PanelHost::DeliverKeyEvent(uint32_t eventId, uint32_t value) {
  for (auto& listener : m_keyListeners) listener(eventId, value);
  // A handler may register or withdraw handlers, its own included, while the
  // event is delivered: the handlers as the delivery began, each called only
  // if it is registered still when its turn comes. Until a handler is
  // withdrawn every one of them is, so only then is each looked up.
  if (m_deliveredHandlers.size() <= m_handlerDepth) m_deliveredHandlers.emplace_back();
  // The list for this depth: a handler that sends an event itself is served from the next one, so
  // it does not refill the list being walked. The lists stay between deliveries, so assign can
  // reuse their memory.
  std::vector<KeyHandler>& handlers = m_deliveredHandlers[m_handlerDepth];
  handlers.assign(m_keyHandlers.begin(), m_keyHandlers.end());
  const uint64_t withdrawalsBefore = m_keyHandlerWithdrawals;
  ++m_handlerDepth;
  for (const KeyHandler& h : handlers) {
    // The check goes by function and user data, so a pair withdrawn and registered again during
    // the delivery is still called. A newly registered pair is not in the copy and waits for the
    // next event.
    if (m_keyHandlerWithdrawals != withdrawalsBefore && !KeyHandlerRegistered(h)) continue;
    CallModule([&] { h.handler(eventId, value, h.userData); });
  }
  --m_handlerDepth;
}

void PanelHost::RegisterKeyHandler(host::KeyEventHandler handler, void* userData) {
  if (m_recording) m_journal.keyHandlerRegistrations++;
  if (handler == nullptr) return;
  const KeyHandler k{handler, userData};
  // The same pair may be registered more than once, and is then called once for each registration.
  m_keyHandlers.push_back(k);
  ++m_keyHandlerUses[k];
}

void PanelHost::UnregisterKeyHandler(host::KeyEventHandler handler, void* userData) {
  if (m_recording) m_journal.keyHandlerUnregistrations++;
  const KeyHandler k{handler, userData};
  // Removes the pair however often it was registered: one call undoes three registrations. The
  // withdrawal count below rises only if the pair was there, so a needless call costs a running
  // delivery no lookups.
  m_keyHandlers.erase(std::remove(m_keyHandlers.begin(), m_keyHandlers.end(), k), m_keyHandlers.end());
  if (m_keyHandlerUses.erase(k) != 0) ++m_keyHandlerWithdrawals;
}

void PanelHost::RegisterHook(int32_t number, host::EventHook hook, void* userData) {
  if (hook != nullptr) m_hooks.push_back(Hook{number, hook, userData});
}

void PanelHost::UnregisterHook(int32_t number, host::EventHook hook, void* userData) {
  // All three must match: the same function with other user data stays registered.
  m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(),
                               [&](const Hook& h) {
                                 return h.number == number && h.hook == hook && h.userData == userData;
                               }),
                m_hooks.end());
}

std::vector<int32_t> PanelHost::EventHookNumbers() const {
  std::vector<int32_t> numbers;
  for (const Hook& h : m_hooks) numbers.push_back(h.number);
  return numbers;
}

// Goes by the address of the handler's function, whatever its user data, so a caller who knows
// which addresses belong to a module can clear what it left behind. Returns the number of
// registrations removed, repeated ones included.
size_t PanelHost::WithdrawKeyHandlers(const std::function<bool(const void*)>& owned) {
  const size_t before = m_keyHandlers.size();
  m_keyHandlers.erase(std::remove_if(m_keyHandlers.begin(), m_keyHandlers.end(),
                                     [&](const KeyHandler& k) {
                                       if (!owned(reinterpret_cast<const void*>(k.handler))) return false;
                                       ForgetKeyHandler(k);
                                       return true;
                                     }),
                      m_keyHandlers.end());
  return before - m_keyHandlers.size();
}

// Tests hooks by function address as WithdrawKeyHandlers does, but answers with the event numbers
// of those removed, one per registration, so a number can appear twice. The remaining hooks keep
// their order.
std::vector<int32_t> PanelHost::WithdrawHooks(const std::function<bool(const void*)>& owned) {
  std::vector<int32_t> numbers;
  std::vector<Hook> kept;
  for (const Hook& h : m_hooks) {
    if (owned(reinterpret_cast<const void*>(h.hook))) {
      numbers.push_back(h.number);
    } else {
      kept.push_back(h);
    }
  }
  m_hooks = std::move(kept);
  return numbers;
}

void PanelHost::RaiseEvent(int32_t number) {
  // The hooks as they were when the event was raised (a hook may register or
  // withdraw hooks, or raise an event itself).
  if (m_raisedHooks.size() <= m_hookDepth) m_raisedHooks.emplace_back();
  // One list per depth, as in DeliverKeyEvent: a hook that raises an event works from the next
  // list. The whole list is copied, and the loop picks out the hooks for this number.
  std::vector<Hook>& hooks = m_raisedHooks[m_hookDepth];
  hooks.assign(m_hooks.begin(), m_hooks.end());
  ++m_hookDepth;
  for (const Hook& h : hooks) {
    if (h.number == number) CallModule([&h] { h.hook(0, 0, 0, h.userData); });
  }
  --m_hookDepth;
}

void PanelHost::FillCurrentFlight(void* block) {
  m_counters.currentFlightQueries++;
  auto* bytes = static_cast<unsigned char*>(block);
  std::memset(bytes, 0, host::kFlightBlockBytes);
  // Leaves a byte for the terminating zero, which the memset has already put there. With a block
  // of 100 bytes and the path at offset 20, at most 79 characters are copied and the rest is cut
  // off. The caller's block must have room for kFlightBlockBytes.
  const size_t room = host::kFlightBlockBytes - host::kFlightPathOffset - 1;
  std::memcpy(bytes + host::kFlightPathOffset, m_currentFlight.data(), std::min(room, m_currentFlight.size()));
}

int32_t PanelHost::SimStopped() {
  m_counters.simStoppedQueries++;
  return m_simStopped ? 1 : 0;
}

int32_t PanelHost::QueryHostState(int32_t what, double* out) const {
  // For another query, or with no place for the answer, returns 0 and writes nothing.
  if (out == nullptr || what != host::kHostStateViewQuery) return 0;
  *out = m_viewState;
  return 1;
}

int32_t PanelHost::RegisterCCallback(const char* name, void* callback) {
  if (name == nullptr) return 0;
  // This makes an empty list for a new name, so the paths below that add nothing erase it again;
  // otherwise RegisteredCCallbackNames would list a name without a callback.
  std::vector<CCallbackEntry>& entries = m_cCallbacks[name];
  if (callback == nullptr) {
    // A module withdraws its own registration: the latest that is not the host's.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->hostOwned) continue;
      // The base of a reverse iterator is the element after the one it refers to; stepping on once
      // first gives the forward iterator to this same entry.
      entries.erase(std::next(it).base());
      if (entries.empty()) m_cCallbacks.erase(name);
      return 1;
    }
    if (entries.empty()) m_cCallbacks.erase(name);
    return 0;
  }
  // If A and then B register one name, kFirst refuses B and RegisteredCCallback answers A.
  // Otherwise B is added and answered, and A is answered again once B is withdrawn.
  if (!entries.empty() && m_registrationKept == RegistrationKept::kFirst) return 0;
  entries.push_back(CCallbackEntry{callback, false});
  return 1;
}

void PanelHost::RegisterHostCCallback(const char* name, void* callback) {
  if (name == nullptr) return;
  std::vector<CCallbackEntry>& entries = m_cCallbacks[name];
  // Goes in at the end where RegisteredCCallback looks, so the host's callback is answered even if
  // modules registered first. Without kFirst, a module that registers later still hides it.
  if (m_registrationKept == RegistrationKept::kFirst) {
    entries.insert(entries.begin(), CCallbackEntry{callback, true});
  } else {
    entries.push_back(CCallbackEntry{callback, true});
  }
}

// Removes only the host's own entries; what modules registered under the name stays and can be
// answered again.
void PanelHost::WithdrawHostCCallback(const char* name) {
  if (name == nullptr) return;
  auto found = m_cCallbacks.find(name);
  if (found == m_cCallbacks.end()) return;
  auto& entries = found->second;
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const CCallbackEntry& e) { return e.hostOwned; }),
                entries.end());
  if (entries.empty()) m_cCallbacks.erase(found);
}

std::vector<std::string> PanelHost::RegisteredCCallbackNames() const {
  std::vector<std::string> names;
  for (const auto& entry : m_cCallbacks) names.push_back(entry.first);
  return names;
}

void* PanelHost::RegisteredCCallback(const char* name) const {
  if (name == nullptr) return nullptr;
  auto found = m_cCallbacks.find(name);
  if (found == m_cCallbacks.end() || found->second.empty()) return nullptr;
  return m_registrationKept == RegistrationKept::kFirst ? found->second.front().callback
                                                        : found->second.back().callback;
}

void PanelHost::SetSoundOn(bool on) {
  const int32_t value = on ? 1 : 0;
  // Writes into the block that Table hands out, so a module holding that pointer sees the change
  // without asking again.
  std::memcpy(m_hostData.data() + host::kHostDataSoundSwitchInt32, &value, sizeof(value));
}

bool PanelHost::SoundOn() const {
  int32_t value = 0;
  // Read from the block rather than a separate member, so a value a module wrote there counts too.
  std::memcpy(&value, m_hostData.data() + host::kHostDataSoundSwitchInt32, sizeof(value));
  return value != 0;
}

void PanelHost::SetSteeringFlag(bool set) { m_hostData[host::kHostDataSteeringFlagByte] = set ? 1 : 0; }

// Shows what a module has written through the aircraft data pointer; the block starts as zero
// bytes, so it reads 0 before that.
double PanelHost::DragChute() const {
  double value;
  std::memcpy(&value, m_aircraftData.data() + host::kAircraftDragChuteDouble, sizeof(value));
  return value;
}

// Answers the address of the block pointer, not the block, so a module follows two steps and
// either can come up null.
void** PanelHost::UserAircraftData() { return m_aircraftDataAnswersNull ? nullptr : &m_aircraftDataPointer; }

// Breaks the chain at one chosen place: the answer itself, the block pointer behind it, or the
// nose leg pointer inside the block. Every call sets all three, so a new gap replaces the last
// one, and a value that is none of them restores the whole chain.
void PanelHost::SetAircraftDataGap(AircraftDataGap gap) {
  m_aircraftDataAnswersNull = gap == AircraftDataGap::NullAnswer;
  m_aircraftDataPointer = gap == AircraftDataGap::NoBlock ? nullptr : m_aircraftData.data();
  void* noseLeg = gap == AircraftDataGap::NoNoseLegData ? nullptr : m_noseLeg.data();
  std::memcpy(m_aircraftData.data() + host::kAircraftNoseLegPointer, &noseLeg, sizeof(noseLeg));
}

void PanelHost::SetNoseWheelSteerLimitRad(double limitRad) {
  // Written to the leg's own buffer, so the limit is kept while SetAircraftDataGap hides the leg.
  std::memcpy(m_noseLeg.data() + host::kNoseLegSteerLimitDouble, &limitRad, sizeof(limitRad));
}

double PanelHost::NoseWheelSteerLimitRad() const {
  double value;
  std::memcpy(&value, m_noseLeg.data() + host::kNoseLegSteerLimitDouble, sizeof(value));
  return value;
}

// Reads and writes share one list in call order; two gets and three sets give 3.
size_t HostJournal::SetCount() const {
  return static_cast<size_t>(
      std::count_if(typedCalls.begin(), typedCalls.end(), [](const TypedCall& c) { return c.isSet; }));
}

}  // namespace simhost
