/*
 * Ties the flight model to the host through two callbacks, one for key events and one for frames,
 * which hold references to the model and the host. A key only changes the model's inputs; its
 * effect reaches the tokens when the next frame hook has stepped the model.
 */
#include "simhost/AttachFlightModel.h"

#include <array>

#include "host/AircraftVars.h"
#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/FlightModel.h"
#include "simhost/Simulation.h"

namespace simhost {

namespace {

void WriteState(PanelHost& host, const FlightModel& model) {
  std::array<double, host::kTokenCount + 1> tokens{};
  model.WriteTokens(tokens.data());
  for (const FlightModel::WrittenToken& token : FlightModel::kWrittenTokens) host.SetToken(token.id, tokens[token.id]);
  host.SetAircraftVar(host::XML_AIRSPEED_TRUE, model.state.trueAirspeedMps);
}

}  // namespace

void AttachFlightModel(Simulation& simulation, FlightModel& model) {
  PanelHost& host = simulation.Host();
  host.AddKeyListener([&model](uint32_t id, uint32_t value) {
    if (id == host::KEY_HEADING_BUG_SET) model.SetHeadingBug(value);
    // The event value is unsigned, so the cast brings back a negative deflection: 4294967295
    // becomes -1.
    if (id == host::KEY_AILERON_SET) model.SetAileron(static_cast<int32_t>(value));
    if (id == host::KEY_ELEVATOR_SET) model.SetElevator(static_cast<int32_t>(value));
  });
  WriteState(host, model);
  simulation.AddFrameHook([&model, &host](double dtSec) {
    model.Step(dtSec);
    WriteState(host, model);
  });
}

}  // namespace simhost
