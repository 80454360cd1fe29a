/*
 * Flies one autopilot scenario in the simulated host and turns the flight into samples that tests
 * can score. The constructor empties the output folder, parses the scenario and collects its
 * bounds; anything a test puts in that folder, such as a starting flight, has to come after
 * construction and before Fly. Fly loads the module, samples each frame through a hook, then
 * writes the trace. Score works on the samples alone, so a caller may rescale their clock first.
 */
#include "ApFlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "host/KeyEvents.h"
#include "host/Tokens.h"
#include "simhost/SimOs.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"

namespace fs = std::filesystem;

namespace apscenario {

// One pass over the window; with no sample inside it all three scores stay 0, so callers must see
// to it that the flight covers the window.
Scores Score(const std::vector<Sample>& samples, double fromSec, double toSec, double tolerance, double steadySec,
             const std::function<double(const Sample&)>& response, const std::function<double(const Sample&)>& target) {
  Scores s{0.0, 0.0, 0.0};
  double direction = 0.0;
  bool first = true;
  double lastOutSec = fromSec;
  for (const Sample& x : samples) {
    if (x.runSec < fromSec || x.runSec >= toSec) continue;
    const double error = response(x) - target(x);
    if (first) {
      // Fixed by the window's first sample. Target 20 and response 0 give error -20 and direction
      // +1, so a later 21 scores an overshoot of 1, while the approach itself gives negative
      // products that max drops.
      direction = error < 0.0 ? 1.0 : -1.0;  // the way the response has to go
      first = false;
    }
    s.overshoot = std::max(s.overshoot, direction * error);
    // Counts to the end of the offending frame. A response never outside the tolerance settles in
    // 0 s; one still outside at the end scores about the whole window.
    if (std::fabs(error) > tolerance) lastOutSec = x.runSec + kFrameSec;
    if (x.runSec >= toSec - steadySec) s.steadyError = std::max(s.steadyError, std::fabs(error));
  }
  s.settleSec = lastOutSec - fromSec;
  return s;
}

namespace {

// The scenario's text with its timeline on simulated time at `rate`: every
// "at T" and "duration T" divided by the rate, and the rate set at 0.
std::string AtSimRate(const std::string& text, double rate) {
  if (rate == 1.0) return text;
  std::ostringstream out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string verb;
    double sec = 0.0;
    // At rate 4, "at 10.5 set X" becomes "at 2.625 set X"; the rest of the line keeps its leading
    // space. Lines that don't match, the bounds among them, pass unchanged.
    if ((line.rfind("at ", 0) == 0 || line.rfind("duration ", 0) == 0) && words >> verb >> sec) {
      std::string rest;
      std::getline(words, rest);
      char scaled[64];
      std::snprintf(scaled, sizeof(scaled), "%.9g", sec / rate);
      out << verb << ' ' << scaled << rest << '\n';
    } else {
      out << line << '\n';
    }
  }
  char statement[64];
  std::snprintf(statement, sizeof(statement), "at 0 sim-rate %g\n", rate);
  out << statement;
  return out.str();
}

}  // namespace

ApFlight::ApFlight(const std::string& scenario, const std::string& outName, const std::string& extraLines,
                   double simRate)
    : m_name(scenario),
      m_outDir(std::string(test_locations::kScenarioOut) + "/" + (outName.empty() ? scenario : outName)) {
  fs::remove_all(m_outDir);
  fs::create_directories(m_outDir + "/sim/Flights");
  fs::create_directories(m_outDir + "/sim/Ralvi/Zenta/Config");
  const std::string path = std::string(test_locations::kScenarioDir) + "/" + scenario + ".scenario";
  std::ifstream in(path);
  std::stringstream text;
  // The newline keeps extraLines from joining a last line that has no line end.
  text << in.rdbuf() << "\n" << extraLines;
  std::string error;
  EXPECT_TRUE(in.good() || in.eof()) << "cannot read " << path;
  EXPECT_TRUE(simhost::ParseScenario(AtSimRate(text.str(), simRate), test_locations::kScenarioDir, &m_scenario, &error))
      << path << ": " << error;
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#= ", 0) != 0) continue;
    std::istringstream words(line.substr(3));
    std::string name;
    double value = 0.0;
    // "#= settle_s 8" stores 8 under settle_s. A repeated name keeps its last value, so extraLines
    // can override a bound.
    if (words >> name >> value) m_bounds[name] = value;
  }
}

void ApFlight::StartFrom(const std::string& localPath) {
  fs::copy_file(localPath, Flights() + "/" + m_scenario.flight + ".flt", fs::copy_options::overwrite_existing);
}

