// Nose-wheel steering: once per running frame, sets the host's nose-wheel
// steering limit of the user aircraft from the panel's "Wheel steer" switch.
//
// The switch is on when its value truncated toward zero is not 0 (0.7 is
// off, 1 and -1 are on). The limit is 0 rad only when the host's steering
// flag (host data byte 0x34E) is set and the switch is off; 55 degrees
// otherwise, also when the host gives no data block to read the flag from.
// Nothing is kept with the flight.
#pragma once

#include "zentasys/frame/CLogicBase.h"

constexpr double kSteerLimitOnRad = 0.9599310885968813;  // 55 degrees
constexpr double kSteerLimitOffRad = 0.0;

class CSystemFrontLeg : public CLogicBase {
 public:
  CSystemFrontLeg() : CLogicBase("CSystemFrontLeg") {}
  void Start() override;
  // Skipped when the host gives no aircraft block, the block holds no
  // nose-leg structure, or the switch has no handle.
  void Update() override;
  void LoadState(CProfileFile* flight) override;
  void SaveState(CProfileFile* flight) override;
};

// The limit for a switch value and the host's flag.
double SteerLimitRad(double wheelSteer, bool hostFlagSet);
