// panel.cfg as the simulator's panel system reads it, as far as the panel
// check needs it: the window sections ([WindowNN] and [VcockpitNN], names in
// any letter case), whether each is open when the panel loads, and its
// gaugeNN= lines split into module, gauge and the rest.
//
//   [Window00]
//   visible=1                              ; 0: closed until opened (a key, a menu)
//   gauge00=zentasys!logic, 0, 0, 1, 1     ; MODULE!GAUGE, x, y[, width[, height]]...
//
// "//" starts a comment anywhere on a line, ";" at its start. A window
// without visible= is taken as open at load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PanelGaugeLine {
  uint32_t line = 0;
  std::string key;     // "gauge00" as written
  std::string value;   // the whole value, trimmed
  std::string module;  // before '!', trimmed (a module file, an XML gauge folder or .cab)
  std::string gauge;   // after '!' up to the first comma, trimmed
};

struct PanelWindow {
  std::string section;  // as written: "Window00", "VCockpit01"
  uint32_t line = 0;
  bool openAtLoad = true;
  uint32_t visibleLine = 0;  // 0 when there is no visible= line
  std::vector<PanelGaugeLine> gauges;
};

struct PanelFile {
  std::vector<PanelWindow> windows;  // in file order
};

// Reads the bytes of a panel.cfg: CR, LF or CRLF line ends; ANSI text, or
// UTF-16 (either byte order) or UTF-8 with its byte-order mark, as Windows
// editors save it.
PanelFile ReadPanelFile(const std::string& bytes);
