#include "zentasys/frame/IniText.h"

#include <charconv>
#include <cfloat>
#include <climits>

namespace ini {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

enum class LineKind { kNothing, kComment, kSection, kKey };

struct Line {
  size_t begin = 0;       // first byte of the line
  size_t contentEnd = 0;  // first byte of its ending (or of the next line)
  size_t end = 0;         // first byte after its ending
  LineKind kind = LineKind::kNothing;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes kept
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Walks the lines of a buffer one at a time, so a huge file costs no memory.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {
    if (m_text.substr(0, kUtf8Mark.size()) == kUtf8Mark) m_skip = kUtf8Mark.size();
  }

  bool Next(Line* line) {
    if (m_pos >= m_text.size()) return false;
    line->begin = m_pos;
    size_t i = m_pos;
    while (i < m_text.size() && m_text[i] != '\n' && m_text[i] != '\r') ++i;
    line->contentEnd = i;
    if (i < m_text.size()) {
      i += (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n') ? 2 : 1;
    }
    line->end = i;
    m_pos = i;
    // The byte-order mark belongs to the first line's bytes but not to its content.
    const size_t contentBegin = line->begin == 0 ? m_skip : line->begin;
    Classify(m_text.substr(contentBegin, line->contentEnd - contentBegin), line);
    return true;
  }

 private:
  static void Classify(std::string_view content, Line* line) {
    line->kind = LineKind::kNothing;
    line->name = {};
    line->value = {};
    const std::string_view trimmed = TrimBlanks(content);
    if (trimmed.empty()) return;
    if (trimmed.front() == ';') {
      line->kind = LineKind::kComment;
      return;
    }
    if (trimmed.front() == '[') {
      const size_t close = trimmed.rfind(']');
      if (close != std::string_view::npos && close > 0) {
        line->kind = LineKind::kSection;
        line->name = TrimBlanks(trimmed.substr(1, close - 1));
      }
      return;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return;
    line->kind = LineKind::kKey;
    line->name = TrimBlanks(trimmed.substr(0, equals));
    line->value = TrimBlanks(trimmed.substr(equals + 1));
  }

  std::string_view m_text;
  size_t m_pos = 0;
  size_t m_skip = 0;
};

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where a key of a section stands, or would go.
struct KeyPlace {
  bool sectionFound = false;
  bool keyFound = false;
  Line key;      // the key's line when keyFound
  Line lastKey;  // the section's last key line, or its header
};

KeyPlace Locate(std::string_view text, std::string_view section, std::string_view key) {
  KeyPlace place;
  LineReader reader(text);
  Line line;
  bool inSection = false;
  while (reader.Next(&line)) {
    if (line.kind == LineKind::kSection) {
      if (inSection) break;  // only the first section of the name counts
      if (EqualsIgnoringAsciiCase(line.name, section)) {
        inSection = true;
        place.sectionFound = true;
        place.lastKey = line;
      }
      continue;
    }
    if (!inSection || line.kind != LineKind::kKey) continue;
    place.lastKey = line;
    if (EqualsIgnoringAsciiCase(line.name, key)) {
      place.keyFound = true;
      place.key = line;
      break;
    }
  }
  return place;
}

std::string_view FirstLineEnding(std::string_view text) {
  const size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool FindValue(std::string_view text, std::string_view section, std::string_view key,
               std::string_view* value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (section.empty() || key.empty()) return false;
  const KeyPlace place = Locate(text, section, key);
  if (!place.keyFound) return false;
  if (value != nullptr) *value = Unquote(place.key.value);
  return true;
}

std::vector<std::string_view> SectionNames(std::string_view text) {
  std::vector<std::string_view> names;
  LineReader reader(text);
  Line line;
  while (reader.Next(&line)) {
    if (line.kind == LineKind::kSection && !line.name.empty()) names.push_back(line.name);
  }
  return names;
}

EditResult SetValue(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value, std::string* out) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (out == nullptr || section.empty() || key.empty()) return EditResult::kRefused;
  if (key.front() == ';' || key.front() == '[' || key.find('=') != std::string_view::npos) {
    return EditResult::kRefused;
  }
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) return EditResult::kRefused;

  const std::string_view eol = FirstLineEnding(text);
  const KeyPlace place = Locate(text, section, key);
  std::string result;

  if (place.keyFound) {
    const Line& line = place.key;
    const std::string_view current = text.substr(line.begin, line.contentEnd - line.begin);
    const size_t newSize = line.name.size() + 1 + value.size();
    if (current.size() == newSize && current.substr(0, line.name.size()) == line.name &&
        current[line.name.size()] == '=' && current.substr(line.name.size() + 1) == value) {
      return EditResult::kUnchanged;
    }
    result.reserve(text.size() + newSize);
    result.append(text.substr(0, line.begin));
    result.append(line.name).append("=").append(value);
    result.append(text.substr(line.contentEnd));
  } else if (place.sectionFound) {
    const Line& after = place.lastKey;
    result.reserve(text.size() + key.size() + value.size() + 2 * eol.size() + 1);
    result.append(text.substr(0, after.end));
    if (after.end == after.contentEnd) result.append(eol);  // the file's last line had no ending
    result.append(key).append("=").append(value).append(eol);
    result.append(text.substr(after.end));
  } else {
    result.reserve(text.size() + section.size() + key.size() + value.size() + 4 * eol.size() + 3);
    result.append(text);
    if (!text.empty()) {
      LineReader reader(text);
      Line line;
      Line last;
      while (reader.Next(&line)) last = line;
      if (last.end == last.contentEnd) result.append(eol);
      const size_t contentBegin = last.begin == 0 && text.substr(0, kUtf8Mark.size()) == kUtf8Mark
                                      ? kUtf8Mark.size()
                                      : last.begin;
      const bool lastIsBlank =
          contentBegin >= last.contentEnd ||
          TrimBlanks(text.substr(contentBegin, last.contentEnd - contentBegin)).empty();
      if (!lastIsBlank) result.append(eol);
    }
    result.append("[").append(section).append("]").append(eol);
    result.append(key).append("=").append(value).append(eol);
  }
  *out = std::move(result);
  return EditResult::kChanged;
}

double ParseLeadingDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t numberBegin = i;

  // Decimal order of magnitude of the first significant digit, to tell an
  // overflow from an underflow when the result does not fit a double.
  long long magnitude = 0;
  bool significant = false;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (text[i] != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      if (significant) continue;
      if (text[i] != '0') {
        significant = true;
      } else {
        --magnitude;
      }
    }
  }
  if (digits == 0) return 0.0;
  size_t numberEnd = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    long long exponent = 0;
    const size_t exponentDigits = j;
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
      if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
    }
    if (j > exponentDigits) {
      numberEnd = j;
      magnitude += negativeExponent ? -exponent : exponent;
    }
  }

  double result = 0.0;
  const char* first = text.data() + numberBegin;
  const auto parsed = std::from_chars(first, text.data() + numberEnd, result, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    result = (significant && magnitude > 0) ? DBL_MAX : 0.0;
  } else if (parsed.ec != std::errc()) {
    result = 0.0;
  }
  return negative ? -result : result;
}

int32_t ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate toward the limit of the sign so INT32_MIN is reachable.
  const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace ini
