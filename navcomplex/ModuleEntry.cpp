#include "navcomplex/ModuleEntry.h"

#include "host/HostEntry.h"
#include "host/HostTables.h"
#include "host/OsTable.h"
#include "navcomplex/GaugeCallbacks.h"
#include "navcomplex/HostPanels.h"

namespace navcomplex {
namespace {

host::GAUGEHDR MakeGauge(const char* name, void** elements, host::GaugeCallback callback) {
  host::GAUGEHDR gauge{};
  gauge.gauge_header_version = kNavGaugeHeaderVersion;
  gauge.gauge_name = name;
  gauge.elements_list = elements;
  gauge.query_routine = GaugeQuery;
  gauge.install_routine = GaugeInstall;
  gauge.initialize_routine = GaugeInitialize;
  gauge.update_routine = GaugeUpdate;
  gauge.generate_routine = GaugeGenerate;
  gauge.draw_routine = GaugeDraw;
  gauge.kill_routine = GaugeKill;
  gauge.size_x_mm = 1;
  gauge.gauge_callback = callback;
  return gauge;
}

extern host::GAUGEHDR g_ks8Gauge;
extern host::GAUGEHDR g_dissGauge;
extern host::GAUGEHDR g_anuGauge;

host::StaticImageElement g_ks8Image = {0,       kNavGaugeBitmapId, {0, 0}, {0, 0}, {0, 0}, &g_ks8Gauge, nullptr,
                                       nullptr, nullptr,           0,      0,      nullptr, {}};
host::StaticImageElement g_dissImage = {0,       kNavGaugeBitmapId, {0, 0}, {0, 0}, {0, 0}, &g_dissGauge, nullptr,
                                        nullptr, nullptr,           0,      0,      nullptr, {}};
host::StaticImageElement g_anuImage = {0,       kNavGaugeBitmapId, {0, 0}, {0, 0}, {0, 0}, &g_anuGauge, nullptr,
                                       nullptr, nullptr,           0,      0,      nullptr, {}};
void* g_ks8Elements = &g_ks8Image;
void* g_dissElements = &g_dissImage;
void* g_anuElements = &g_anuImage;

host::GAUGEHDR g_ks8Gauge = MakeGauge("KS-8", &g_ks8Elements, KS8GaugeCallback);
host::GAUGEHDR g_dissGauge = MakeGauge("DISS-013", &g_dissElements, DISSGaugeCallback);
host::GAUGEHDR g_anuGauge = MakeGauge("ANU", &g_anuElements, ANUGaugeCallback);

// The routines of all three gauges act on the element list of "KS-8".
void* FirstElement() {
  host::GAUGEHDR* first = Linkage.gauge_header_ptr[0];
  if (first == nullptr || first->elements_list == nullptr) return nullptr;
  return *first->elements_list;
}

}  // namespace

void HOST_STDCALL ModuleInit() {}
void HOST_STDCALL ModuleDeinit() {}

void HOST_STDCALL GaugeQuery() {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_query != nullptr) panels->element_list_query(FirstElement());
}

void HOST_STDCALL GaugeInstall(void* resourceHandle) {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_install != nullptr) {
    panels->element_list_install(FirstElement(), resourceHandle);
  }
}

void HOST_STDCALL GaugeInitialize() {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_initialize != nullptr) {
    panels->element_list_initialize(FirstElement());
  }
}

void HOST_STDCALL GaugeUpdate() {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_update != nullptr) panels->element_list_update(FirstElement());
}

void HOST_STDCALL GaugeGenerate(uint32_t phase) {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_generate != nullptr) {
    panels->element_list_generate(FirstElement(), phase);
  }
}

void HOST_STDCALL GaugeDraw() {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_plot != nullptr) panels->element_list_plot(FirstElement());
}

void HOST_STDCALL GaugeKill() {
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->element_list_kill != nullptr) panels->element_list_kill(FirstElement());
}

}  // namespace navcomplex

extern "C" {

HOST_EXPORT host::GaugesLinkage<4> Linkage = {host::kGaugeModuleId,
                                              navcomplex::ModuleInit,
                                              navcomplex::ModuleDeinit,
                                              0,
                                              0,
                                              host::kModuleVersion,
                                              {&navcomplex::g_ks8Gauge, &navcomplex::g_dissGauge,
                                               &navcomplex::g_anuGauge, nullptr}};

HOST_EXPORT host::ImportEntry ImportTable[] = {
    {host::kPanelsModule, nullptr},
#if !defined(_WIN32)
    {host::kOsTableModuleId, nullptr},
#endif
    {0, nullptr},
};

}  // extern "C"
