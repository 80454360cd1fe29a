#pragma once

namespace simhost {

class FlightModel;
class Simulation;

// Flies `model` in `simulation` for the rest of its life: KEY_HEADING_BUG_SET
// feeds the model's heading hold, KEY_AILERON_SET and KEY_ELEVATOR_SET its
// surfaces (whoever sends them: a module or the scenario), and at the start
// of every frame the model steps and writes its tokens and its true airspeed
// (aircraft variable 24, in meters per second) into the host. The model's
// state is written once at once too, so that modules loaded afterwards find
// the aircraft where it starts. `model` must outlive `simulation`.
void AttachFlightModel(Simulation& simulation, FlightModel& model);

}  // namespace simhost
