#include "tools/zenta-check/PanelFile.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char Lower(char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Whether `name` is `prefix` (any letter case) followed by one or more digits.
bool IsNumbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(name[i]) != Lower(prefix[i])) return false;
  }
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

PanelFile ReadPanelFile(const std::string& text) {
  PanelFile panel;
  PanelWindow* window = nullptr;
  uint32_t number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string_view line(text.data() + at, end - at);
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    ++number;

    const size_t comment = line.find("//");
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    line = Trim(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? 0 : close - 1));
      window = nullptr;
      if (close != std::string_view::npos && (IsNumbered(name, "window") || IsNumbered(name, "vcockpit"))) {
        panel.windows.push_back(PanelWindow{std::string(name), number, true, 0, {}});
        window = &panel.windows.back();
      }
      continue;
    }
    if (window == nullptr) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (SameLetters(key, "visible")) {
      // visible=0 keeps the window closed until it is opened.
      window->openAtLoad = std::atoi(std::string(value).c_str()) != 0;
      window->visibleLine = number;
    } else if (IsNumbered(key, "gauge")) {
      PanelGaugeLine gauge;
      gauge.line = number;
      gauge.key = std::string(key);
      gauge.value = std::string(value);
      const std::string_view head = value.substr(0, value.find(','));
      const size_t bang = head.find('!');
      if (bang != std::string_view::npos) {
        gauge.module = std::string(Trim(head.substr(0, bang)));
        gauge.gauge = std::string(Trim(head.substr(bang + 1)));
      } else {
        gauge.module = std::string(Trim(head));
      }
      window->gauges.push_back(std::move(gauge));
    }
  }
  return panel;
}
