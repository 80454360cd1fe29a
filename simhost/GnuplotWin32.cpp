#include "simhost/Gnuplot.h"

namespace simhost {

// No plots or spectrogram from the Windows builds: the trace's CSV is still written.
bool GnuplotInstalled() { return false; }
bool RunGnuplot(const std::string&) { return false; }
bool ToolInstalled(const std::string&) { return false; }
bool RunTool(const std::vector<std::string>&) { return false; }

}  // namespace simhost
