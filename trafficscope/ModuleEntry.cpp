/*
 * Owns the module's two panel callbacks from init to deinit and holds the tables the host reads.
 * ModuleInit resolves the host link, opens the log on it, then creates and registers the
 * callbacks; ModuleDeinit gives them up, closes the log and forgets the link last.
 */
#include "trafficscope/ModuleEntry.h"

#include <new>

#include "gaugekit/ModuleLog.h"
#include "host/HostEntry.h"
#include "host/HostTables.h"
#include "host/OsTable.h"
#include "trafficscope/MyPanelCCallback.h"
#include "trafficscope/TrafficLink.h"

namespace trafficscope {
namespace {

MyPanelCCallback* g_trafficMap = nullptr;
MyPanelCCallback* g_trafficInfo = nullptr;

// Does nothing when the panel services or their register function are absent. A null callback
// withdraws the name.
void Register(const char* name, MyPanelCCallback* callback) {
  const host::PanelServicesTable* panels = Panels();
  if (panels == nullptr || panels->panel_register_c_callback == nullptr) return;
  panels->panel_register_c_callback(name, static_cast<host::IPanelCCallback*>(callback));
}

}  // namespace

void HOST_STDCALL ModuleInit() {
  host::HostEntry([] {
    TrafficLink().Resolve();
    gaugekit::OpenModuleLog(TrafficLink());
    // The null test lets a repeated init keep a live callback and retry only one whose allocation
    // failed.
    if (g_trafficMap == nullptr) {
      g_trafficMap = new (std::nothrow) MyPanelCCallback(kTrafficMapKind);
      Register(kTrafficMapName, g_trafficMap);
    }
    if (g_trafficInfo == nullptr) {
      g_trafficInfo = new (std::nothrow) MyPanelCCallback(kTrafficInfoKind);
      Register(kTrafficInfoName, g_trafficInfo);
    }
  });
}

void HOST_STDCALL ModuleDeinit() {
  host::HostEntry([] {
    if (g_trafficMap != nullptr) g_trafficMap->Release();
    // Cleared so that a later init creates a fresh callback instead of keeping the released one.
    g_trafficMap = nullptr;
    if (g_trafficInfo != nullptr) g_trafficInfo->Release();
    g_trafficInfo = nullptr;
    Register(kTrafficMapName, nullptr);
    Register(kTrafficInfoName, nullptr);
  });
  gaugekit::CloseModuleLog();
  TrafficLink().Forget();
}

MyPanelCCallback* TrafficMapCallback() { return g_trafficMap; }
MyPanelCCallback* TrafficInfoCallback() { return g_trafficInfo; }

}  // namespace trafficscope

extern "C" {

HOST_EXPORT host::GaugesLinkage<1> Linkage = {host::kGaugeModuleId, trafficscope::ModuleInit,
                                              trafficscope::ModuleDeinit, 0, 0, host::kModuleVersion, {nullptr}};

// The entry with id 0 ends the list, so new imports go above it.
HOST_EXPORT host::ImportEntry ImportTable[] = {
    {host::kPanelsModule, nullptr},
#if !defined(_WIN32)
    {host::kOsTableModuleId, nullptr},
#endif
    {0, nullptr},
};

}  // extern "C"
