// The KS-8 course system: two gyro units, one main (its course goes to
// "KS8 Primary Course Signal"), one standby ("KS8 Secondary Course Signal").
// The main unit follows the mode selector (0 slaved magnetic, 1 free,
// 2 slaved true; other values act as 2); the standby runs free when the main
// is slaved to magnetic heading, and slaved to magnetic heading otherwise.
// Unpowered, it writes nothing and its signals keep their last values.
#pragma once

#include "navcomplex/CGyroUnit.h"
#include "navcomplex/CNamedVar.h"
#include "navcomplex/NavNames.h"
#include "navcomplex/CNavSensors.h"

namespace navcomplex {

class CSystemKS8 {
 public:
  // Creates the handles, then the sensors and both gyro units. A failed
  // allocation leaves its pointer null and the step then does nothing.
  CSystemKS8();
  // Destroys the gyros and sensors, then the handles; the two course-signal
  // variables are removed from the host.
  ~CSystemKS8();
  CSystemKS8(const CSystemKS8&) = delete;
  CSystemKS8& operator=(const CSystemKS8&) = delete;

  // One step per post-update of the gauge. Makes no heap allocation.
  void Step();

  CNavSensors* sensors = nullptr;
  CGyroUnit* gyro1 = nullptr;
  CGyroUnit* gyro2 = nullptr;
  CNamedVar power{kKs8Power, false};
  CNamedVar modeSelector{kKs8ModeSelector, false};
  CNamedVar courseSelector{kKs8CourseSelector, false};
  CNamedVar hemisphereSwitch{kKs8HemisphereSwitch, false};
  CNamedVar gyroUnitSwitch{kKs8GyroUnitSwitch, false};
  CNamedVar latitudeSelector{kKs8LatitudeSelector, false};
  CNamedVar coordinationButton{kKs8CoordButton, false};
  CNamedVar primaryCourse{kKs8PrimaryCourse, true};
  CNamedVar secondaryCourse{kKs8SecondaryCourse, true};
};

}  // namespace navcomplex
