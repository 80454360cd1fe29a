#include "zentasys/frame/IniText.h"

#include "host/NameHash.h"
#include "platform/TextCodePage.h"
#include "zentasys/frame/IniLines.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cstring>

namespace ini {
namespace {

using detail::IsBlank;
using detail::Line;
using detail::LineKind;
using detail::LineReader;
using detail::Unquote;
using detail::kUtf8Mark;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }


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
  while (reader.Next(&line, !inSection)) {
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

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool detail::EqualsFoldingAsciiCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size(); ++i) {
    // Most bytes are the same as they stand; only those that differ are folded.
    if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i])) return false;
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

std::string LowerAsciiCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

namespace {

// Byte order of the names with ASCII letters lowered.
bool FoldedLess(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
    const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

namespace {

constexpr uint32_t kInsertionSortKeys = 32;

// A hash that names equal without regard to ASCII case share: the length and
// the first and last eight bytes, each byte with 0x20 set (a letter's lower
// case; a few other bytes fall together too, which the comparison of names
// tells apart).
uint64_t FoldedHash(std::string_view name) {
  constexpr uint64_t kFold = 0x2020202020202020ull;
  uint64_t first = 0;
  uint64_t last = 0;
  if (name.size() >= 8) {
    std::memcpy(&first, name.data(), 8);
    std::memcpy(&last, name.data() + name.size() - 8, 8);
  } else {
    std::memcpy(&first, name.data(), name.size());
  }
  // Bytes are loaded in memory order: a name's later bytes are a word's
  // higher ones, so they are folded down before the table's low bits are used.
  uint64_t hash = ((first | kFold) ^ ((last | kFold) * 0x9E3779B97F4A7C15ull) ^ name.size()) * 0xC2B2AE3D27D4EB4Full;
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ull;
  return hash ^ (hash >> 29);
}

}  // namespace

Index::Index(std::string_view text, KeyLookup lookup) : m_lookup(lookup) {
  // A guess from the text's size (a key line of a typical file takes some
  // 12 to 16 bytes with its ending) spares most growth by copies without a
  // pass over the text to count them.
  m_keys.reserve(text.size() / 12 + 1);
  auto keep = [this](uint32_t, const Key& key) { m_keys.push_back(key); };
  ReadLines(text, keep);
  if (m_lookup == KeyLookup::kScan) return;
  m_sorted.resize(m_keys.size());
  for (const Section& section : m_sections) {
    const auto begin = m_sorted.begin() + static_cast<std::ptrdiff_t>(section.firstKey);
    const auto end = begin + static_cast<std::ptrdiff_t>(section.keyCount);
    uint32_t position = static_cast<uint32_t>(section.firstKey);
    for (auto it = begin; it != end; ++it) *it = position++;
    if (section.keyCount < 2) continue;
    const auto less = [this](uint32_t a, uint32_t b) { return FoldedLess(m_keys[a].name, m_keys[b].name); };
    if (section.keyCount > kInsertionSortKeys) {
      std::stable_sort(begin, end, less);
      continue;
    }
    // Most sections are short: an insertion sort, stable as well, needs no
    // buffer where stable_sort would allocate one per section.
    for (auto it = begin + 1; it < end; ++it) {
      const uint32_t key = *it;
      auto hole = it;
      for (; hole != begin && less(key, *(hole - 1)); --hole) *hole = *(hole - 1);
      *hole = key;
    }
  }
}

void Index::AddSection(std::string_view name, uint32_t line, uint32_t firstKey) {
  Section section;
  section.name = name;
  section.line = line;
  section.firstKey = firstKey;
  m_sections.push_back(section);
}

void Index::MarkRepeated() {
  // The first section of each name goes into the table; a section whose
  // name is there already is repeated. A slot holds the position + 1 in its
  // low half and the name's hash in its high half, so that names are
  // compared only where the hashes agree.
  m_sectionSlots.assign(host::NameSlotCount(m_sections.size()), 0);
  const size_t mask = m_sectionSlots.size() - 1;
  for (size_t at = 0; at < m_sections.size(); ++at) {
    Section& section = m_sections[at];
    const uint64_t hash = FoldedHash(section.name);
    const uint64_t high = hash & ~uint64_t{0xFFFFFFFF};
    size_t slot = hash & mask;
    for (; m_sectionSlots[slot] != 0; slot = (slot + 1) & mask) {
      const uint64_t entry = m_sectionSlots[slot];
      if ((entry & ~uint64_t{0xFFFFFFFF}) == high &&
          EqualsIgnoringAsciiCase(m_sections[(entry & 0xFFFFFFFF) - 1].name, section.name)) {
        section.repeated = true;
        break;
      }
    }
    if (!section.repeated) m_sectionSlots[slot] = high | (at + 1);
  }
}

void Index::NoteOdd(OddLine::Kind kind, uint32_t line, uint32_t section, std::string_view text,
                    std::string_view value) {
  m_odd.push_back(OddLine{kind, line, section, text, value});
}

void Index::NoteUnreadLine(std::string_view text, size_t begin, size_t contentEnd, uint32_t number, uint32_t section) {
  if (begin == 0 && text.substr(0, kUtf8Mark.size()) == kUtf8Mark) begin = kUtf8Mark.size();
  if (begin >= contentEnd) return;
  const std::string_view content = TrimBlanks(text.substr(begin, contentEnd - begin));
  if (content.empty()) return;
  NoteOdd(content.front() == '[' ? OddLine::Kind::kUnclosedHeader : OddLine::Kind::kNoEquals, number, section, content);
}

std::vector<RepeatedKey> Index::RepeatedKeys() const {
  std::vector<RepeatedKey> repeats;
  if (m_lookup != KeyLookup::kSorted) return repeats;
  for (size_t at = 0; at < m_sections.size(); ++at) {
    const Section& section = m_sections[at];
    if (section.repeated) continue;
    const uint32_t* order = m_sorted.data() + section.firstKey;
    for (uint32_t i = 1; i < section.keyCount; ++i) {
      // The first of a run of equal names stands first in the file (the order is stable).
      uint32_t first = i - 1;
      if (!EqualsIgnoringAsciiCase(m_keys[order[i]].name, m_keys[order[first]].name)) continue;
      while (first > 0 && EqualsIgnoringAsciiCase(m_keys[order[first - 1]].name, m_keys[order[i]].name)) --first;
      const Key& key = m_keys[order[i]];
      repeats.push_back(RepeatedKey{static_cast<uint32_t>(at), key.name, key.value, key.line, m_keys[order[first]].line});
    }
  }
  return repeats;
}

const Index::Section* Index::FindSection(std::string_view name) const {
  name = TrimBlanks(name);
  if (name.empty()) return nullptr;
  if (m_sectionSlots.empty()) return nullptr;
  const size_t mask = m_sectionSlots.size() - 1;
  const uint64_t hash = FoldedHash(name);
  const uint64_t high = hash & ~uint64_t{0xFFFFFFFF};
  for (size_t slot = hash & mask; m_sectionSlots[slot] != 0; slot = (slot + 1) & mask) {
    const uint64_t entry = m_sectionSlots[slot];
    if ((entry & ~uint64_t{0xFFFFFFFF}) != high) continue;
    const Section& section = m_sections[(entry & 0xFFFFFFFF) - 1];
    if (EqualsIgnoringAsciiCase(section.name, name)) return &section;
  }
  return nullptr;
}

const Index::Key* Index::Find(std::string_view sectionName, std::string_view key) const {
  const Section* section = FindSection(sectionName);
  return section != nullptr ? FindIn(*section, key) : nullptr;
}

const Index::Key* Index::FindIn(const Section& section, std::string_view key) const {
  key = TrimBlanks(key);
  if (key.empty()) return nullptr;
  if (m_lookup == KeyLookup::kScan) {
    for (uint32_t k = section.firstKey; k < section.firstKey + section.keyCount; ++k) {
      if (EqualsIgnoringAsciiCase(m_keys[k].name, key)) return &m_keys[k];
    }
    return nullptr;
  }
  const auto begin = m_sorted.begin() + static_cast<std::ptrdiff_t>(section.firstKey);
  const auto end = begin + static_cast<std::ptrdiff_t>(section.keyCount);
  const auto first = std::lower_bound(begin, end, key,
                                      [this](uint32_t at, std::string_view name) { return FoldedLess(m_keys[at].name, name); });
  if (first == end || !EqualsIgnoringAsciiCase(m_keys[*first].name, key)) return nullptr;
  return &m_keys[*first];
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return "UTF-8";
    case TextEncoding::kUtf16LE:
      return "UTF-16 LE";
    case TextEncoding::kUtf16BE:
      return "UTF-16 BE";
    case TextEncoding::kAnsi:
      break;
  }
  return "ANSI";
}

TextEncoding ToAnsiText(std::string* text, std::vector<LostCharacters>* lost) {
  const std::string& in = *text;
  TextEncoding encoding = TextEncoding::kAnsi;
  size_t at = 0;
  if (in.size() >= 2 && in[0] == '\xFF' && in[1] == '\xFE') {
    encoding = TextEncoding::kUtf16LE;
    at = 2;
  } else if (in.size() >= 2 && in[0] == '\xFE' && in[1] == '\xFF') {
    encoding = TextEncoding::kUtf16BE;
    at = 2;
  } else if (in.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) {
    encoding = TextEncoding::kUtf8;
    at = kUtf8Mark.size();
  } else {
    return encoding;
  }
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(encoding == TextEncoding::kUtf8 ? in.size() : in.size() / 2);
  std::vector<size_t> lostAt;  // where in `out` a '?' stands for a character
  const auto put = [&](char32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (!platform::CodePointToAnsi(c, &out)) {
      lostAt.push_back(out.size() - 1);
    }
  };
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in.data());
  const size_t size = in.size();
  if (encoding == TextEncoding::kUtf8) {
    while (at < size) {
      const unsigned char lead = bytes[at];
      size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
      char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
      bool valid = length != 0 && at + length <= size;
      for (size_t k = 1; valid && k < length; ++k) {
        if ((bytes[at + k] & 0xC0) != 0x80) valid = false;
        c = (c << 6) | (bytes[at + k] & 0x3F);
      }
      // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
      if (valid && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                    (c >= 0xD800 && c <= 0xDFFF))) {
        valid = false;
      }
      if (!valid) {
        put(kReplacement);
        ++at;
        continue;
      }
      put(c);
      at += length;
    }
  } else {
    const bool little = encoding == TextEncoding::kUtf16LE;
    const auto unit = [&](size_t i) -> char32_t {
      return little ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1];
    };
    for (; at + 1 < size; at += 2) {
      const char32_t c = unit(at);
      if (c >= 0xD800 && c <= 0xDBFF && at + 3 < size) {
        const char32_t low = unit(at + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          put(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
          at += 2;
          continue;
        }
      }
      put(c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
    }
  }
  if (lost != nullptr && !lostAt.empty()) {
    // Lines counted as LineReader counts them: CRLF, LF or a lone CR.
    uint32_t line = 1;
    size_t next = 0;
    for (size_t i = 0; i < out.size() && next < lostAt.size(); ++i) {
      if (i == lostAt[next]) {
        if (lost->empty() || lost->back().line != line) lost->push_back(LostCharacters{line, 0});
        ++lost->back().count;
        ++next;
      }
      if (out[i] == '\n' || (out[i] == '\r' && (i + 1 == out.size() || out[i + 1] != '\n'))) ++line;
    }
  }
  *text = std::move(out);
  return encoding;
}

