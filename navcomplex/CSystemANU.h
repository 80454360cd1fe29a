// The ANU navigation device. Each step (paced by the gauge, dt > 0.333 s):
//  - with "NAS1 Counters Switch" on, dead-reckons "NAS1 S coordinate" and
//    "NAS1 V coordinate" (metres) from the Doppler meter ("NAS1 Mode Switch"
//    0 or 1) or from true airspeed and the panel's wind (2); other modes
//    integrate nothing;
//  - with "NAS1 SAU mode" also on, follows the changes of V into the lateral
//    deviation "NAS1 LBU Controller" (+-25 km; "NAS1 ANU Vprev reset"
//    resynchronises instead), writes the heading to fly to "ANU Course
//    Signal" and sets the host's heading bug to its whole degrees.
#pragma once

#include "navcomplex/CNamedVar.h"
#include "navcomplex/NavNames.h"

namespace navcomplex {

class CSystemANU {
 public:
  // Creates the handles, clears S and V, and takes the cleared V as the
  // previous V, so the deviation follows only V's changes from here on.
  CSystemANU();
  CSystemANU(const CSystemANU&) = delete;
  CSystemANU& operator=(const CSystemANU&) = delete;

  // Makes no heap allocation.
  void Step(double dtSec);

  CNamedVar countersSwitch{kNasCountersSwitch, false};
  CNamedVar modeSwitch{kNasModeSwitch, false};
  CNamedVar groundSpeed{kDissGroundSpeed, false};
  CNamedVar drift{kDissDriftAngle, false};
  CNamedVar course{kKs8PrimaryCourse, false};
  CNamedVar mapAngle{kNasMapAngle, false};
  CNamedVar coupling{kNasSauMode, false};
  CNamedVar lateralDeviation{kNasLbuController, false};
  CNamedVar deviationReset{kNasVprevReset, false};
  CNamedVar windAngle{kNasWindAngle, false};
  CNamedVar windSpeed{kNasWindSpeed, false};
  CNamedVar s{kNasS, false};
  CNamedVar v{kNasV, false};
  CNamedVar steeringCourse{kAnuCourseSignal, false};
};

// V at the last deviation update, km. Module-wide: it outlives the object.
extern double g_previousVKm;

}  // namespace navcomplex
