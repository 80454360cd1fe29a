#include "simhost/Gnuplot.h"

namespace simhost {

// No plots or spectrogram from the Windows builds: the trace's CSV is still written.
bool GnuplotInstalled() { return false; }
bool ToolInstalled(const std::string&) { return false; }
std::vector<std::string> GnuplotCommand(const std::string& scriptPath) { return {"gnuplot", scriptPath}; }

ToolRuns::~ToolRuns() = default;
size_t ToolRuns::Start(const std::vector<std::string>&) { return Failed(); }
size_t ToolRuns::Failed() {
  m_runs.push_back(Run{});
  return m_runs.size() - 1;
}
bool ToolRuns::Wait(size_t) { return false; }

}  // namespace simhost