size_t LeadingNumberLength(std::string_view text, bool whole) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const auto digits = [&text](size_t from) {
    while (from < text.size() && text[from] >= '0' && text[from] <= '9') ++from;
    return from;
  };
  const size_t integerEnd = digits(i);
  if (whole) return integerEnd > i ? integerEnd : 0;
  size_t end = integerEnd;
  bool any = integerEnd > i;
  if (end < text.size() && text[end] == '.') {
    const size_t fractionEnd = digits(end + 1);
    any = any || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!any) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t j = end + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentEnd = digits(j);
    if (exponentEnd > j) end = exponentEnd;
  }
  return end;
}

bool StartsWithNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

double detail::ParseDouble(std::string_view text) {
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
  // The digits as one integer while they fit (at most 19 of them), and how
  // many of them follow the point.
  uint64_t mantissa = 0;
  long long fractionDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
    if (text[i] != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
      ++fractionDigits;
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
  long long scale = -fractionDigits;  // the value is mantissa * 10^scale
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
      scale += negativeExponent ? -exponent : exponent;
    }
  }

  // A mantissa of at most 2^53 and a power of ten of at most 10^22 are both
  // exact doubles, so one multiplication or division rounds as the full
  // conversion does (most numbers of these files are such).
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits <= 19 && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    // Converted as a signed number: a 32-bit build then needs no correction for the sign bit.
    const double exact = static_cast<double>(static_cast<int64_t>(mantissa));
    const double value = scale < 0 ? exact / kPowersOfTen[-scale] : exact * kPowersOfTen[scale];
    return negative ? -value : value;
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

int32_t detail::ParseInt(std::string_view text) {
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
