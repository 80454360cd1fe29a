// The line scan under IniText.h's readers: one line of INI text at a time,
// classified in place by the rules IniText.h lists. Internal to the INI
// readers (IniText.cpp, and the line loop Index::ReadLines that IniText.h holds).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ini::detail {

// A space or a tab; most bytes are told apart by the first comparison.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t'); }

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
// The bytes that matter to the walk (line endings and '=') are found sixteen
// at a time: the text is looked at in blocks of 64 bytes, each block's marks
// held as one bit a byte, and each line takes the next marks in turn (a bit
// scan each) instead of a search of its own. Every build has SSE2 (the
// 32-bit one is built with it).
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {
    if (m_text.substr(0, kUtf8Mark.size()) == kUtf8Mark) m_skip = kUtf8Mark.size();
    if (!m_text.empty()) Load(0);
  }

  // `sectionsOnly`: a line that is not a section header is passed over as
  // kNothing, without working out what else it holds.
  [[gnu::always_inline]] inline bool Next(Line* line, bool sectionsOnly = false) {
    const size_t size = m_text.size();
    if (m_pos >= size) return false;
    line->begin = m_pos;
    // The line's end, and its first '=' on the way there.
    size_t equalsAt = size;
    size_t i = NextMark();
    for (; i < size && m_text[i] == '='; i = NextMark()) {
      if (equalsAt == size) equalsAt = i;
    }
    line->contentEnd = i;
    if (i < size) {
      if (m_text[i] == '\r' && i + 1 < size && m_text[i + 1] == '\n') {
        NextMark();  // the LF of a CRLF: part of this ending
        i += 2;
      } else {
        i += 1;
      }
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
    // The first '=' of the line stands between p and e (neither end is
    // trimmed of anything but blanks).
    if (equalsAt == size) return true;
    const char* equals = m_text.data() + equalsAt;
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

  // The position of the next mark not yet taken, which is then taken; the
  // text's size when none is left.
  [[gnu::always_inline]] size_t NextMark() {
    while (m_marks == 0) {
      if (m_text.size() - m_block <= 64) return m_text.size();
      Load(m_block + 64);
    }
    const size_t at = m_block + static_cast<size_t>(__builtin_ctzll(m_marks));
    m_marks &= m_marks - 1;
    return at;
  }

  // The marks of the block at `block`: a bit for each LF, CR or '='.
  void Load(size_t block) {
    m_block = block;
    const char* bytes = m_text.data() + block;
    alignas(16) char tail[64];
    if (m_text.size() - block < 64) {
      // The text's last bytes, padded with zeros (no mark): no load reads
      // past the text.
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, bytes, m_text.size() - block);
      bytes = tail;
    }
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i equals = _mm_set1_epi8('=');
    uint64_t marks = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
      const __m128i match =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, equals));
      marks |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(match))) << (16 * i);
    }
#else
    // The 32-bit shipping build runs on processors without SSE2: a byte at a
    // time, two halves of 32 marks each.
    uint32_t halves[2] = {0, 0};
    for (int i = 0; i < 64; ++i) {
      const char c = bytes[i];
      halves[i >> 5] |= static_cast<uint32_t>(c == '\n' || c == '\r' || c == '=') << (i & 31);
    }
    const uint64_t marks = (static_cast<uint64_t>(halves[1]) << 32) | halves[0];
#endif
    m_marks = marks;
  }

  std::string_view m_text;
  size_t m_pos = 0;
  size_t m_skip = 0;
  size_t m_block = 0;   // the block m_marks belongs to
  uint64_t m_marks = 0;  // its marks not yet taken
};

inline std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace ini::detail
