// The seven gauge routines a gauge header carries (query, install,
// initialize, update, generate, draw, kill), in two kinds:
//  - kIdleRoutines do nothing, for gauges that only use their callback;
//  - ForwardingRoutines<Link> hand each call to the host's element-list
//    service of the same name (draw to element_list_plot) with the first
//    element of the first gauge in the module's Linkage, whichever gauge's
//    routine the host called. A missing table or slot skips the call.
#pragma once

#include <cstdint>

#include "gaugekit/ModuleLink.h"
#include "host/GaugeFormats.h"

namespace gaugekit {

struct GaugeRoutines {
  host::GaugeRoutine query;
  host::GaugeInstallRoutine install;
  host::GaugeRoutine initialize;
  host::GaugeRoutine update;
  host::GaugeGenerateRoutine generate;
  host::GaugeRoutine draw;
  host::GaugeRoutine kill;
};

void HOST_STDCALL IdleRoutine();
void HOST_STDCALL IdleInstall(void* resourceHandle);
void HOST_STDCALL IdleGenerate(uint32_t phase);

inline constexpr GaugeRoutines kIdleRoutines = {IdleRoutine, IdleInstall,  IdleRoutine, IdleRoutine,
                                                IdleGenerate, IdleRoutine, IdleRoutine};

// The element-list calls behind ForwardingRoutines, for the module `link`.
void ForwardQuery(const ModuleLink& link);
void ForwardInstall(const ModuleLink& link, void* resourceHandle);
void ForwardInitialize(const ModuleLink& link);
void ForwardUpdate(const ModuleLink& link);
void ForwardGenerate(const ModuleLink& link, uint32_t phase);
void ForwardDraw(const ModuleLink& link);
void ForwardKill(const ModuleLink& link);

// The routines take no module argument, so each module gets its own set:
// `Link` is the function that gives the module's ModuleLink.
template <const ModuleLink& (*Link)()>
struct ForwardingRoutines {
  static void HOST_STDCALL Query() { ForwardQuery(Link()); }
  static void HOST_STDCALL Install(void* resourceHandle) { ForwardInstall(Link(), resourceHandle); }
  static void HOST_STDCALL Initialize() { ForwardInitialize(Link()); }
  static void HOST_STDCALL Update() { ForwardUpdate(Link()); }
  static void HOST_STDCALL Generate(uint32_t phase) { ForwardGenerate(Link(), phase); }
  static void HOST_STDCALL Draw() { ForwardDraw(Link()); }
  static void HOST_STDCALL Kill() { ForwardKill(Link()); }

  static constexpr GaugeRoutines kRoutines = {Query, Install, Initialize, Update, Generate, Draw, Kill};
};

}  // namespace gaugekit
