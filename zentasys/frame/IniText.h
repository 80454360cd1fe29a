// INI text as the Windows profile functions read it, and the smallest edit
// that sets one key. Pure functions over a byte buffer: no file system, no
// locale, no allocation except where a result is built.
//
// How a buffer is read (a file's bytes first go through ToAnsiText, as the
// Windows profile functions take a Unicode file):
//  - lines end with CRLF, LF or a lone CR; the last line may have no ending;
//    a UTF-8 byte-order mark at the very start is skipped;
//  - blanks are spaces and tabs; names and values are trimmed of them;
//  - a line whose first non-blank byte is ';' is a comment;
//  - a line whose first non-blank byte is '[' and that holds a ']' starts a
//    section; its name runs to the last ']' of the line ("[C]]" is "C]"),
//    text after it is ignored; a '[' line without ']' is nothing;
//  - any other line holding '=' is a key line: name before the first '=',
//    value after it; other lines are nothing;
//  - section and key names are compared without regard to ASCII case (bytes
//    of 0x80 and above compare exactly);
//  - only the first section of a name is looked at; a later section of the
//    same name is listed by SectionNames but never searched (the Windows
//    profile functions behave so); within it the first key of a name wins;
//  - key lines before the first section belong to no section; empty names
//    are never found;
//  - a value wholly enclosed in a matching pair of '"' or '\'' loses that pair.
//
// Every other byte (Windows-1252 text, NUL, control bytes) is taken as it
// stands and never ends a line or a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zentasys/frame/IniLines.h"

namespace ini {

std::string_view TrimBlanks(std::string_view text);
namespace detail {
// Two texts of the same size compared without regard to ASCII case.
bool EqualsFoldingAsciiCase(std::string_view a, std::string_view b);
}  // namespace detail
// Texts of different sizes are told apart in line.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && detail::EqualsFoldingAsciiCase(a, b);
}

// The value of `key` in the first section called `section` (both trimmed
// before matching): true and `*value` pointing into `text` (trimmed and
// unquoted, not cut to any length), or false when the section or key is
// missing or a name is empty.
bool FindValue(std::string_view text, std::string_view section, std::string_view key,
               std::string_view* value);

// Names of the sections in file order, duplicates included, empty names left
// out. The views point into `text`.
std::vector<std::string_view> SectionNames(std::string_view text);

enum class EditResult {
  kChanged,    // `*out` holds the new text
  kUnchanged,  // the key already holds exactly this line; `*out` untouched
  kRefused,    // a name or the value cannot be written; `*out` untouched
};

// The text with `key=value` in the first section called `section`:
//  - an existing key line is rewritten as name=value, keeping the file's
//    spelling of the name and the line's own ending;
//  - a missing key is inserted after the section's last key line (after its
//    header when it has none), so trailing blank lines and comments stay below;
//  - a missing section is appended at the end, after a blank line when the
//    file's last line is not blank.
// Lines added use the file's first line ending (CRLF for a file without one);
// a last line without ending gets one when something is added after it.
// Every other byte is kept. Refused: an empty section or key name (after
// trimming), a key starting with ';' or '[' or holding '=', and any name or
// value holding CR or LF, since the text written could not be read back as
// the same key.
EditResult SetValue(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value, std::string* out);
// The same edit made in `text` itself: no copy of the rest of the text, for
// a caller that keeps the text in memory across many writes.
EditResult SetValueInPlace(std::string* text, std::string_view section, std::string_view key,
                           std::string_view value);

// A key line of a section that an earlier line of the same name shadows:
// never read.
struct RepeatedKey {
  uint32_t section = 0;  // position in the index's Sections()
  std::string_view name;
  std::string_view value;
  uint32_t line = 0;
  uint32_t firstLine = 0;  // the line that is read
};

// The whole buffer read once: every section and key line with its line number
// (1-based), for code that looks up many keys of one text (a profile read
// session, the sound definitions) or reports where a key stands. Lookups keep
// FindValue's rules: names trimmed and compared without regard to ASCII case,
// the first section of a name searched, within it the first key of a name.
// Views point into the text, which must outlive the index.
class Index {
 public:
  struct Key {
    std::string_view name;   // trimmed
    std::string_view value;  // trimmed and unquoted
    uint32_t line = 0;
  };
  struct Section {
    std::string_view name;  // trimmed, never empty
    uint32_t line = 0;
    uint32_t firstKey = 0;  // its keys are Keys()[firstKey, firstKey + keyCount)
    uint32_t keyCount = 0;
    bool repeated = false;  // a section of the same name stands before it: never searched
  };

