// An autopilot scenario file flown in the stand-in host: zentasys loaded
// through its Linkage and ImportTable as the simulator loads it, the flight
// model answering its aileron and elevator events, the scenario's timeline
// on the run's clock. Every frame is sampled (the scenario trace keeps two
// samples a second; scores need the frames), written as trace.csv and
// plotted (targets against response) where gnuplot is installed.
//
// A scenario file states what must hold as lines "#= NAME VALUE" (comments
// to simhost), each explained in the lines before it; Bound(NAME) reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simhost/PanelHost.h"
#include "simhost/ScenarioRun.h"

namespace apscenario {

constexpr double kFrameSec = 1.0 / 30.0;

struct Sample {
  double runSec;      // the run's clock (runs on while paused)
  double hostSec;     // the host clock of timers and counter
  double elapsedSec;  // ELAPSED_SECONDS
  double bankDeg;     // token, host sign
  double pitchDeg;    // token, host sign
  double altitudeM;
  double vsMps;
  double bankTargetDeg;   // "AP_BankH", panel sign
  double pitchTargetDeg;  // "AP_PitcH", panel sign
  double altTargetM;      // "AP Alt hold"
  int32_t aileron;        // last KEY_AILERON_SET so far (0 before any)
  int32_t elevator;
  size_t aileronEvents;  // so far
  size_t elevatorEvents;
  uint64_t timerMessages;  // timer ticks delivered so far
};

// Step-response scores over [fromSec, toSec) of the run's clock.
struct Scores {
  double overshoot;    // beyond the target, in the step's direction (>= 0)
  double settleSec;    // from fromSec to the last sample outside the tolerance
  double steadyError;  // largest |error| over the window's last `steadySec`
};
Scores Score(const std::vector<Sample>& samples, double fromSec, double toSec, double tolerance, double steadySec,
             const std::function<double(const Sample&)>& response, const std::function<double(const Sample&)>& target);

class ApFlight {
 public:
  // tests/autopilot/scenarios/<scenario>.scenario; output in
  // <build>/autopilot-out/<outName, or the scenario's name>/.
  // `extraLines` are statements added at the end of the file's text. At a
  // `simRate` other than 1 the scenario is flown at that simulation rate with
  // its timeline on simulated time: its "at" times and duration divided by
  // the rate on the run's clock, so that each statement comes at the same
  // simulated second as at rate 1.
  explicit ApFlight(const std::string& scenario, const std::string& outName = "", const std::string& extraLines = "",
                    double simRate = 1.0);
  // Starting flight to write before the run (copied from `localPath`), as a
  // flight the user saved earlier.
  void StartFrom(const std::string& localPath);
  // Flies the whole scenario; false (with a test failure) when it cannot.
  bool Fly();

  double Bound(const std::string& name) const;
  const std::string& OutDir() const { return m_outDir; }
  std::string Flights() const { return m_outDir + "/sim/Flights"; }

  std::vector<Sample> samples;
  simhost::ScenarioResult result;
  std::vector<simhost::KeyEventRecord> keyLog;  // every event the module sent

 private:
  void WriteOutputs() const;

  std::string m_name;
  std::string m_outDir;
  simhost::Scenario m_scenario;
  std::map<std::string, double> m_bounds;
};

}  // namespace apscenario
