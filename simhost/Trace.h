// A run's trace: named columns, one row of numbers per sample, written as CSV
// and plotted with gnuplot (PNG). Column numbers in plots are 1-based as in
// the CSV; column 1 is the time.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "simhost/Gnuplot.h"

namespace simhost {

class Trace {
 public:
  // The columns' names; `textColumns` (0-based, ascending) are those that
  // hold text (a display's string property), written as CSV text fields.
  void Columns(std::vector<std::string> names, std::vector<size_t> textColumns = {});
  // A row; streamed, it is written at once and nothing is kept or allocated.
  // `texts` holds one text per text column, in their order (the row's
  // numbers at those columns are not written).
  void Record(const std::vector<double>& row, const std::vector<std::string>& texts = {});
  const std::vector<size_t>& TextColumns() const { return m_textColumns; }
  const std::vector<std::string>& ColumnNames() const { return m_columns; }
  // The rows kept in memory: none once the trace is streamed.
  const std::vector<std::vector<double>>& Rows() const { return m_rows; }

  // False when the file cannot be written.
  bool WriteCsv(const std::string& csvPath) const;
  // Long runs: from now on the header (when the columns are known) and each
  // row go to the CSV file at `csvPath` as they come, and no row is kept in
  // memory. False when the file cannot be made.
  bool StreamTo(const std::string& csvPath);
  bool Streamed() const { return m_stream != nullptr; }
  // Finishes the streamed file; true when every write succeeded.
  bool CloseStream();
  // A streamed trace read back for plotting, at most about `maxRows` rows:
  // a longer file is thinned evenly (every second row, then every fourth, ...),
  // its first and last rows always kept. Empty when the file cannot be read.
  // A field that is no number (a text column) reads as NaN.
  static Trace ReadCsv(const std::string& csvPath, size_t maxRows);
  // True when plots can be made (gnuplot is installed).
  static bool PlotterInstalled();
  // Columns against time, one panel per group. False when no plot was made
  // (gnuplot missing, or a path with a line break); the CSV must have been
  // written first. Each plot's gnuplot script is kept as <png>.gp.
  static bool PlotTimeSeries(const std::string& csvPath, const std::string& pngPath,
                             const std::vector<std::vector<int>>& panels);
  // Writes `script` beside the picture as <png>.gp and runs gnuplot on it.
  static bool Plot(const std::string& script, const std::string& pngPath);
  // The same, started in `runs` (ToolRuns::Wait tells whether it was drawn).
  static size_t StartPlot(const std::string& script, const std::string& pngPath, ToolRuns* runs);
  // A gnuplot string literal of `text` (false from OneLine: it cannot be one).
  static std::string Quoted(const std::string& text);
  static bool OneLine(const std::string& text);
  // Column y against column x (km east and north), with an optional gnuplot
  // expression of x drawn as the map line.
  static bool PlotTrack(const std::string& csvPath, const std::string& pngPath, int xColumn, int yColumn,
                        const std::string& title, const std::string& reference = "");

 private:
  std::vector<std::string> m_columns;
  std::vector<size_t> m_textColumns;
  std::vector<std::vector<double>> m_rows;
  std::vector<std::vector<std::string>> m_textRows;  // as m_rows, while not streamed
  std::shared_ptr<std::FILE> m_stream;  // shared by copies of a result
};

}  // namespace simhost