  // How a section's keys are looked up: through a per-section order by name
  // (built with the index; for readers that look up most keys of a text),
  // or by a scan of the section's lines (for a reader that takes each
  // section's keys in one pass of its own and looks up few by name).
  enum class KeyLookup : uint8_t { kSorted, kScan };

  Index() = default;
  explicit Index(std::string_view text, KeyLookup lookup = KeyLookup::kSorted);
  // The sections only, in the same pass: each key line below a section header
  // is handed to `onKey(position of its section in Sections(), key)` as it is
  // read, and not kept (Keys() is empty, FindIn finds nothing; a section's
  // firstKey and keyCount still count its key lines). For a reader that
  // keeps only what it wants of each section.
  template <typename OnKey>
  static Index SectionsOnly(std::string_view text, OnKey&& onKey) {
    Index index;
    index.m_lookup = KeyLookup::kScan;
    index.ReadLines(text, onKey);
    return index;
  }

  // A line the rules read otherwise than it looks, noted by the pass that
  // made the index (few files have any).
  struct OddLine {
    enum class Kind : uint8_t {
      kUnclosedHeader,   // "[Gear click": no ']', read as nothing
      kEmptyHeader,      // "[]": the keys below it belong to no section
      kNoEquals,         // "play 1": neither comment, header nor key
      kOutsideSection,   // a key line under no section (`text` its name)
    };
    Kind kind;
    uint32_t line;
    uint32_t section;        // the section above (position in Sections()), kNoSection for none
    std::string_view text;   // the line's content, trimmed; a key's name
    std::string_view value;  // a key's value
  };
  static constexpr uint32_t kNoSection = UINT32_MAX;
  const std::vector<OddLine>& OddLines() const { return m_odd; }

  // Sections in file order, repeated names included, empty names left out.
  const std::vector<Section>& Sections() const { return m_sections; }
  const std::vector<Key>& Keys() const { return m_keys; }
  // The first section called `name`, or null.
  const Section* FindSection(std::string_view name) const;
  // The first key called `key` in the first section called `section`, or null.
  const Key* Find(std::string_view section, std::string_view key) const;
  // The first key called `key` in `section` (one of Sections()), or null: for
  // a reader that looks many keys up in one section.
  const Key* FindIn(const Section& section, std::string_view key) const;

  // Every key written again in the first section of its name (a repeated
  // section's keys are never read at all), by its section's order of names.
  // Only with KeyLookup::kSorted; empty with kScan.
  std::vector<RepeatedKey> RepeatedKeys() const;

 private:
  // One pass over the lines: the sections (with which of them are repeated)
  // and each key line under one, handed to `onKey(section, key)`.
  template <typename OnKey>
  void ReadLines(std::string_view text, OnKey& onKey);
  void AddSection(std::string_view name, uint32_t line, uint32_t firstKey);
  void MarkRepeated();
  [[gnu::noinline, gnu::cold]] void NoteOdd(OddLine::Kind kind, uint32_t line, uint32_t section, std::string_view text,
                                           std::string_view value = std::string_view());
  // (The line's bounds by value: a reference would keep the line scan's state out of registers.)
  [[gnu::noinline]] void NoteUnreadLine(std::string_view text, size_t begin, size_t contentEnd, uint32_t number,
                                        uint32_t section);

  std::vector<Section> m_sections;
  std::vector<OddLine> m_odd;
  std::vector<Key> m_keys;  // every key line below a section header, in file order
  // A hash table of the first section of each name (names hashed without
  // regard to ASCII case): the name's hash in the high half, its position in
  // m_sections + 1 in the low half; 0 for an empty slot.
  std::vector<uint64_t> m_sectionSlots;
  // Per section, positions into m_keys ordered by name without regard to
  // ASCII case, file order among equals; laid out as m_keys is. Empty with
  // KeyLookup::kScan.
  std::vector<uint32_t> m_sorted;
  KeyLookup m_lookup = KeyLookup::kSorted;
};

