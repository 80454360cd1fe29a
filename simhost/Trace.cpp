#include "simhost/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace simhost {

namespace {

// Runs `script` through gnuplot, keeping the script beside the picture so a
// plot can be remade or changed by hand.
bool RunGnuplot(const std::string& script, const std::string& pngPath) {
  const std::string scriptPath = pngPath + ".gp";
  {
    std::ofstream out(scriptPath);
    out << script;
    if (!out) return false;
  }
  const std::string command = "gnuplot '" + scriptPath + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

bool Trace::WriteCsv(const std::string& csvPath) const {
  std::FILE* f = std::fopen(csvPath.c_str(), "w");
  if (f == nullptr) return false;
  for (size_t i = 0; i < m_columns.size(); ++i) std::fprintf(f, "%s%s", i ? "," : "", m_columns[i].c_str());
  std::fprintf(f, "\n");
  for (const auto& row : m_rows) {
    for (size_t i = 0; i < row.size(); ++i) std::fprintf(f, "%s%.9g", i ? "," : "", row[i]);
    std::fprintf(f, "\n");
  }
  return std::fclose(f) == 0;
}

bool Trace::PlotTimeSeries(const std::string& csvPath, const std::string& pngPath,
                           const std::vector<std::vector<int>>& panels) {
  std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 1000," +
                       std::to_string(320 * panels.size()) + "\nset output '" + pngPath + "'\n" +
                       "set key autotitle columnhead\nset grid\nset xlabel 'simulation time, s'\n" +
                       "set multiplot layout " + std::to_string(panels.size()) + ",1\n";
  for (const auto& panel : panels) {
    script += "plot ";
    for (size_t i = 0; i < panel.size(); ++i) {
      script += (i ? ", " : "") + std::string("'") + csvPath + "' using 1:" + std::to_string(panel[i]) + " with lines";
    }
    script += "\n";
  }
  script += "unset multiplot\n";
  return RunGnuplot(script, pngPath);
}

bool Trace::PlotTrack(const std::string& csvPath, const std::string& pngPath, int xColumn, int yColumn,
                      const std::string& title, const std::string& reference) {
  const std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 900,700\nset output '" +
                             pngPath + "'\nset grid\nset offsets 0, 0, 0.5, 0.5\nset title '" + title +
                             "'\nset xlabel 'east, km'\nset ylabel 'north, km'\nplot '" + csvPath + "' using " +
                             std::to_string(xColumn) + ":" + std::to_string(yColumn) +
                             " with lines title 'ground track'" +
                             (reference.empty() ? "" : ", " + reference + " with lines title 'map line'") + "\n";
  return RunGnuplot(script, pngPath);
}

}  // namespace simhost
