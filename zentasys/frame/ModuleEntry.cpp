#include "zentasys/frame/ModuleEntry.h"

#include <new>

#include "gaugekit/GaugeHeader.h"
#include "host/HostEntry.h"
#include "host/OsTable.h"
#include "platform/OsBinding.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/HostServices.h"

namespace {

CModuleData* g_moduleData = nullptr;
CGlobal* g_global = nullptr;

constexpr int32_t kLogicBitmapId = 4096;
constexpr uint32_t kLogicImageFlags = 1;
constexpr uint32_t kLogicGaugeWidthMm = 1;

extern host::GAUGEHDR g_logicGauge;

host::StaticImageElement g_logicImage = gaugekit::MakeStaticImage(kLogicBitmapId, kLogicImageFlags, &g_logicGauge);
void* g_logicElements = &g_logicImage;

// The logic gauge draws nothing: its routines do nothing, its callback runs the module.
host::GAUGEHDR g_logicGauge = gaugekit::MakeGaugeHeader(host::kGaugeHeaderVersion, "logic", &g_logicElements,
                                                        gaugekit::kIdleRoutines, LogicGaugeCallback,
                                                        kLogicGaugeWidthMm);

}  // namespace

extern "C" {

HOST_EXPORT host::GaugesLinkage<2> Linkage = {
    host::kGaugeModuleId, ModuleInit, ModuleDeinit, 0, 0, host::kModuleVersion, {&g_logicGauge, nullptr}};

// The host fills the pointers before ModuleInit.
HOST_EXPORT host::ImportEntry ImportTable[] = {
    {host::kEventHooksModule, nullptr},
    {23, nullptr},
    {16, nullptr},
    {host::kFlightModule, nullptr},
    {13, nullptr},
    {host::kHostDataModule, nullptr},
    {host::kSimStateModule, nullptr},
    {35, nullptr},
    {host::kPanelsModule, nullptr},
    {host::kUserAircraftModule, nullptr},
    {39, nullptr},
    {20, nullptr},
    {28, nullptr},
    {10, nullptr},
#if !defined(_WIN32)
    {host::kOsTableModuleId, nullptr},
#endif
    {0, nullptr},
};

}  // extern "C"

CModuleData* ModuleData() { return g_moduleData; }
CGlobal* Global() { return g_global; }

void ModuleUpdate() {
  if (g_moduleData != nullptr) g_moduleData->simVars.RefreshTokens();
  if (g_global != nullptr) g_global->Update();
}

void HOST_STDCALL ModuleInit() {
  host::HostEntry([] {
    platform::BindOsTable(ZentasysLink().Find<host::OsTable>(host::kOsTableModuleId));
    if (g_moduleData == nullptr) {
      g_moduleData = new (std::nothrow) CModuleData();
      if (g_moduleData != nullptr) g_moduleData->DiscoverFolders();
    }
    if (g_global == nullptr) {
      g_global = new (std::nothrow) CGlobal();
      if (g_global != nullptr) {
        StartAll();
        g_global->LoadFromCurrentFlight();
      }
    }
    ModuleUpdate();
  });
}

void HOST_STDCALL ModuleDeinit() {
  host::HostEntry([] {
    delete g_global;
    g_global = nullptr;
    delete g_moduleData;
    g_moduleData = nullptr;
  });
}

void HOST_STDCALL LogicGaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  if (serviceId != host::kServicePreUpdate) return;
  host::HostEntry([] { ModuleUpdate(); });
}
