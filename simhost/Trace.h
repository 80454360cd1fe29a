// A run's trace: named columns, one row of numbers per sample, written as CSV
// and plotted with gnuplot (PNG). Column numbers in plots are 1-based as in
// the CSV; column 1 is the time.
#pragma once

#include <string>
#include <vector>

namespace simhost {

class Trace {
 public:
  void Columns(std::vector<std::string> names) { m_columns = std::move(names); }
  void Record(std::vector<double> row) { m_rows.push_back(std::move(row)); }
  const std::vector<std::string>& ColumnNames() const { return m_columns; }
  const std::vector<std::vector<double>>& Rows() const { return m_rows; }

  // False when the file cannot be written.
  bool WriteCsv(const std::string& csvPath) const;
  // True when plots can be made (gnuplot is installed).
  static bool PlotterInstalled();
  // Columns against time, one panel per group. False when no plot was made
  // (gnuplot missing, or a path with a line break); the CSV must have been
  // written first. Each plot's gnuplot script is kept as <png>.gp.
  static bool PlotTimeSeries(const std::string& csvPath, const std::string& pngPath,
                             const std::vector<std::vector<int>>& panels);
  // Column y against column x (km east and north), with an optional gnuplot
  // expression of x drawn as the map line.
  static bool PlotTrack(const std::string& csvPath, const std::string& pngPath, int xColumn, int yColumn,
                        const std::string& title, const std::string& reference = "");

 private:
  std::vector<std::string> m_columns;
  std::vector<std::vector<double>> m_rows;
};

}  // namespace simhost
