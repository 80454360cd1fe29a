#include "simhost/AttachFlightModel.h"

#include <array>

#include "host/AircraftVars.h"
#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/FlightModel.h"
#include "simhost/Simulation.h"

namespace simhost {

namespace {

// The tokens the model writes every frame, each with the statement a
// scenario sets it with instead.
struct OwnedToken {
  int32_t id;
  const char* statement;
};
constexpr const char* kAircraftLine = "aircraft LAT_DEG LON_DEG TRUE_HEADING_DEG TAS_MPS";
constexpr OwnedToken kOwnedTokens[] = {
    {host::PLANE_LATITUDE, kAircraftLine},
    {host::PLANE_LONGITUDE, kAircraftLine},
    {host::PLANE_HEADING_DEGREES_TRUE, kAircraftLine},
    {host::PLANE_HEADING_DEGREES_MAGNETIC, "aircraft (true heading) and magvar DEG"},
    {host::MAGNETIC_VAR, "magvar DEG"},
    {host::FORWARD_GROUND_VELOCITY, "aircraft (TAS_MPS) and wind FROM_DEG SPEED_MPS"},
    {host::SIDE_GROUND_VELOCITY, "aircraft (TAS_MPS) and wind FROM_DEG SPEED_MPS"},
    {host::PLANE_BANK_DEGREES, "attitude PITCH_DEG BANK_DEG"},
    {host::PLANE_PITCH_DEGREES, "attitude PITCH_DEG BANK_DEG"},
    {host::VERTICAL_VELOCITY, "attitude PITCH_DEG BANK_DEG (the flight path follows the pitch)"},
    {host::PLANE_ALTITUDE, "altitude METRES"},
    {host::ALT_FROM_BAROMETRIC_PRESSURE, "altitude METRES"},
    {host::DISPLAY_UNITS, "display-units 0 | 1 | 2"},
    {host::AIRCRAFT_ON_GROUND, "altitude 0 (on the ground)"},
};

void WriteState(PanelHost& host, const FlightModel& model) {
  std::array<double, host::kTokenCount + 1> tokens{};
  model.WriteTokens(tokens.data());
  for (const OwnedToken& token : kOwnedTokens) host.SetToken(token.id, tokens[token.id]);
  host.SetAircraftVar(host::XML_AIRSPEED_TRUE, model.state.trueAirspeedMps);
}

}  // namespace

const char* FlightModelStatementForToken(int32_t tokenId) {
  for (const OwnedToken& token : kOwnedTokens) {
    if (token.id == tokenId) return token.statement;
  }
  return nullptr;
}

const char* FlightModelStatementForAircraftVar(int32_t variableId) {
  return variableId == host::XML_AIRSPEED_TRUE ? "aircraft (its TAS_MPS)" : nullptr;
}

void AttachFlightModel(Simulation& simulation, FlightModel& model) {
  PanelHost& host = simulation.Host();
  host.AddKeyListener([&model](uint32_t id, uint32_t value) {
    if (id == host::KEY_HEADING_BUG_SET) model.SetHeadingBug(value);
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