template <typename OnKey>
void Index::ReadLines(std::string_view text, OnKey& onKey) {
  // A guess from the text's size (a section of a typical file takes some 200
  // bytes) spares most growth by copies.
  m_sections.reserve(text.size() / 128 + 1);
  detail::LineReader reader(text);
  detail::Line line;
  uint32_t number = 0;
  uint32_t keys = 0;
  constexpr uint32_t kNone = UINT32_MAX;
  uint32_t current = kNone;  // none before the first header and under an empty name
  while (reader.Next(&line)) {
    ++number;
    if (line.kind == detail::LineKind::kKey) {
      if (current == kNone || line.name.empty()) {
        if (current == kNone) NoteOdd(OddLine::Kind::kOutsideSection, number, current, line.name, line.value);
        continue;
      }
      onKey(current, Key{line.name, detail::Unquote(line.value), number});
      ++m_sections[current].keyCount;
      ++keys;
    } else if (line.kind == detail::LineKind::kSection) {
      current = kNone;
      if (line.name.empty()) {
        NoteOdd(OddLine::Kind::kEmptyHeader, number, current, "[]");
        continue;
      }
      current = static_cast<uint32_t>(m_sections.size());
      AddSection(line.name, number, keys);
    } else if (line.kind == detail::LineKind::kNothing && line.contentEnd != line.begin) {
      // Blank lines hold no more than blanks; any other line here is unread text.
      NoteUnreadLine(text, line.begin, line.contentEnd, number, current);
    }
  }
  MarkRepeated();
}

std::string LowerAsciiCopy(std::string_view text);

// The byte-order mark a file starts with, which decides how its bytes are
// read as text.
enum class TextEncoding : uint8_t {
  kAnsi,     // no mark: the bytes as they stand, in the ANSI code page
  kUtf8,     // EF BB BF
  kUtf16LE,  // FF FE (Notepad's "Unicode")
  kUtf16BE,  // FE FF
};
const char* EncodingName(TextEncoding encoding);

// Characters of one line that the ANSI code page lacks: each read as '?'.
struct LostCharacters {
  uint32_t line = 0;  // 1-based
  uint32_t count = 0;
};

// The text the Windows profile functions (GetPrivateProfileStringA) give
// from a file of these bytes: a UTF-16 file (LE or BE) or a UTF-8 file with
// its byte-order mark is converted to the ANSI code page in place, the mark
// dropped; a file without a mark is left as it stands. A character the code
// page has no byte for becomes '?' (and is listed in `*lost` by line, when
// given), as do unpaired surrogates and bytes that are no UTF-8; an odd last
// byte of a UTF-16 file is dropped. Line endings and line numbers are kept.
// The code page is Windows-1252 on POSIX hosts, the system's own on Windows.
TextEncoding ToAnsiText(std::string* text, std::vector<LostCharacters>* lost = nullptr);

// The bytes of `text` (blanks before it included) that ParseLeadingDouble
// (`whole` false) or ParseLeadingInt (`whole` true) reads as the number; 0
// when none do. A value with more after that is read in part.
size_t LeadingNumberLength(std::string_view text, bool whole);

// Whether `text` starts (after blanks) with a decimal number as
// ParseLeadingDouble reads one: a value that says something numeric.
bool StartsWithNumber(std::string_view text);

// The leading decimal floating-point number of `text` after optional blanks:
// [sign] digits [. digits] [e|E [sign] digits]. 0 when nothing converts
// ("12abc" is 12, "abc" is 0, "inf", "nan" and hexadecimal are not numbers).
// Magnitudes beyond the double range give the largest finite double of the
// sign; independent of the C locale.
inline double ParseLeadingDouble(std::string_view text);

// The leading decimal integer of `text` after optional blanks, with an
// optional sign. 0 when there are no digits; values beyond the int32 range
// saturate at its limits.
inline int32_t ParseLeadingInt(std::string_view text);

// The two readings in full; the functions above take the most common
// number, a short integer, in line.
namespace detail {
double ParseDouble(std::string_view text);
int32_t ParseInt(std::string_view text);

// Whether `text` is exactly an optional sign and 1 to 9 decimal digits, with
// its value: both readings give it as it is.
inline bool IsShortInteger(std::string_view text, bool* negative, int32_t* magnitude) {
  size_t i = 0;
  *negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) *negative = text[i++] == '-';
  if (i == text.size() || text.size() - i > 9) return false;
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  *magnitude = value;
  return true;
}
}  // namespace detail

inline double ParseLeadingDouble(std::string_view text) {
  bool negative = false;
  int32_t magnitude = 0;
  if (!detail::IsShortInteger(text, &negative, &magnitude)) return detail::ParseDouble(text);
  const double value = static_cast<double>(magnitude);
  return negative ? -value : value;
}

inline int32_t ParseLeadingInt(std::string_view text) {
  bool negative = false;
  int32_t magnitude = 0;
  if (!detail::IsShortInteger(text, &negative, &magnitude)) return detail::ParseInt(text);
  return negative ? -magnitude : magnitude;
}

}  // namespace ini
