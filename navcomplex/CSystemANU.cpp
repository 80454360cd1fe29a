/*
 * Integrates the aircraft's travel into S and V and, when coupled, turns the change of V into a
 * heading to fly. S, V and the lateral deviation live in host named variables and are read back on
 * each step, so a value written there from elsewhere is taken up; the previous V is kept in a
 * module variable instead. Steering uses the drift found by the dead reckoning of the same step,
 * so that part has to run first.
 */
#include "navcomplex/CSystemANU.h"

#include <cmath>

#include "host/AircraftVars.h"
#include "host/KeyEvents.h"
#include "navcomplex/DeadReckoning.h"
#include "navcomplex/NavLink.h"
#include "navcomplex/NavUnits.h"
#include "navcomplex/SteeringLaw.h"

namespace navcomplex {

double g_previousVKm = 0.0;

CSystemANU::CSystemANU() {
  s.Set(0.0, UnitsOf<kNasS>());
  v.Set(0.0, UnitsOf<kNasV>());
  // V restarts from 0; a previous V left by an earlier object would otherwise
  // throw the deviation by that object's whole V at the first update.
  g_previousVKm = 0.0;
}

void CSystemANU::Step(double dtSec) {
  // Counters off stops steering as well, so the course signal and heading bug are left as they
  // were.
  if (countersSwitch.GetSwitch() == 0) return;

  double driftDeg = 0.0;
  const int32_t mode = modeSwitch.GetSwitch();
  if (mode == 0 || mode == 1) {
    // With drift 0, course equal to the map angle, 200 m/s and 0.5 s, S grows by 100 m and V by 0.
    const TrackIncrement inc =
        DopplerIncrement(drift.Get(UnitsOf<kDissDriftAngle>()), course.Get(UnitsOf<kKs8PrimaryCourse, kRadian>()),
                         mapAngle.Get(UnitsOf<kNasMapAngle, kRadian>()),
                         groundSpeed.Get(UnitsOf<kDissGroundSpeed, kMetersPerSecond>()), dtSec);
    s.Set(s.Get(UnitsOf<kNasS>()) + inc.alongM, UnitsOf<kNasS>());
    v.Set(v.Get(UnitsOf<kNasV>()) + inc.acrossM, UnitsOf<kNasV>());
    driftDeg = drift.Get(UnitsOf<kDissDriftAngle, kDegree>());
  } else if (mode == 2) {
    double trueAirspeedMps = 0.0;
    const host::PanelServicesTable* panels = Panels();
    if (panels != nullptr && panels->aircraft_varget != nullptr) {
      trueAirspeedMps = panels->aircraft_varget(host::XML_AIRSPEED_TRUE, g_units.metersPerSecond, 0);
    }
    const MemoryIncrement inc =
        MemoryModeIncrement(course.Get(UnitsOf<kKs8PrimaryCourse, kRadian>()), trueAirspeedMps,
                            windAngle.Get(UnitsOf<kNasWindAngle>()), windSpeed.Get(UnitsOf<kNasWindSpeed>()),
                            mapAngle.Get(UnitsOf<kNasMapAngle, kRadian>()), dtSec);
    // When nothing was integrated the drift stays 0, and steering below still runs with that
    // value.
    if (inc.integrated) {
      driftDeg = inc.driftDeg;
      s.Set(s.Get(UnitsOf<kNasS>()) + inc.step.alongM, UnitsOf<kNasS>());
      v.Set(v.Get(UnitsOf<kNasV>()) + inc.step.acrossM, UnitsOf<kNasV>());
    }
  }

  // The previous V stands still while uncoupled: the first coupled step sees the whole change of V
  // since the last coupled one, unless the reset is set.
  if (coupling.GetSwitch() == 0) return;

  // The request is cleared once served, so it acts for one step; the deviation keeps its value and
  // still steers below.
  if (deviationReset.GetSwitch() != 0) {
    g_previousVKm = v.Get(UnitsOf<kNasV, kKilometer>());
    deviationReset.Set(0.0, UnitsOf<kNasVprevReset>());
  } else {
    const double vKm = v.Get(UnitsOf<kNasV, kKilometer>());
    lateralDeviation.Set(NextLateralDeviationKm(lateralDeviation.Get(UnitsOf<kNasLbuController>()), vKm, g_previousVKm),
                         UnitsOf<kNasLbuController>());
    g_previousVKm = vKm;
  }

  SteeringInputs in{};
  in.deviationKm = lateralDeviation.Get(UnitsOf<kNasLbuController>());
  in.deviationM = lateralDeviation.Get(UnitsOf<kNasLbuController, kMeters>());
  in.mapAngleDeg = mapAngle.Get(UnitsOf<kNasMapAngle>());
  in.courseDeg = course.Get(UnitsOf<kKs8PrimaryCourse>());
  in.driftDeg = driftDeg;
  in.groundSpeedMps = groundSpeed.Get(UnitsOf<kDissGroundSpeed, kMetersPerSecond>());
  const double headingDeg = SteeringCourseDeg(in);
  // A garbled input (NaN from the panel) must not reach the heading bug as an undefined integer.
  if (!std::isfinite(headingDeg)) return;
  steeringCourse.Set(headingDeg, UnitsOf<kAnuCourseSignal>());
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->trigger_key_event != nullptr) {
    // The cast drops the fraction: 123.9 sets the bug to 123, while the course signal keeps 123.9.
    panels->trigger_key_event(host::KEY_HEADING_BUG_SET, static_cast<uint32_t>(headingDeg));
  }
}

}  // namespace navcomplex
