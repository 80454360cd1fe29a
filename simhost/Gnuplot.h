// Runs gnuplot on a script file without a shell: the script's path reaches
// gnuplot as one argument, whatever characters it holds. The build picks the
// back-end: GnuplotPosix.cpp (posix_spawn), or GnuplotWin32.cpp, which makes
// no plots (the Windows builds of simhost only run the modules' tests).
#pragma once

#include <string>
#include <vector>

namespace simhost {

// True when a program named gnuplot can be started (found on PATH).
bool GnuplotInstalled();
// Runs `gnuplot scriptPath` and waits; its output is discarded. True when it
// ran and exited with status 0.
bool RunGnuplot(const std::string& scriptPath);

// The same for another tool (sox for the spectrogram): `argv[0]` is looked
// up on PATH, every element reaches it as one argument.
bool ToolInstalled(const std::string& name);
bool RunTool(const std::vector<std::string>& argv);

}  // namespace simhost
