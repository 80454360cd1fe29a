// Runs gnuplot on a script file without a shell: the script's path reaches
// gnuplot as one argument, whatever characters it holds. The build picks the
// back-end: GnuplotPosix.cpp (posix_spawn), or GnuplotWin32.cpp, which makes
// no plots (the Windows builds of simhost only run the modules' tests).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace simhost {

// True when a program named gnuplot can be started (found on PATH).
bool GnuplotInstalled();
// The same for another tool (sox for the spectrogram).
bool ToolInstalled(const std::string& name);
// gnuplot's command line for a script.
std::vector<std::string> GnuplotCommand(const std::string& scriptPath);

// Tools run side by side: the report's plots and its spectrogram each take a
// fraction of a second, and together they use the machine's cores. Start()
// returns at once; Wait() waits for one run and tells whether it ran and
// exited with status 0. Runs not waited for are waited for on destruction.
class ToolRuns {
 public:
  ToolRuns() = default;
  ToolRuns(const ToolRuns&) = delete;
  ToolRuns& operator=(const ToolRuns&) = delete;
  ~ToolRuns();
  // The run's number for Wait(); a tool that cannot be started is a failed
  // run. `argv[0]` is looked up on PATH, every element reaches the tool as
  // one argument (no shell).
  size_t Start(const std::vector<std::string>& argv);
  // A run that failed before its tool could be started (e.g. its script
  // could not be written).
  size_t Failed();
  bool Wait(size_t run);

 private:
  struct Run {
    long long child = -1;  // the process while it runs, -1 when not started or done
    bool succeeded = false;
  };
  std::vector<Run> m_runs;
};

}  // namespace simhost
