#include "zentasys/systems/CSystemFrontLeg.h"

#include <cmath>
#include <cstring>

#include "host/HostTables.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/frame/UnitsTable.h"
#include "zentasys/systems/PanelVariables.h"
#include "zentasys/systems/UserAircraftBlock.h"

double SteerLimitRad(double wheelSteer, bool hostFlagSet) {
  // std::trunc rather than a cast: the panel may hold any double, and a cast
  // of NaN or of a value beyond int32 is undefined. NaN counts as on.
  const bool steeringOn = std::trunc(wheelSteer) != 0.0;
  return (hostFlagSet && !steeringOn) ? kSteerLimitOffRad : kSteerLimitOnRad;
}

void CSystemFrontLeg::Start() {}

void CSystemFrontLeg::Update() {
  unsigned char* block = UserAircraftBlock();
  CNamedVar* wheelSteer = PanelVar(kWheelSteer);
  if (block == nullptr || wheelSteer == nullptr) return;
  // The structure's address sits unaligned in the packed block and is as
  // wide as a pointer of this build.
  unsigned char* noseLeg = nullptr;
  std::memcpy(&noseLeg, block + host::kAircraftNoseLegPointer, sizeof(noseLeg));
  if (noseLeg == nullptr) return;
  const unsigned char* hostData = HostData();
  const bool flagSet = hostData != nullptr && hostData[host::kHostDataSteeringFlagByte] != 0;
  const double limitRad = SteerLimitRad(wheelSteer->Get(g_units.*PanelUnits<kWheelSteer>()), flagSet);
  std::memcpy(noseLeg + host::kNoseLegSteerLimitDouble, &limitRad, sizeof(limitRad));
}

void CSystemFrontLeg::LoadState(CProfileFile*) {}

void CSystemFrontLeg::SaveState(CProfileFile*) {}
