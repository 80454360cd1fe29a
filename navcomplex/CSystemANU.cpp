/*
 * Integrates the aircraft's position along and across the map line, then turns the across-line
 * coordinate into a steering heading. The position, deviation and results live in host named
 * variables, so other gauges can read or change them between steps. The counters switch gates the
 * whole step, while the coupling switch gates only the steering half, which uses the V and drift
 * worked out just before it.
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
  s.Set(0.0, g_units.meters);
  v.Set(0.0, g_units.meters);
  // V restarts from 0; a previous V left by an earlier object would otherwise
  // throw the deviation by that object's whole V at the first update.
  g_previousVKm = 0.0;
}

void CSystemANU::Step(double dtSec) {
  if (countersSwitch.GetSwitch() == 0) return;

  // Stays 0 when the mode integrates nothing or memory mode finds no ground speed; the steering
  // below still runs with it.
  double driftDeg = 0.0;
  const int32_t mode = modeSwitch.GetSwitch();
  if (mode == 0 || mode == 1) {
    const TrackIncrement inc = DopplerIncrement(drift.Get(g_units.radian), course.Get(g_units.radian),
                                                mapAngle.Get(g_units.radian),
                                                groundSpeed.Get(g_units.metersPerSecond), dtSec);
    // With no drift, a course equal to the map angle and 200 m/s, a 0.5 s step adds 100 m to S and
    // nothing to V.
    s.Set(s.Get(g_units.meters) + inc.alongM, g_units.meters);
    v.Set(v.Get(g_units.meters) + inc.acrossM, g_units.meters);
    driftDeg = drift.Get(g_units.degree);
  } else if (mode == 2) {
    // Without the host's table the airspeed stays 0 and the wind alone moves the position.
    double trueAirspeedMps = 0.0;
    const host::PanelServicesTable* panels = Panels();
    if (panels != nullptr && panels->aircraft_varget != nullptr) {
      trueAirspeedMps = panels->aircraft_varget(host::XML_AIRSPEED_TRUE, g_units.metersPerSecond, 0);
    }
    const MemoryIncrement inc =
        MemoryModeIncrement(course.Get(g_units.radian), trueAirspeedMps, windAngle.Get(g_units.radian),
                            windSpeed.Get(g_units.metersPerSecond), mapAngle.Get(g_units.radian), dtSec);
    if (inc.integrated) {
      driftDeg = inc.driftDeg;
      s.Set(s.Get(g_units.meters) + inc.step.alongM, g_units.meters);
      v.Set(v.Get(g_units.meters) + inc.step.acrossM, g_units.meters);
    }
  }

  // The previous V is not updated while uncoupled, so the first coupled step sees the whole change
  // since the last update unless a reset is requested.
  if (coupling.GetSwitch() == 0) return;

  if (deviationReset.GetSwitch() != 0) {
    // Taking the present V as the previous one leaves the deviation as it is; clearing the
    // variable makes the request act once.
    g_previousVKm = v.Get(g_units.kilometer);
    deviationReset.Set(0.0, g_units.number);
  } else {
    const double vKm = v.Get(g_units.kilometer);
    lateralDeviation.Set(NextLateralDeviationKm(lateralDeviation.Get(g_units.kilometer), vKm, g_previousVKm),
                         g_units.kilometer);
    // Stored only after the deviation has used the old value; storing it earlier would make each
    // change of V zero.
    g_previousVKm = vKm;
  }

  SteeringInputs in{};
  in.deviationKm = lateralDeviation.Get(g_units.kilometer);
  in.deviationM = lateralDeviation.Get(g_units.meters);
  in.mapAngleDeg = mapAngle.Get(g_units.degree);
  in.courseDeg = course.Get(g_units.degree);
  in.driftDeg = driftDeg;
  in.groundSpeedMps = groundSpeed.Get(g_units.metersPerSecond);
  const double headingDeg = SteeringCourseDeg(in);
  // A garbled input (NaN from the panel) must not reach the heading bug as an undefined integer.
  if (!std::isfinite(headingDeg)) return;
  steeringCourse.Set(headingDeg, g_units.degree);
  const host::PanelServicesTable* panels = Panels();
  if (panels != nullptr && panels->trigger_key_event != nullptr) {
    // The cast drops the fraction: 271.8 sets the bug to 271, while the course signal keeps 271.8.
    panels->trigger_key_event(host::KEY_HEADING_BUG_SET, static_cast<uint32_t>(headingDeg));
  }
}

}  // namespace navcomplex
