#include "simhost/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "simhost/Gnuplot.h"

namespace simhost {

// A gnuplot string literal of `text`: single quotes, each quote inside doubled
// (gnuplot does no other escaping in them, so paths pass unchanged).
std::string Trace::Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

// A gnuplot string cannot hold a line break.
bool Trace::OneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// Writes `script` beside the picture, so a plot can be remade or changed by
// hand, and runs gnuplot on it.
bool Trace::Plot(const std::string& script, const std::string& pngPath) {
  ToolRuns runs;
  return runs.Wait(StartPlot(script, pngPath, &runs));
}

size_t Trace::StartPlot(const std::string& script, const std::string& pngPath, ToolRuns* runs) {
  const std::string scriptPath = pngPath + ".gp";
  std::ofstream out(scriptPath);
  out << script;
  out.close();
  if (!out) return runs->Failed();
  return runs->Start(GnuplotCommand(scriptPath));
}

namespace {

// A column name as a CSV field: in double quotes, a quote inside doubled,
// when it holds a comma, a quote or a line break (a display or variable
// name may); as it is otherwise.
std::string CsvField(const std::string& name) {
  if (name.find_first_of(",\"\r\n") == std::string::npos) return name;
  std::string field = "\"";
  for (char c : name) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

void WriteHeader(std::FILE* f, const std::vector<std::string>& columns) {
  for (size_t i = 0; i < columns.size(); ++i) std::fprintf(f, "%s%s", i ? "," : "", CsvField(columns[i]).c_str());
  std::fprintf(f, "\n");
}

void WriteRow(std::FILE* f, const std::vector<double>& row) {
  for (size_t i = 0; i < row.size(); ++i) std::fprintf(f, "%s%.9g", i ? "," : "", row[i]);
  std::fprintf(f, "\n");
}

}  // namespace

bool Trace::PlotterInstalled() { return GnuplotInstalled(); }

void Trace::Columns(std::vector<std::string> names) {
  m_columns = std::move(names);
  if (m_stream) WriteHeader(m_stream.get(), m_columns);
}

void Trace::Record(const std::vector<double>& row) {
  if (m_stream) {
    WriteRow(m_stream.get(), row);
  } else {
    m_rows.push_back(row);
  }
}

bool Trace::StreamTo(const std::string& csvPath) {
  std::FILE* f = std::fopen(csvPath.c_str(), "w");
  if (f == nullptr) return false;
  m_stream.reset(f, [](std::FILE* file) { std::fclose(file); });
  if (!m_columns.empty()) WriteHeader(f, m_columns);
  for (const auto& row : m_rows) WriteRow(f, row);
  m_rows.clear();
  m_rows.shrink_to_fit();
  return true;
}

bool Trace::CloseStream() {
  if (!m_stream) return false;
  const bool ok = std::ferror(m_stream.get()) == 0 && std::fflush(m_stream.get()) == 0;
  m_stream.reset();
  return ok;
}

Trace Trace::ReadCsv(const std::string& csvPath, size_t maxRows) {
  Trace trace;
  std::ifstream in(csvPath, std::ios::binary);
  std::string line;
  // The file is read as bytes: a CR before the LF (Windows' text mode wrote it) belongs to no field.
  auto next = [&in, &line] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (maxRows < 2 || !next()) return trace;
  // The header's fields, quoted ones as WriteHeader writes them.
  std::vector<std::string> names(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      names.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  trace.m_columns = std::move(names);
  size_t stride = 1;  // every stride-th row of the file is kept
  size_t index = 0;
  std::vector<double> last;
  while (next()) {
    std::vector<double> row;
    row.reserve(trace.m_columns.size());
    const char* p = line.c_str();
    for (;;) {
      char* end = nullptr;
      row.push_back(std::strtod(p, &end));
      if (*end != ',') break;
      p = end + 1;
    }
    if (index++ % stride == 0) {
      trace.m_rows.push_back(row);
      if (trace.m_rows.size() >= maxRows) {
        // Keep every second kept row: the rows kept are then every (2 * stride)-th of the file.
        size_t kept = 0;
        for (size_t i = 0; i < trace.m_rows.size(); i += 2, ++kept) {
          if (i != kept) trace.m_rows[kept] = std::move(trace.m_rows[i]);
        }
        trace.m_rows.resize(kept);
        stride *= 2;
      }
      last.clear();
    } else {
      last = std::move(row);
    }
  }
  if (!last.empty()) trace.m_rows.push_back(std::move(last));
  return trace;
}

bool Trace::WriteCsv(const std::string& csvPath) const {
  std::FILE* f = std::fopen(csvPath.c_str(), "w");
  if (f == nullptr) return false;
  WriteHeader(f, m_columns);
  for (const auto& row : m_rows) WriteRow(f, row);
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