double ApFlight::Bound(const std::string& name) const {
  auto found = m_bounds.find(name);
  if (found == m_bounds.end()) {
    ADD_FAILURE() << m_name << ".scenario states no bound '" << name << "'";
    // Comparisons with NaN are false, so the caller's EXPECT_LE fails as well.
    return std::numeric_limits<double>::quiet_NaN();
  }
  return found->second;
}

bool ApFlight::Fly() {
  simhost::ScenarioRun run(m_scenario, Flights());
  simhost::Simulation sim(m_outDir + "/sim");
  if (sim.Os() != nullptr) sim.Os()->SetLogFile(m_outDir + "/modules.log");
  run.Prepare(sim);
  std::string error;
  if (!sim.Load(test_locations::kZentasysModule, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  simhost::PanelHost& host = sim.Host();
  const int32_t degree = simhost::UnitsId("degree");
  const int32_t meters = simhost::UnitsId("meters");
  uint64_t frame = 0;
  size_t seen = 0;
  Sample last{};
  // After the flight model's hook: the tokens are this frame's.
  sim.AddFrameHook([&](double) {
    const auto& log = host.KeyLog();
    // The log grows over the whole run; `seen` carries on where the previous frame stopped, so
    // each event is counted once.
    for (; seen < log.size(); ++seen) {
      if (log[seen].eventId == host::KEY_AILERON_SET) {
        last.aileron = static_cast<int32_t>(log[seen].value);
        ++last.aileronEvents;
      } else if (log[seen].eventId == host::KEY_ELEVATOR_SET) {
        last.elevator = static_cast<int32_t>(log[seen].value);
        ++last.elevatorEvents;
      }
    }
    // Commands and counts carry over from earlier frames; the other fields are filled in below.
    Sample s = last;
    // Counted in frames, so sample i lies at i / 30 s even during a pause, and tests can index
    // samples by time.
    s.runSec = static_cast<double>(frame++) * kFrameSec;
    s.hostSec = sim.HostSec();
    s.elapsedSec = sim.ElapsedSec();
    s.bankDeg = host.Token(host::PLANE_BANK_DEGREES);
    s.pitchDeg = host.Token(host::PLANE_PITCH_DEGREES);
    s.altitudeM = host.Token(host::PLANE_ALTITUDE) * 0.3048;
    s.vsMps = host.Token(host::VERTICAL_VELOCITY) * 0.3048;
    s.bankTargetDeg = host.NamedVars().GetByName("AP_BankH", degree);
    s.pitchTargetDeg = host.NamedVars().GetByName("AP_PitcH", degree);
    s.altTargetM = host.NamedVars().GetByName("AP Alt hold", meters);
    s.timerMessages = sim.Os() != nullptr ? sim.Os()->TimerMessages() : 0;
    samples.push_back(s);
  });
  result = run.Run(sim, kFrameSec);
  // Copied because the host goes away with `sim` when Fly returns.
  keyLog = host.KeyLog();
  run.Finish(sim, &result);
  // A scenario failure marks the test failed but still lets the trace be written for diagnosis.
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  WriteOutputs();
  if (samples.empty()) {
    ADD_FAILURE() << "the flight " << m_outDir << " ran no frame";
    return false;
  }
  return true;
}

void ApFlight::WriteOutputs() const {
  simhost::Trace trace;
  // The plot below picks columns by position, counted from 1, so a column inserted here shifts its
  // pairs.
  trace.Columns({"time_s", "host_time_s", "AP_BankH_deg", "bank_token_deg", "AP_PitcH_deg", "pitch_token_deg",
                 "AP_Alt_hold_m", "altitude_m", "vertical_speed_mps", "aileron", "elevator"});
  for (const Sample& s : samples) {
    trace.Record({s.runSec, s.hostSec, s.bankTargetDeg, s.bankDeg, s.pitchTargetDeg, s.pitchDeg, s.altTargetM,
                  s.altitudeM, s.vsMps, static_cast<double>(s.aileron), static_cast<double>(s.elevator)});
  }
  const std::string csv = m_outDir + "/trace.csv";
  // A failed ASSERT leaves only this function; Fly carries on.
  ASSERT_TRUE(trace.WriteCsv(csv));
  if (!simhost::Trace::PlotterInstalled()) {
    std::printf("[   NOTE   ] no plot for %s: gnuplot is not installed\n", m_name.c_str());
    return;
  }
  // Targets against response: bank, pitch, altitude, vertical speed, commands.
  EXPECT_TRUE(simhost::Trace::PlotTimeSeries(csv, m_outDir + "/autopilot.png", {{3, 4}, {5, 6}, {7, 8}, {9}, {10, 11}}))
      << m_outDir;
}

}  // namespace apscenario
