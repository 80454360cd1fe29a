// The run's two clocks as the trace recorded them: the run's own clock, on
// which the scenario's statements are timed and the modules' log and sound
// are stamped (it goes on while the simulation is paused), and the simulated
// time the curves are drawn on (it stands still while paused). Everything the
// report draws is put on simulated time through this; a pause, which takes
// no simulated time, is kept as a band at the simulated time it happened.
#pragma once

#include <vector>

#include "simhost/Trace.h"

namespace simhost {

class RunClock {
 public:
  struct Pause {
    double simSec = 0.0;      // where simulated time stood
    double fromRunSec = 0.0;  // the run's clock as it stood still, the last sample before
    double toRunSec = 0.0;    // and the first sample after (or the end of the run)
  };

  // From the trace's "time_s" (simulated) and "host_time_s" (the run's clock)
  // columns; without them the two clocks are taken as one.
  static RunClock FromTrace(const Trace& trace);
  // The simulated time at the run's `runSec`: in step with it between
  // samples while the simulation ran, standing still through a pause.
  double SimulatedAt(double runSec) const;
  const std::vector<Pause>& Pauses() const { return m_pauses; }

 private:
  std::vector<double> m_run;  // ascending
  std::vector<double> m_sim;  // at the same samples
  std::vector<Pause> m_pauses;
};

}  // namespace simhost
