/*
 * Turns the bytes of a panel.cfg into its window sections and their gauge lines. The bytes are
 * first reduced to one character per letter, then read line by line in a single pass, where the
 * section opened last receives the keys that follow it. Text that fits no known form is passed
 * over without an error, so an empty file simply gives no windows.
 */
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
  // Also keeps the prefix loop below from indexing past the end of a shorter name.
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

// The text of a file Notepad saved as "Unicode" (UTF-16 with its mark) or as
// UTF-8 with its mark, as single bytes: the names the check looks for are
// ASCII, anything else becomes '?'.
std::string SingleByteText(const std::string& bytes) {
  const auto starts = [&bytes](const char* mark, size_t size) { return bytes.compare(0, size, mark, size) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) return bytes.substr(3);
  // The mark picks the byte order: after FF FE the low byte comes first, so 57 00 is 'W'; after FE
  // FF it comes second. Bytes with no mark go back unchanged.
  const bool little = starts("\xFF\xFE", 2);
  if (!little && !starts("\xFE\xFF", 2)) return bytes;
  std::string text;
  text.reserve(bytes.size() / 2);
  // Starts past the two-byte mark. A lone last byte is dropped, and a character stored as two
  // units becomes two '?'.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned low = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    const unsigned high = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    const unsigned unit = high << 8 | low;
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return text;
}

}  // namespace

PanelFile ReadPanelFile(const std::string& bytes) {
  const std::string text = SingleByteText(bytes);
  PanelFile panel;
  PanelWindow* window = nullptr;
  uint32_t number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string_view line(text.data() + at, end - at);
    at = end;
    // CR followed by LF is taken as one break, so CRLF files do not count each line twice.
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
      // Cleared at every section header, so keys under another kind of section are not credited to
      // the window before it.
      window = nullptr;
      if (close != std::string_view::npos && (IsNumbered(name, "window") || IsNumbered(name, "vcockpit"))) {
        panel.windows.push_back(PanelWindow{std::string(name), number, true, 0, {}});
        // The pointer stays valid while the section is read: the vector grows only at the next
        // window header, which also replaces the pointer.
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
      // The last visible= line of a section wins. A value atoi finds no number in gives 0, which
      // means closed.
      window->visibleLine = number;
    } else if (IsNumbered(key, "gauge")) {
      PanelGaugeLine gauge;
      gauge.line = number;
      gauge.key = std::string(key);
      gauge.value = std::string(value);
      // "zentasys!logic, 0, 0, 1, 1" is cut to "zentasys!logic", then split into "zentasys" and
      // "logic". Without a comma the whole value is the head.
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
