#include "simhost/RunClock.h"

#include <algorithm>
#include <cmath>

namespace simhost {

RunClock RunClock::FromTrace(const Trace& trace) {
  RunClock clock;
  const auto& names = trace.ColumnNames();
  const auto simColumn = std::find(names.begin(), names.end(), "time_s");
  const auto runColumn = std::find(names.begin(), names.end(), "host_time_s");
  if (simColumn == names.end() || runColumn == names.end()) return clock;
  const size_t s = static_cast<size_t>(simColumn - names.begin());
  const size_t r = static_cast<size_t>(runColumn - names.begin());
  for (const auto& row : trace.Rows()) {
    if (row.size() <= std::max(s, r) || !std::isfinite(row[s]) || !std::isfinite(row[r])) continue;
    if (!clock.m_run.empty() && row[r] <= clock.m_run.back()) continue;
    clock.m_run.push_back(row[r]);
    clock.m_sim.push_back(row[s]);
  }
  // Samples whose simulated time stood still while the run's clock went on:
  // a pause. It began and ended between samples; where, the rate of the
  // running stretch beside it tells (simulated seconds per run second), and
  // its ends are kept as samples of their own so the clock stands still
  // exactly through it.
  const std::vector<double> run = clock.m_run, sim = clock.m_sim;
  auto rate = [&](size_t a, size_t b) {
    return b < run.size() && run[b] > run[a] && sim[b] > sim[a] ? (sim[b] - sim[a]) / (run[b] - run[a]) : 1.0;
  };
  clock.m_run.clear();
  clock.m_sim.clear();
  for (size_t i = 0; i < run.size();) {
    size_t end = i;
    while (end + 1 < run.size() && sim[end + 1] == sim[i]) ++end;
    if (end == i) {
      clock.m_run.push_back(run[i]);
      clock.m_sim.push_back(sim[i]);
      ++i;
      continue;
    }
    Pause p{sim[i], run[i], run[end]};
    if (i > 0) {
      const double before = i >= 2 ? rate(i - 2, i - 1) : 1.0;
      p.fromRunSec = std::clamp(run[i - 1] + (sim[i] - sim[i - 1]) / before, run[i - 1], run[i]);
    }
    if (end + 1 < run.size()) {
      const double after = rate(end + 1, end + 2);
      p.toRunSec = std::clamp(run[end + 1] - (sim[end + 1] - sim[end]) / after, run[end], run[end + 1]);
    }
    clock.m_run.push_back(p.fromRunSec);
    clock.m_sim.push_back(p.simSec);
    if (p.toRunSec > p.fromRunSec) {
      clock.m_run.push_back(p.toRunSec);
      clock.m_sim.push_back(p.simSec);
    }
    clock.m_pauses.push_back(p);
    i = end + 1;
  }
  return clock;
}

double RunClock::SimulatedAt(double runSec) const {
  if (m_run.empty()) return runSec;
  if (runSec <= m_run.front()) return std::max(0.0, m_sim.front() - (m_run.front() - runSec));
  if (runSec >= m_run.back()) {
    const bool pausedAtEnd = !m_pauses.empty() && m_pauses.back().toRunSec == m_run.back();
    return pausedAtEnd ? m_sim.back() : m_sim.back() + (runSec - m_run.back());
  }
  const size_t i = static_cast<size_t>(std::upper_bound(m_run.begin(), m_run.end(), runSec) - m_run.begin());
  const double f = (runSec - m_run[i - 1]) / (m_run[i] - m_run[i - 1]);
  return m_sim[i - 1] + f * (m_sim[i] - m_sim[i - 1]);
}

}  // namespace simhost
