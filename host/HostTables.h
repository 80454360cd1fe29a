// The further host tables that zentasys takes from ImportTable besides the
// panel services. Offsets are the host's 32-bit byte offsets from the start of
// each table; each entry is one pointer-sized slot, as in PanelServices.h.
// Table 2 is not a function table but a block of host data read at byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostCall.h"

namespace host {

// Host module ids, as written into ImportTable.
enum HostModuleId : int32_t {
  kEventHooksModule = 1,     // register_event_hook, unregister_event_hook
  kHostDataModule = 2,       // a data block (flag at 0x34E, sound switch at 0xB24)
  kSimStateModule = 3,       // get_sim_stopped, query_host_state
  kPanelsModule = 0x0F,      // the panel services
  kUserAircraftModule = 25,  // get_user_aircraft_data
  kFlightModule = 44,        // get_current_flight
};

// Hook for a numbered host event: three host words, then the user data given
// at registration.
using EventHook = void(HOST_STDCALL*)(uintptr_t, uintptr_t, uintptr_t, void* userData);
using EventHookRegistrationFn = int32_t(HOST_STDCALL*)(int32_t eventNumber, EventHook hook, uintptr_t reserved,
                                                        void* userData);

// The host event on which zentasys's save watch polls its folder. Its
// meaning in the simulator is not published; this host raises it once every
// frame, before the gauges' pre-update.
constexpr int32_t kSaveWatchPollEvent = 36;

struct EventHooksTable {
  void* unused00[0x444 / 4];
  EventHookRegistrationFn register_event_hook;    // 0x444
  EventHookRegistrationFn unregister_event_hook;  // 0x448
};

// get_current_flight fills a block of this size; from byte 4 it holds the
// current flight's path without extension, NUL-ended.
constexpr size_t kFlightBlockBytes = 2592;
constexpr size_t kFlightPathOffset = 4;
using GetCurrentFlightFn = int32_t(HOST_STDCALL*)(void* flightBlock);

struct FlightTable {
  void* unused00[0x38 / 4];
  GetCurrentFlightFn get_current_flight;  // 0x38
};

constexpr int32_t kHostStateViewQuery = 19;
using GetSimStoppedFn = int32_t(HOST_STDCALL*)();
using QueryHostStateFn = int32_t(HOST_STDCALL*)(int32_t what, int32_t reserved, double* out);

struct SimStateTable {
  void* unused00[0x50 / 4];
  GetSimStoppedFn get_sim_stopped;  // 0x50
  void* unused54[(0x10C - 0x54) / 4];
  QueryHostStateFn query_host_state;  // 0x10C
};

using GetUserAircraftDataFn = void**(HOST_STDCALL*)();

struct UserAircraftTable {
  void* unused00[0x18 / 4];
  GetUserAircraftDataFn get_user_aircraft_data;  // 0x18
};

// Byte offsets into the host data block (module 2) and the user aircraft's
// data block. The data block offsets are plain byte offsets on every target.
constexpr size_t kHostDataSteeringFlagByte = 0x34E;
constexpr size_t kHostDataSoundSwitchInt32 = 0xB24;
constexpr size_t kHostDataBytes = 0xB28;
constexpr size_t kAircraftDragChuteDouble = 0x406A;
constexpr size_t kAircraftNoseLegPointer = 0x416E;
constexpr size_t kNoseLegSteerLimitDouble = 0x68;

static_assert(offsetof(EventHooksTable, register_event_hook) / sizeof(void*) * 4 == 0x444, "event hook slot");
static_assert(offsetof(FlightTable, get_current_flight) / sizeof(void*) * 4 == 0x38, "current flight slot");
static_assert(offsetof(SimStateTable, get_sim_stopped) / sizeof(void*) * 4 == 0x50, "sim stopped slot");
static_assert(offsetof(SimStateTable, query_host_state) / sizeof(void*) * 4 == 0x10C, "host state slot");
static_assert(offsetof(UserAircraftTable, get_user_aircraft_data) / sizeof(void*) * 4 == 0x18, "aircraft slot");

}  // namespace host
