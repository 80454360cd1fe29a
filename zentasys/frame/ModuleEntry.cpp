/*
 * Connects the module to the host: the exported tables name the init and deinit routines and one
 * gauge, whose callback drives the module's periodic work. ModuleInit resolves the host's tables,
 * opens the log, builds the two global objects and runs a first update. After that, each
 * pre-update call to the gauge runs ModuleUpdate. ModuleDeinit takes everything down in the
 * reverse order, so a later init starts afresh.
 */
#include "zentasys/frame/ModuleEntry.h"

#include <exception>
#include <new>

#include "gaugekit/GaugeHeader.h"
#include "gaugekit/ModuleLog.h"
#include "host/HostEntry.h"
#include "host/OsTable.h"
#include "platform/Log.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/HostServices.h"

namespace {

CModuleData* g_moduleData = nullptr;
CGlobal* g_global = nullptr;

constexpr int32_t kLogicBitmapId = 4096;
constexpr uint32_t kLogicImageFlags = 1;
constexpr uint32_t kLogicGaugeWidthMm = 1;

// Declared ahead because the three objects form a ring: the image points to the header, the header
// to the element list, and the list to the image.
extern host::GAUGEHDR g_logicGauge;

host::StaticImageElement g_logicImage = gaugekit::MakeStaticImage(kLogicBitmapId, kLogicImageFlags, &g_logicGauge);
void* g_logicElements = &g_logicImage;

// The logic gauge draws nothing: its routines do nothing, its callback runs the module.
host::GAUGEHDR g_logicGauge = gaugekit::MakeGaugeHeader(host::kGaugeHeaderVersion, "logic", &g_logicElements,
                                                        gaugekit::kIdleRoutines, LogicGaugeCallback,
                                                        kLogicGaugeWidthMm);

// Says once, at the first init, which of the host's tables the module lacks,
// and what goes without it.
void LogMissingHostTables() {
  struct Needed {
    int32_t moduleId;
    const char* without;
  };
  const Needed kNeeded[] = {
      {host::kPanelsModule, "no token, named variable, key event or aircraft value: the systems have nothing to act on"},
      {host::kEventHooksModule, "no save watch: saved flights go unseen"},
      {host::kFlightModule, "no current flight: nothing is restored or saved"},
      {host::kSimStateModule, "the simulation is never taken for stopped"},
      {host::kUserAircraftModule, "the drag chute and nose-leg steering act on nothing"},
      {host::kHostDataModule, "the simulator's sound switch is taken for on"},
  };
  for (const Needed& n : kNeeded) {
    if (ZentasysLink().Find<void>(n.moduleId) == nullptr) {
      platform::Log("warning: the host gave no table for module id %d; %s", static_cast<int>(n.moduleId), n.without);
    }
  }
}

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

// Null before init, after deinit, and when the object could not be made, so callers must check;
// the same holds for Global().
CModuleData* ModuleData() { return g_moduleData; }
CGlobal* Global() { return g_global; }

void ModuleUpdate() {
  // Tokens are refreshed before the update, so that Update() runs after this pass's refresh. Each
  // object is tested on its own, since one can exist without the other.
  if (g_moduleData != nullptr) g_moduleData->simVars.RefreshTokens();
  if (g_global != nullptr) g_global->Update();
}

void HOST_STDCALL ModuleInit() {
  host::HostEntry([] {
    ZentasysLink().Resolve();
    gaugekit::OpenModuleLog(ZentasysLink());
    try {
      if (g_moduleData == nullptr) LogMissingHostTables();
      // A repeated init keeps an object that already exists and goes on to the update.
      if (g_moduleData == nullptr) {
        g_moduleData = new (std::nothrow) CModuleData();
        if (g_moduleData != nullptr) g_moduleData->DiscoverFolders();
      }
      if (g_global == nullptr) {
        // Set before StartAll, so Global() already returns the object while the systems start. If
        // a later step throws, the pointer stays set and another init does not repeat these steps.
        g_global = new (std::nothrow) CGlobal();
        if (g_global != nullptr) {
          StartAll();
          g_global->LoadFromCurrentFlight();
        }
      }
      ModuleUpdate();
    } catch (const std::bad_alloc&) {
      platform::Log("error: initialisation stopped: out of memory; what was made runs, the rest is missing");
    } catch (const std::exception& e) {
      platform::Log("error: initialisation stopped: %s; what was made runs, the rest is missing", e.what());
    }
  });
}

void HOST_STDCALL ModuleDeinit() {
  host::HostEntry([] {
    // Goes first, while ModuleData() still returns a live object.
    delete g_global;
    g_global = nullptr;
    delete g_moduleData;
    g_moduleData = nullptr;
  });
  // Closed only after both destructors have run, and before the host links are forgotten.
  gaugekit::CloseModuleLog();
  ZentasysLink().Forget();
}

void HOST_STDCALL LogicGaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  if (serviceId != host::kServicePreUpdate) return;
  host::HostEntry([] { ModuleUpdate(); });
}
