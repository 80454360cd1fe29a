#include "simhost/Gnuplot.h"

namespace simhost {

// No plots from the Windows builds: the trace's CSV is still written.
bool GnuplotInstalled() { return false; }
bool RunGnuplot(const std::string&) { return false; }

}  // namespace simhost
