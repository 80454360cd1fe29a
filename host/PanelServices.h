// The host's panel-services table (host module id 0x0F), as far as the modules
// use it. The host hands it over through ImportTable before module init.
//
// Every entry is one pointer-sized slot; the slot index is the 32-bit byte
// offset divided by 4, so this one declaration serves the 32-bit simulator and
// the 64-bit builds. The table begins with a six-slot header. A slot the host
// leaves null is skipped by its caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/GaugeFormats.h"

namespace host {

// Header shared by every host table: module id, init, deinit, flags, priority,
// version. Each field is one slot wide.
struct TableHeader {
  intptr_t moduleId;
  void* init;
  void* deinit;
  uintptr_t flags;
  uintptr_t priority;
  uintptr_t version;
};

using KeyEventHandler = void(HOST_CDECL*)(uint32_t eventId, uint32_t value, void* userData);

using ElementListFn = void(HOST_STDCALL*)(void* elementList);
using ElementListInstallFn = void(HOST_STDCALL*)(void* elementList, void* resourceHandle);
using ElementListGenerateFn = void(HOST_STDCALL*)(void* elementList, uint32_t phase);
using InitializeVarFn = void(HOST_STDCALL*)(MODULE_VAR* var);
using LookupVarFn = void(HOST_STDCALL*)(MODULE_VAR* var);
using UnregisterVarByNameFn = void(HOST_STDCALL*)(const char* name);
using CheckNamedVariableFn = int32_t(HOST_STDCALL*)(const char* name);
using RegisterNamedVariableFn = int32_t(HOST_STDCALL*)(const char* name);
using GetNamedVariableTypedValueFn = double(HOST_STDCALL*)(int32_t id, int32_t units);
using SetNamedVariableTypedValueFn = void(HOST_STDCALL*)(int32_t id, double value, int32_t units);
using GetNameOfNamedVariableFn = const char*(HOST_STDCALL*)(int32_t id);
using GetUnitsEnumFn = int32_t(HOST_STDCALL*)(const char* unitName);
using AircraftVarGetFn = double(HOST_STDCALL*)(int32_t variableId, int32_t units, int32_t index);
using PanelRegisterCCallbackFn = int32_t(HOST_STDCALL*)(const char* name, void* callback);
using PanelGetRegisteredCCallbackFn = void*(HOST_STDCALL*)(const char* name);
using TriggerKeyEventFn = void(HOST_STDCALL*)(uint32_t eventId, uint32_t value);
using KeyEventHandlerRegistrationFn = void(HOST_STDCALL*)(KeyEventHandler handler, void* userData);

struct PanelServicesTable {
  TableHeader header;                                    // 0x00
  void* unused18[(0x60 - 0x18) / 4];                     // 0x18
  ElementListFn element_list_query;                      // 0x60
  ElementListInstallFn element_list_install;             // 0x64
  ElementListFn element_list_initialize;                 // 0x68
  ElementListFn element_list_update;                     // 0x6C
  ElementListGenerateFn element_list_generate;           // 0x70
  ElementListFn element_list_plot;                       // 0x74
  ElementListFn element_list_erase;                      // 0x78
  ElementListFn element_list_kill;                       // 0x7C
  void* unused80[(0x98 - 0x80) / 4];                     // 0x80
  InitializeVarFn initialize_var;                        // 0x98
  void* unused9C;                                        // 0x9C
  LookupVarFn lookup_var;                                // 0xA0
  UnregisterVarByNameFn unregister_var_by_name;          // 0xA4
  void* unusedA8[(0xCC - 0xA8) / 4];                     // 0xA8
  CheckNamedVariableFn check_named_variable;             // 0xCC
  RegisterNamedVariableFn register_named_variable;       // 0xD0
  void* unusedD4;                                        // 0xD4
  GetNamedVariableTypedValueFn get_named_variable_typed_value;  // 0xD8
  void* unusedDC;                                        // 0xDC
  SetNamedVariableTypedValueFn set_named_variable_typed_value;  // 0xE0
  void* unusedE4[(0xEC - 0xE4) / 4];                     // 0xE4
  GetNameOfNamedVariableFn get_name_of_named_variable;   // 0xEC
  void* unusedF0[(0x124 - 0xF0) / 4];                    // 0xF0
  GetUnitsEnumFn get_units_enum;                         // 0x124
  void* unused128;                                       // 0x128
  AircraftVarGetFn aircraft_varget;                      // 0x12C
  // Which registration of a name the host answers when two registrants give
  // it is not public (to confirm in the simulator): "ITrafficInfo" is the
  // host's own name, and trafficscope registers one of that name too. The
  // stand-in host keeps the first or the last, as a scenario says.
  PanelRegisterCCallbackFn panel_register_c_callback;    // 0x130
  PanelGetRegisteredCCallbackFn panel_get_registered_c_callback;  // 0x134
  void* unused138;                                       // 0x138
  TriggerKeyEventFn trigger_key_event;                   // 0x13C
  KeyEventHandlerRegistrationFn register_key_event_handler;    // 0x140
  KeyEventHandlerRegistrationFn unregister_key_event_handler;  // 0x144
};

// Byte offset of a field in the host's 32-bit table.
#define HOST_SLOT_OFFSET32(table, field) (offsetof(table, field) / sizeof(void*) * 4)

static_assert(sizeof(TableHeader) == 6 * sizeof(void*), "table header is six slots");
static_assert(HOST_SLOT_OFFSET32(PanelServicesTable, lookup_var) == 0xA0, "lookup_var slot");
static_assert(HOST_SLOT_OFFSET32(PanelServicesTable, trigger_key_event) == 0x13C, "trigger_key_event slot");
static_assert(HOST_SLOT_OFFSET32(PanelServicesTable, unregister_key_event_handler) == 0x144, "last slot");
#if HOST_IS_WIN32_X86
static_assert(sizeof(TableHeader) == 24, "table header is 24 bytes");
static_assert(offsetof(PanelServicesTable, element_list_query) == 0x60, "element-list query");
static_assert(offsetof(PanelServicesTable, element_list_plot) == 0x74, "element-list plot");
static_assert(offsetof(PanelServicesTable, element_list_kill) == 0x7C, "element-list kill");
static_assert(offsetof(PanelServicesTable, initialize_var) == 0x98, "initialize_var");
static_assert(offsetof(PanelServicesTable, lookup_var) == 0xA0, "lookup_var");
static_assert(offsetof(PanelServicesTable, unregister_var_by_name) == 0xA4, "unregister_var_by_name");
static_assert(offsetof(PanelServicesTable, check_named_variable) == 0xCC, "check_named_variable");
static_assert(offsetof(PanelServicesTable, register_named_variable) == 0xD0, "register_named_variable");
static_assert(offsetof(PanelServicesTable, get_named_variable_typed_value) == 0xD8, "typed get");
static_assert(offsetof(PanelServicesTable, set_named_variable_typed_value) == 0xE0, "typed set");
static_assert(offsetof(PanelServicesTable, get_name_of_named_variable) == 0xEC, "name of variable");
static_assert(offsetof(PanelServicesTable, get_units_enum) == 0x124, "get_units_enum");
static_assert(offsetof(PanelServicesTable, aircraft_varget) == 0x12C, "aircraft_varget");
static_assert(offsetof(PanelServicesTable, panel_register_c_callback) == 0x130, "register C callback");
static_assert(offsetof(PanelServicesTable, panel_get_registered_c_callback) == 0x134, "get C callback");
static_assert(offsetof(PanelServicesTable, trigger_key_event) == 0x13C, "trigger_key_event");
static_assert(offsetof(PanelServicesTable, register_key_event_handler) == 0x140, "register key handler");
static_assert(offsetof(PanelServicesTable, unregister_key_event_handler) == 0x144, "unregister key handler");
#endif

}  // namespace host
