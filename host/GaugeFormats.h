// The host's published gauge formats: token records, gauge headers, the
// module linkage and the static-image element. Layouts are the host's 32-bit
// ones (4-byte packing); the same declarations give the 64-bit builds a
// consistent layout of their own. The 32-bit build asserts every offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostCall.h"

namespace host {

// The host's 32-bit layouts are packed to 4 bytes; other builds keep their
// natural alignment (their tables are only ever read by this project's code).
#if HOST_IS_WIN32_X86
#pragma pack(push, 4)
#endif

union ModuleVarValue {
  double n;
  int32_t d;
  uint32_t u;
  int32_t b;
  const char* s;
  void* p;
};

// A token record. The host binds it (initialize_var) from `id` and refreshes
// `value` (lookup_var); the modules read the value as a double.
struct MODULE_VAR {
  int32_t id;
  void* var_ptr;
  int32_t var_type;
  ModuleVarValue var_value;
  ModuleVarValue var_old;
};

struct PIXPOINT {
  int32_t x;
  int32_t y;
};

struct GAUGEHDR;

using GaugeRoutine = void(HOST_STDCALL*)();
using GaugeInstallRoutine = void(HOST_STDCALL*)(void* resourceHandle);
using GaugeGenerateRoutine = void(HOST_STDCALL*)(uint32_t phase);
using GaugeCallback = void(HOST_STDCALL*)(GAUGEHDR* gauge, int32_t serviceId, uint32_t extraData);

// A static-image element (element type 0). Fields after `imageFlags` are the
// host's to fill; a module leaves them zero.
struct StaticImageElement {
  int32_t elementType;
  int32_t resourceId;
  PIXPOINT position;
  PIXPOINT previousPosition;
  PIXPOINT offset;
  GAUGEHDR* gauge;
  void* previousElement;
  void** children;
  void* failureRecord;
  uint32_t imageFlags;
  uint32_t specialInstrumentFlags;
  void* reserved;
  void* hostArea[9];
};

struct GAUGEHDR {
  uint32_t gauge_header_version;
  const char* gauge_name;
  void** elements_list;  // points at a variable that holds the first element
  GaugeRoutine query_routine;
  GaugeInstallRoutine install_routine;
  GaugeRoutine initialize_routine;
  GaugeRoutine update_routine;
  GaugeGenerateRoutine generate_routine;
  GaugeRoutine draw_routine;
  GaugeRoutine kill_routine;
  void* reserved1;
  uint32_t size_x_mm;
  uint32_t size_y_mm;
  float x_adjust;
  float y_adjust;
  void* reserved2;
  void* reserved3;
  PIXPOINT position;
  void* reserved4;
  void* mouse_rect;
  GaugeCallback gauge_callback;
  uint32_t user_data;
  const char* parameters;
  const char* usage;
  int32_t reserved5;
  void* reserved6;
  PIXPOINT size;
  double user_area[10];
  uint32_t flags;
  void* reserved7;
};

using ModuleInitFn = void(HOST_STDCALL*)();
using ModuleDeinitFn = void(HOST_STDCALL*)();

// The exported module linkage. The gauge-header list is null-ended; a module
// with N gauges declares GaugesLinkage<N + 1>. The host reads the list from
// offset 0x18 whatever its length.
template <size_t Entries>
struct GaugesLinkage {
  int32_t ModuleID;
  ModuleInitFn ModuleInit;
  ModuleDeinitFn ModuleDeinit;
  uint32_t ModuleFlags;
  uint32_t ModulePriority;
  uint32_t ModuleVersion;
  GAUGEHDR* gauge_header_ptr[Entries];
};
using GAUGESLINKAGE = GaugesLinkage<1>;

#if HOST_IS_WIN32_X86
#pragma pack(pop)
#endif

constexpr int32_t kGaugeModuleId = 0x13;
constexpr uint32_t kModuleVersion = 0x900;
constexpr uint32_t kGaugeHeaderVersion = 900;

// Gauge callback service ids.
enum GaugeService : int32_t {
  kServicePreQuery = 0,
  kServicePostQuery = 1,
  kServicePreInstall = 2,
  kServicePostInstall = 3,
  kServicePreInitialize = 4,
  kServicePostInitialize = 5,
  kServicePreUpdate = 6,
  kServicePostUpdate = 7,
  kServicePreGenerate = 8,
  kServicePostGenerate = 9,
  kServicePreDraw = 10,
  kServicePostDraw = 11,
  kServicePreKill = 12,
  kServicePostKill = 13,
  kServiceConnectToWindow = 14,
  kServiceDisconnect = 15,
  kServicePanelOpen = 16,
  kServicePanelClose = 17,
};

#if HOST_IS_WIN32_X86
static_assert(sizeof(MODULE_VAR) == 28, "MODULE_VAR is 28 bytes");
static_assert(offsetof(MODULE_VAR, var_value) == 12 && offsetof(MODULE_VAR, var_old) == 20, "MODULE_VAR values");
static_assert(sizeof(GAUGEHDR) == 0xCC, "GAUGEHDR (version 900) is 0xCC bytes");
static_assert(offsetof(GAUGEHDR, elements_list) == 0x08, "GAUGEHDR element list");
static_assert(offsetof(GAUGEHDR, query_routine) == 0x0C && offsetof(GAUGEHDR, kill_routine) == 0x24,
              "GAUGEHDR routines");
static_assert(offsetof(GAUGEHDR, size_x_mm) == 0x2C && offsetof(GAUGEHDR, y_adjust) == 0x38, "GAUGEHDR size");
static_assert(offsetof(GAUGEHDR, position) == 0x44 && offsetof(GAUGEHDR, mouse_rect) == 0x50, "GAUGEHDR mouse");
static_assert(offsetof(GAUGEHDR, gauge_callback) == 0x54 && offsetof(GAUGEHDR, user_data) == 0x58,
              "GAUGEHDR callback");
static_assert(offsetof(GAUGEHDR, parameters) == 0x5C && offsetof(GAUGEHDR, usage) == 0x60, "GAUGEHDR texts");
static_assert(offsetof(GAUGEHDR, size) == 0x6C && offsetof(GAUGEHDR, user_area) == 0x74, "GAUGEHDR user area");
static_assert(offsetof(GAUGEHDR, flags) == 0xC4, "GAUGEHDR flags");
static_assert(sizeof(StaticImageElement) == 0x60, "static-image element is 0x60 bytes");
static_assert(offsetof(StaticImageElement, gauge) == 0x20 && offsetof(StaticImageElement, imageFlags) == 0x30,
              "static-image element fields");
static_assert(offsetof(GAUGESLINKAGE, gauge_header_ptr) == 0x18, "GAUGESLINKAGE header list");
#endif

}  // namespace host
