// The line scan under IniText.h's readers: one line of INI text at a time,
// classified in place by the rules IniText.h lists. Internal to the INI
// readers (IniText.cpp, and Index's template constructor).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace ini::detail {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

enum class LineKind { kNothing, kComment, kSection, kKey };

struct Line {
  size_t begin = 0;       // first byte of the line
  size_t contentEnd = 0;  // first byte of its ending (or of the next line)
  size_t end = 0;         // first byte after its ending
  LineKind kind = LineKind::kNothing;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes kept
};

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Walks the lines of a buffer one at a time, so a huge file costs no memory.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {
    if (m_text.substr(0, kUtf8Mark.size()) == kUtf8Mark) m_skip = kUtf8Mark.size();
    m_nextLf = Find('\n');
    m_nextCr = Find('\r');
  }

  // `sectionsOnly`: a line that is not a section header is passed over as
  // kNothing, without working out what else it holds.
  [[gnu::always_inline]] inline bool Next(Line* line, bool sectionsOnly = false) {
    if (m_pos >= m_text.size()) return false;
    line->begin = m_pos;
    // The next CR and the next LF are each searched once and kept until the
    // reader passes them, so a text with only one kind of ending is still
    // read in one pass.
    if (m_nextLf < m_pos) m_nextLf = Find('\n');
    if (m_nextCr < m_pos) m_nextCr = Find('\r');
    size_t i = std::min(m_nextLf, m_nextCr);
    line->contentEnd = i;
    if (i < m_text.size()) {
      i += (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n') ? 2 : 1;
    }
    line->end = i;
    m_pos = i;
    // The byte-order mark belongs to the first line's bytes but not to its content.
    const size_t contentBegin = line->begin == 0 ? m_skip : line->begin;
    line->kind = LineKind::kNothing;
    line->name = {};
    line->value = {};
    // Every line is classified here, in place: blanks skipped from both ends
    // once, one search for '='.
    const char* p = m_text.data() + contentBegin;
    const char* e = m_text.data() + line->contentEnd;
    while (p < e && IsBlank(*p)) ++p;
    if (p == e || (sectionsOnly && *p != '[')) return true;
    if (*p == ';') {
      line->kind = LineKind::kComment;
      return true;
    }
    while (IsBlank(e[-1])) --e;  // stops at *p, which is no blank
    if (*p == '[') {
      // The name runs to the last ']' of the line.
      const char* close = e - 1;
      while (close > p && *close != ']') --close;
      if (close > p) {
        line->kind = LineKind::kSection;
        line->name = Trimmed(p + 1, close);
      }
      return true;
    }
    const char* equals = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(e - p)));
    if (equals == nullptr) return true;
    line->kind = LineKind::kKey;
    const char* nameEnd = equals;
    while (nameEnd > p && IsBlank(nameEnd[-1])) --nameEnd;
    const char* valueBegin = equals + 1;
    while (valueBegin < e && IsBlank(*valueBegin)) ++valueBegin;
    line->name = std::string_view(p, static_cast<size_t>(nameEnd - p));
    line->value = std::string_view(valueBegin, static_cast<size_t>(e - valueBegin));
    return true;
  }

 private:
  // [begin, end) without blanks at either end.
  static std::string_view Trimmed(const char* begin, const char* end) {
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
  }

  // The first `c` at or after the reader's position; the text's size when
  // there is none.
  size_t Find(char c) const {
    if (m_pos >= m_text.size()) return m_text.size();
    const void* at = std::memchr(m_text.data() + m_pos, c, m_text.size() - m_pos);
    return at == nullptr ? m_text.size() : static_cast<size_t>(static_cast<const char*>(at) - m_text.data());
  }

  std::string_view m_text;
  size_t m_pos = 0;
  size_t m_skip = 0;
  size_t m_nextLf = 0;
  size_t m_nextCr = 0;
};

inline std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace ini::detail
