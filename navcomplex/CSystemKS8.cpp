/*
 * Runs two gyro units from one shared sensor snapshot and publishes their courses as main and
 * standby. Each step refreshes the sensors before either unit moves, so both work with the same
 * heading and time step.
 */
#include "navcomplex/CSystemKS8.h"

#include <new>

#include "navcomplex/NavUnits.h"

namespace navcomplex {

CSystemKS8::CSystemKS8() {
  // The sensors come first because both gyros keep this pointer.
  sensors = new (std::nothrow) CNavSensors();
  gyro1 = new (std::nothrow) CGyroUnit(sensors);
  gyro2 = new (std::nothrow) CGyroUnit(sensors);
}

CSystemKS8::~CSystemKS8() {
  delete gyro2;
  delete gyro1;
  delete sensors;
}

void CSystemKS8::Step() {
  if (sensors == nullptr || gyro1 == nullptr || gyro2 == nullptr) return;
  // Refreshed also while unpowered, so no time or longitude change builds up while off.
  sensors->Refresh();
  if (power.GetSwitch() == 0) return;

  const int32_t mode = modeSelector.GetSwitch();
  const bool fast = coordinationButton.GetSwitch() != 0;
  const int32_t slew = courseSelector.GetSwitch();
  const int32_t hemisphere = hemisphereSwitch.GetSwitch();
  double latitudeSettingDeg = latitudeSelector.Get(UnitsOf<kKs8LatitudeSelector>());
  if (hemisphere != 0) latitudeSettingDeg = -latitudeSettingDeg;
  const int32_t unitSwitch = gyroUnitSwitch.GetSwitch();

  // Swapping roles moves no gyro: each keeps its own offset, so the published courses can jump.
  CGyroUnit* mainUnit = unitSwitch == 0 ? gyro1 : gyro2;
  CGyroUnit* standbyUnit = unitSwitch == 0 ? gyro2 : gyro1;
  if (mode == 1 || mode == 2) {
    mainUnit->Update(mode, fast, slew, latitudeSettingDeg);
    standbyUnit->Update(0, fast, slew, latitudeSettingDeg);
  } else {
    mainUnit->Update(mode, fast, slew, latitudeSettingDeg);
    // The standby runs free here, so the course selector slews it while the main unit is slaved.
    standbyUnit->Update(1, fast, slew, latitudeSettingDeg);
  }
  primaryCourse.Set(mainUnit->Course(), UnitsOf<kKs8PrimaryCourse>());
  secondaryCourse.Set(standbyUnit->Course(), UnitsOf<kKs8SecondaryCourse>());
}

}  // namespace navcomplex
