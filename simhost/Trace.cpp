#include "simhost/Trace.h"

#include <cstdio>
#include <fstream>

#include "simhost/Gnuplot.h"

namespace simhost {

namespace {

// A gnuplot string literal of `text`: single quotes, each quote inside doubled
// (gnuplot does no other escaping in them, so paths pass unchanged).
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

// A gnuplot string cannot hold a line break.
bool OneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// Writes `script` beside the picture, so a plot can be remade or changed by
// hand, and runs gnuplot on it.
bool Plot(const std::string& script, const std::string& pngPath) {
  const std::string scriptPath = pngPath + ".gp";
  {
    std::ofstream out(scriptPath);
    out << script;
    if (!out) return false;
  }
  return RunGnuplot(scriptPath);
}

}  // namespace

bool Trace::PlotterInstalled() { return GnuplotInstalled(); }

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
  if (!OneLine(csvPath) || !OneLine(pngPath)) return false;
  std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 1000," +
                       std::to_string(320 * panels.size()) + "\nset output " + Quoted(pngPath) + "\n" +
                       "set key autotitle columnhead\nset grid\nset xlabel 'simulation time, s'\n" +
                       "set multiplot layout " + std::to_string(panels.size()) + ",1\n";
  for (const auto& panel : panels) {
    script += "plot ";
    for (size_t i = 0; i < panel.size(); ++i) {
      script += (i ? ", " : "") + Quoted(csvPath) + " using 1:" + std::to_string(panel[i]) + " with lines";
    }
    script += "\n";
  }
  script += "unset multiplot\n";
  return Plot(script, pngPath);
}

bool Trace::PlotTrack(const std::string& csvPath, const std::string& pngPath, int xColumn, int yColumn,
                      const std::string& title, const std::string& reference) {
  if (!OneLine(csvPath) || !OneLine(pngPath) || !OneLine(title)) return false;
  const std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 900,700\nset output " +
                             Quoted(pngPath) + "\nset grid\nset offsets 0, 0, 0.5, 0.5\nset title " + Quoted(title) +
                             "\nset xlabel 'east, km'\nset ylabel 'north, km'\nplot " + Quoted(csvPath) + " using " +
                             std::to_string(xColumn) + ":" + std::to_string(yColumn) +
                             " with lines title 'ground track'" +
                             (reference.empty() ? "" : ", " + reference + " with lines title 'map line'") + "\n";
  return Plot(script, pngPath);
}

}  // namespace simhost
