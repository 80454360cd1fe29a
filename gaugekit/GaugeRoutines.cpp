/*
 * Each Forward function looks the panel table up through the link at the moment of the call, so it
 * follows whatever the module's last Resolve or Forget left in force. The element is fetched only
 * once table and slot are known to be there.
 */
#include "gaugekit/GaugeRoutines.h"

namespace gaugekit {

// Serves five of the seven slots. Install and generate need their own versions because a 32-bit
// stdcall function pops its own arguments, so the parameter lists must match.
void HOST_STDCALL IdleRoutine() {}
void HOST_STDCALL IdleInstall(void*) {}
void HOST_STDCALL IdleGenerate(uint32_t) {}

void ForwardQuery(const ModuleLink& link) {
  const host::PanelServicesTable* panels = link.Panels();
  // FirstElement may be null, for instance with no gauge list, and is then passed to the host as
  // it is.
  if (panels != nullptr && panels->element_list_query != nullptr) panels->element_list_query(link.FirstElement());
}

void ForwardInstall(const ModuleLink& link, void* resourceHandle) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && panels->element_list_install != nullptr) {
    panels->element_list_install(link.FirstElement(), resourceHandle);
  }
}

void ForwardInitialize(const ModuleLink& link) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && panels->element_list_initialize != nullptr) {
    panels->element_list_initialize(link.FirstElement());
  }
}

void ForwardUpdate(const ModuleLink& link) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && panels->element_list_update != nullptr) panels->element_list_update(link.FirstElement());
}

void ForwardGenerate(const ModuleLink& link, uint32_t phase) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && panels->element_list_generate != nullptr) {
    panels->element_list_generate(link.FirstElement(), phase);
  }
}

void ForwardDraw(const ModuleLink& link) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && panels->element_list_plot != nullptr) panels->element_list_plot(link.FirstElement());
}

void ForwardKill(const ModuleLink& link) {
  const host::PanelServicesTable* panels = link.Panels();
  if (panels != nullptr && panels->element_list_kill != nullptr) panels->element_list_kill(link.FirstElement());
}

}  // namespace gaugekit
