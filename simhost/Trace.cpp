#include "simhost/Trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "simhost/Gnuplot.h"

namespace simhost {

// A gnuplot string literal of `text`: single quotes, each quote inside doubled
// (gnuplot does no other escaping in them, so paths pass unchanged).
std::string Trace::Quoted(const std::string& text) {
  // For example, it's becomes 'it''s'.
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
  // Tested after close, which flushes the buffer, so a script that could not be fully written is
  // reported as a failed run and gnuplot is not started on it.
  if (!out) return runs->Failed();
  return runs->Start(GnuplotCommand(scriptPath));
}

namespace {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or a line break.
void WriteField(std::FILE* f, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    std::fputs(text.c_str(), f);
    return;
  }
  std::fputc('"', f);
  for (const char c : text) {
    if (c == '"') std::fputc('"', f);
    std::fputc(c, f);
  }
  std::fputc('"', f);
}

void WriteHeader(std::FILE* f, const std::vector<std::string>& columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) std::fputc(',', f);
    WriteField(f, columns[i]);
  }
  std::fprintf(f, "\n");
}

void WriteRow(std::FILE* f, const std::vector<double>& row, const std::vector<size_t>& textColumns,
              const std::vector<std::string>& texts) {
  size_t text = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    if (i) std::fputc(',', f);
    if (text < textColumns.size() && textColumns[text] == i) {
      if (text < texts.size()) WriteField(f, texts[text]);
      ++text;
    } else {
      std::fprintf(f, "%.9g", row[i]);
    }
  }
  std::fprintf(f, "\n");
}

// One field of a CSV line from `p`: a number, or NaN for a text or an empty
// field. Returns where the next field starts, or null at the line's end.
const char* ReadField(const char* p, double* value) {
  *value = std::nan("");
  if (*p == '"') {
    for (++p; *p != '\0'; ++p) {
      if (*p == '"' && p[1] == '"') {
        ++p;
      } else if (*p == '"') {
        ++p;
        break;
      }
    }
  } else {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end != p && (*end == ',' || *end == '\0')) *value = v;
    p = end;
  }
  while (*p != ',' && *p != '\0') ++p;
  return *p == ',' ? p + 1 : nullptr;
}

// The fields of a header line, unquoted.
std::vector<std::string> HeaderNames(const std::string& line) {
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
  return names;
}

}  // namespace

bool Trace::PlotterInstalled() { return GnuplotInstalled(); }

void Trace::Columns(std::vector<std::string> names, std::vector<size_t> textColumns) {
  m_columns = std::move(names);
  m_textColumns = std::move(textColumns);
  if (m_stream) WriteHeader(m_stream.get(), m_columns);
}

void Trace::Record(const std::vector<double>& row, const std::vector<std::string>& texts) {
  if (m_stream) {
    WriteRow(m_stream.get(), row, m_textColumns, texts);
  } else {
    m_rows.push_back(row);
    m_textRows.push_back(texts);
  }
}

bool Trace::StreamTo(const std::string& csvPath) {
  std::FILE* f = std::fopen(csvPath.c_str(), "w");
  if (f == nullptr) return false;
  m_stream.reset(f, [](std::FILE* file) { std::fclose(file); });
  if (!m_columns.empty()) WriteHeader(f, m_columns);
  for (size_t i = 0; i < m_rows.size(); ++i) WriteRow(f, m_rows[i], m_textColumns, m_textRows[i]);
  m_rows.clear();
  m_rows.shrink_to_fit();
  m_textRows.clear();
  m_textRows.shrink_to_fit();
  return true;
}

bool Trace::CloseStream() {
  if (!m_stream) return false;
  // The flush forces buffered rows out while an error can still be seen, because the deleter
  // ignores what fclose returns. The file itself closes when the last copy of the trace sharing it
  // lets go.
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
  trace.m_columns = HeaderNames(line);
  size_t stride = 1;  // every stride-th row of the file is kept
  size_t index = 0;
  std::vector<double> last;
  while (next()) {
    std::vector<double> row;
    row.reserve(trace.m_columns.size());
    for (const char* p = line.c_str(); p != nullptr;) {
      double value = 0.0;
      p = ReadField(p, &value);
      row.push_back(value);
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
  for (size_t i = 0; i < m_rows.size(); ++i) WriteRow(f, m_rows[i], m_textColumns, m_textRows[i]);
  return std::fclose(f) == 0;
}

bool Trace::PlotTimeSeries(const std::string& csvPath, const std::string& pngPath,
                           const std::vector<std::vector<int>>& panels) {
  if (!OneLine(csvPath) || !OneLine(pngPath)) return false;
  // Each panel gets 320 pixels of height, so three make a picture 960 high. noenhanced keeps
  // underscores in column names from being drawn as subscripts, and columnhead takes the curve
  // titles from the CSV header.
  std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 1000," +
                       std::to_string(320 * panels.size()) + "\nset output " + Quoted(pngPath) + "\n" +
                       "set key autotitle columnhead\nset grid\nset xlabel 'simulation time, s'\n" +
                       "set multiplot layout " + std::to_string(panels.size()) + ",1\n";
  for (const auto& panel : panels) {
    script += "plot ";
    for (size_t i = 0; i < panel.size(); ++i) {
      // A panel of {2, 3} becomes one plot command with two curves, using 1:2 and using 1:3, both
      // against the time column.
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
  // The offsets add half a kilometre above and below, so a track running due east still gets a
  // usable north range. reference goes in unquoted because gnuplot has to evaluate it as an
  // expression.
  const std::string script = "set datafile separator ','\nset terminal pngcairo noenhanced size 900,700\nset output " +
                             Quoted(pngPath) + "\nset grid\nset offsets 0, 0, 0.5, 0.5\nset title " + Quoted(title) +
                             "\nset xlabel 'east, km'\nset ylabel 'north, km'\nplot " + Quoted(csvPath) + " using " +
                             std::to_string(xColumn) + ":" + std::to_string(yColumn) +
                             " with lines title 'ground track'" +
                             (reference.empty() ? "" : ", " + reference + " with lines title 'map line'") + "\n";
  return Plot(script, pngPath);
}

}  // namespace simhost
