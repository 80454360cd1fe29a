#include "navcomplex/GaugeCallbacks.h"

#include <new>

#include "host/HostEntry.h"
#include "host/Tokens.h"
#include "navcomplex/CSystemANU.h"
#include "navcomplex/CSystemDISS.h"
#include "navcomplex/CSystemKS8.h"
#include "navcomplex/HostPanels.h"
#include "navcomplex/RandomSource.h"

namespace navcomplex {
namespace {

NavModuleState g_state{};

// Binds a paced gauge's clock, starting its last step where the clock stands now.
void StartClock(host::MODULE_VAR& clock, double& lastStepSec) {
  BindToken(clock, host::ELAPSED_SECONDS);
  RefreshToken(clock);
  lastStepSec = TokenValue(clock);
}

}  // namespace

NavModuleState& ModuleState() { return g_state; }

void HOST_STDCALL KS8GaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  host::HostEntry([serviceId] {
    switch (serviceId) {
      case host::kServicePostInstall:
        if (g_state.ks8MayCreate) {
          if (g_state.ks8 == nullptr) g_state.ks8 = new (std::nothrow) CSystemKS8();
          g_state.ks8MayCreate = false;
        }
        break;
      case host::kServicePostUpdate:
        if (g_state.ks8 != nullptr) g_state.ks8->Step();
        break;
      case host::kServiceConnectToWindow:
        g_state.ks8MayCreate = true;
        break;
      case host::kServiceDisconnect:
        delete g_state.ks8;
        g_state.ks8 = nullptr;
        g_state.ks8MayCreate = true;
        break;
      default:
        break;
    }
  });
}

void HOST_STDCALL DISSGaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  host::HostEntry([serviceId] {
    switch (serviceId) {
      case host::kServicePostInstall:
        if (g_state.dissMayCreate) {
          if (g_state.diss == nullptr) {
            g_state.diss = new (std::nothrow) CSystemDISS();
            BindToken(g_state.dissClock, host::ELAPSED_SECONDS);
            g_state.dissLastStepSec = 0.0;
            SeedRandomWithTime();
          }
          g_state.dissMayCreate = false;
        }
        break;
      case host::kServicePostUpdate:
        if (g_state.diss == nullptr) break;
        RefreshToken(g_state.dissClock);
        if (TokenValue(g_state.dissClock) - g_state.dissLastStepSec > kDissStepIntervalSec) {
          g_state.diss->Step();
          g_state.dissLastStepSec = TokenValue(g_state.dissClock);
        }
        break;
      case host::kServiceConnectToWindow:
        g_state.dissMayCreate = true;
        break;
      case host::kServiceDisconnect:
        delete g_state.diss;
        g_state.diss = nullptr;
        g_state.dissMayCreate = true;
        break;
      default:
        break;
    }
  });
}

void HOST_STDCALL ANUGaugeCallback(host::GAUGEHDR*, int32_t serviceId, uint32_t) {
  host::HostEntry([serviceId] {
    switch (serviceId) {
      case host::kServicePostInstall:
        if (g_state.anuMayCreate) {
          if (g_state.anu == nullptr) {
            g_state.anu = new (std::nothrow) CSystemANU();
            // Counting from the clock's present value: the ANU cannot have
            // travelled while it did not exist, and S and V were just cleared.
            StartClock(g_state.anuClock, g_state.anuLastStepSec);
            SeedRandomWithTime();
          }
          g_state.anuMayCreate = false;
        }
        break;
      case host::kServicePostUpdate: {
        if (g_state.anu == nullptr) break;
        RefreshToken(g_state.anuClock);
        const double dtSec = TokenValue(g_state.anuClock) - g_state.anuLastStepSec;
        if (dtSec > kAnuStepIntervalSec) {
          g_state.anu->Step(dtSec);
          g_state.anuLastStepSec = TokenValue(g_state.anuClock);
        }
        break;
      }
      case host::kServiceConnectToWindow:
        g_state.anuMayCreate = true;
        break;
      case host::kServiceDisconnect:
        delete g_state.anu;
        g_state.anu = nullptr;
        g_state.anuMayCreate = true;
        break;
      default:
        break;
    }
  });
}

}  // namespace navcomplex
