/*
 * Joins a flight model to a simulation in both directions: key events from the host change the
 * model's inputs, and a frame hook steps the model and copies its results back to the host.
 */
#include "simhost/AttachFlightModel.h"

#include <array>
#include <initializer_list>

#include "host/AircraftVars.h"
#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/FlightModel.h"
#include "simhost/Simulation.h"

namespace simhost {

void AttachFlightModel(Simulation& simulation, FlightModel& model) {
  PanelHost& host = simulation.Host();
  host.AddKeyListener([&model](uint32_t id, uint32_t value) {
    if (id == host::KEY_HEADING_BUG_SET) model.SetHeadingBug(value);
    // The event value is unsigned; the cast restores the sign, so 0xFFFFFFFF becomes -1.
    if (id == host::KEY_AILERON_SET) model.SetAileron(static_cast<int32_t>(value));
    if (id == host::KEY_ELEVATOR_SET) model.SetElevator(static_cast<int32_t>(value));
  });
  simulation.AddFrameHook([&model, &host](double dtSec) {
    model.Step(dtSec);
    // Indexed by token id, with one extra element so that id kTokenCount fits; a token the model
    // leaves unwritten stays 0.
    std::array<double, host::kTokenCount + 1> tokens{};
    model.WriteTokens(tokens.data());
    for (int32_t id : {host::PLANE_LATITUDE, host::PLANE_LONGITUDE, host::PLANE_HEADING_DEGREES_TRUE,
                       host::PLANE_HEADING_DEGREES_MAGNETIC, host::MAGNETIC_VAR, host::FORWARD_GROUND_VELOCITY,
                       host::SIDE_GROUND_VELOCITY, host::PLANE_BANK_DEGREES, host::PLANE_PITCH_DEGREES,
                       host::VERTICAL_VELOCITY, host::PLANE_ALTITUDE, host::ALT_FROM_BAROMETRIC_PRESSURE,
                       host::DISPLAY_UNITS, host::AIRCRAFT_ON_GROUND}) {
      host.SetToken(id, tokens[id]);
    }
    host.SetAircraftVar(host::XML_AIRSPEED_TRUE, model.state.trueAirspeedMps);
  });
}

}  // namespace simhost
