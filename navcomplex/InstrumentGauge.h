// The gauge callback the three instruments share: the life of a gauge's
// instrument object across the host's gauge services, and the pacing of its
// steps.
//
// Services: 14 (connect) sets the gauge's may-create flag; 3 (post-install)
// creates the object if the flag is set (a failed allocation leaves it null),
// starts its pacing, and clears the flag; 7 (post-update) steps an existing
// object when its pacing says a step is due; 15 (disconnect) destroys it and
// sets the flag. Other services are ignored. The state lives in the caller's
// variables, so it outlives each call.
#pragma once

#include <cstdint>
#include <new>

#include "host/GaugeFormats.h"
#include "host/HostEntry.h"

namespace navcomplex {

// A step on every post-update, with no time given (dt 0).
class EveryUpdate {
 public:
  void Start() {}
  bool Due(double* dtSec) {
    *dtSec = 0.0;
    return true;
  }
  void Stepped() {}
};

// Where an elapsed-time pacing starts counting when its object is created.
enum class ClockStart {
  kZero,     // from 0 s: the first post-update steps once the clock is past the interval
  kPresent,  // from the clock's present value: the first step comes an interval later
};

// A step when more than `intervalSec` of ELAPSED_SECONDS has passed since
// the last one; the step is given that time. Starting binds the clock record
// and reseeds the random source, since the paced instruments draw measurement
// noise. Without the host the clock keeps its last value.
class ElapsedPacing {
 public:
  ElapsedPacing(host::MODULE_VAR& clock, double& lastStepSec, double intervalSec, ClockStart start)
      : m_clock(clock), m_lastStepSec(lastStepSec), m_intervalSec(intervalSec), m_start(start) {}
  void Start();
  // Refreshes the clock; true, with the time since the last step, when a step is due.
  bool Due(double* dtSec);
  // Counts the next interval from the clock's value as Due read it.
  void Stepped();

 private:
  host::MODULE_VAR& m_clock;
  double& m_lastStepSec;
  double m_intervalSec;
  ClockStart m_start;
};

// Serves one gauge service for the gauge whose object is `object`. `step` is
// called as step(Instrument&, dtSec) when the pacing says a step is due.
template <typename Instrument, typename Pacing, typename Step>
void ServeInstrumentGauge(int32_t serviceId, Instrument*& object, bool& mayCreate, Pacing pacing, Step step) {
  host::HostEntry([&] {
    switch (serviceId) {
      case host::kServicePostInstall:
        if (!mayCreate) break;
        if (object == nullptr) {
          object = new (std::nothrow) Instrument();
          pacing.Start();
        }
        mayCreate = false;
        break;
      case host::kServicePostUpdate: {
        double dtSec = 0.0;
        if (object == nullptr || !pacing.Due(&dtSec)) break;
        step(*object, dtSec);
        pacing.Stepped();
        break;
      }
      case host::kServiceConnectToWindow:
        mayCreate = true;
        break;
      case host::kServiceDisconnect:
        delete object;
        object = nullptr;
        mayCreate = true;
        break;
      default:
        break;
    }
  });
}

}  // namespace navcomplex
