/*
 * Checks the ini text functions on texts held in memory, mostly as tables of cases whose label is
 * printed with a failure. Three checks hold two readings of the same input against each other: the
 * line scan against a byte-by-byte version written here, and number reading against the standard
 * conversion and against the module's own full parsers. The edit cases feed each result back
 * through the lookup, so writing and reading must agree on the same rules. Random inputs come from
 * fixed seeds, so a failing round comes back on the next run.
 */
#include "zentasys/frame/IniText.h"

#include "zentasys/frame/IniLines.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One lookup and its expected answer. `text` is a std::string because some rows hold NUL bytes,
// which a plain C string would end at; those rows use the `s` suffix to keep their full length.
// `value` counts only in rows that expect a find.
struct LookupCase {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  bool found;
  const char* value;
};

// Each row isolates one rule. In the row with sections [A], [B] and [a], the key z stands only
// under the second "a", so asking for it in "A" must fail: the search ends where the first [A]
// ends and does not go on to a later section of the same name.
TEST(IniText, FindValueFollowsTheWindowsProfileRules) {
  const std::vector<LookupCase> cases = {
      {"names ignore ASCII case", "[Autopilot]\r\nBankLimit=25\r\n", "AUTOPILOT", "banklimit", true, "25"},
      {"first key of a name wins", "[A]\r\nx=1\r\nX=2\r\n", "a", "x", true, "1"},
      {"only the first section of a name is searched", "[A]\r\nx=1\r\n[B]\r\n[a]\r\nx=3\r\nz=4\r\n", "A", "z",
       false, ""},
      {"a repeated section does not shadow the first", "[A]\r\nx=1\r\n[a]\r\nx=3\r\n", "A", "x", true, "1"},
      {"names and values are trimmed of spaces and tabs", "[ A ]\r\n \t key \t=  va lue \t\r\n", "A", "key",
       true, "va lue"},
      {"lookup names are trimmed too", "[A]\r\nkey=1\r\n", " A ", "\tkey ", true, "1"},
      {"key = value with spaces around the sign", "[CameraDefinition.001]\r\nTitle = Virtual Cockpit\r\n",
       "CameraDefinition.001", "Title", true, "Virtual Cockpit"},
      {"a comment line is not a key", "[A]\r\n;x=1\r\nx=2\r\n", "A", ";x", false, ""},
      {"a key after a comment is found", "[A]\r\n; x=1\r\nx=2\r\n", "A", "x", true, "2"},
      {"LF endings", "[A]\nx=1\ny=2\n", "A", "y", true, "2"},
      {"lone CR endings", "[A]\rx=1\ry=2\r", "A", "y", true, "2"},
      {"last line without an ending", "[A]\r\nx=1\r\ny=2", "A", "y", true, "2"},
      {"an empty value is found and empty", "[A]\r\nx=\r\n", "A", "x", true, ""},
      {"a line without '=' is not a key", "[A]\r\nnoequals\r\n", "A", "noequals", false, ""},
      {"the value runs past later '=' signs", "[A]\r\nx=a=b\r\n", "A", "x", true, "a=b"},
      {"keys before the first section belong to none", "x=0\r\n[A]\r\ny=1\r\n", "A", "x", false, ""},
      {"text after ']' is ignored", "[A] junk\r\nx=1\r\n", "A", "x", true, "1"},
      {"the name runs to the last ']'", "[C]]\r\nz=3\r\n", "C]", "z", true, "3"},
      {"a '[' line without ']' starts no section", "[A]\r\n[B\r\ny=2\r\n", "A", "y", true, "2"},
      {"indented header and key", "  [A]\r\n   x=1\r\n", "A", "x", true, "1"},
      {"matching double quotes are removed", "[A]\r\nq=\"hello\"\r\n", "A", "q", true, "hello"},
      {"matching single quotes are removed", "[A]\r\nq='hi'\r\n", "A", "q", true, "hi"},
      {"a lone quote stays", "[A]\r\nq=\"un\r\n", "A", "q", true, "\"un"},
      {"only the outer pair goes", "[A]\r\nq=\"a\"b\"\r\n", "A", "q", true, "a\"b"},
      {"a UTF-8 byte-order mark is skipped", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", true, "1"},
      {"Windows-1252 bytes pass untouched", "[A]\r\nLatitude=N43\xB0 17'\r\n", "A", "Latitude", true,
       "N43\xB0 17'"},
      {"non-ASCII names compare exactly", "[\xC9]\r\ny=1\r\n", "\xE9", "y", false, ""},
      {"a NUL byte is an ordinary byte", "[A]\r\nx=a\0b\r\ny=2\r\n"s, "A", "y", true, "2"},
      {"an empty section name is never found", "[]\r\nk=1\r\n", "", "k", false, ""},
      {"an empty key name is never found", "[A]\r\n=5\r\n", "A", "", false, ""},
      {"binary garbage finds nothing", "\x01\xFF[\x00\x7F=\r\r\n]]]==\n\x80"s, "A", "x", false, ""},
  };
  for (const LookupCase& c : cases) {
    std::string_view value;
    const bool found = ini::FindValue(c.text, c.section, c.key, &value);
    EXPECT_EQ(found, c.found) << c.what;
    // The value is compared only when a find was both expected and made; a wrong `found` is
    // already reported above and says nothing about what the view holds.
    if (found && c.found) {
      EXPECT_EQ(std::string(value), c.value) << c.what;
    }
  }
}

// The value is 102400 bytes long and must come back uncut. The second lookup, for y on the
// unterminated line after it, shows that the scan also gets past such a line to the next key.
TEST(IniText, FindValueKeepsAHundredKilobyteValueWhole) {
  const std::string big(100 * 1024, 'v');
  const std::string text = "[A]\r\nx=" + big + "\r\ny=2";
  std::string_view value;
  ASSERT_TRUE(ini::FindValue(text, "A", "x", &value));
  EXPECT_EQ(value.size(), big.size());
  ASSERT_TRUE(ini::FindValue(text, "A", "y", &value));
  EXPECT_EQ(value, "2");
}

// Of the eight lines four count. The key, the commented header, the empty "[]" and the unclosed
// "[B" give no name, while "[ Window.1 ]" is trimmed, "[main]" is listed again although "Main"
// came before it, and "[C]]" gives "C]" because the name runs to the last bracket.
TEST(IniText, SectionNamesAreListedInFileOrderWithRepeats) {
  const std::string text = "x=0\r\n[Main]\r\n[ Window.1 ]\r\n;[Comment]\r\n[]\r\n[B\r\n[main]\r\n[C]]";
  const std::vector<std::string_view> expected = {"Main", "Window.1", "main", "C]"};
  EXPECT_EQ(ini::SectionNames(text), expected);
}

// Many names alike (the hash table's worst case is names that differ in one
// byte), each written again in another case further down, and names that
// differ only in bytes a case-blind hash may take for the same.
TEST(IniText, IndexFindsTheFirstSectionOfEachNameAmongManyAlike) {
  std::string text;
  constexpr int kNames = 1000;
  for (int i = 0; i < kNames; ++i) text += "[Sound " + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  for (int i = 0; i < kNames; ++i) text += "[SOUND " + std::to_string(i) + "]\nk=late\n";
  // '@' and '`' differ only in the bit that also tells an upper-case ASCII letter from its
  // lower-case one. A hash that ignores that bit puts "@a" and "`a" together, so the name
  // comparison has to keep them apart.
  text += "[@a]\nk=at\n[`a]\nk=grave\n[sound 1x]\n";
  // One slot for each of the 2003 sections, the repeats included. Every section here has exactly
  // one key, so no callback overwrites another's line, and a slot left at 0 would mean a key that
  // was not handed over.
  std::vector<uint32_t> keyLines(2 * kNames + 3, 0);
  const ini::Index sectionsOnly = ini::Index::SectionsOnly(
      text, [&](uint32_t section, const ini::Index::Key& key) { keyLines[section] = key.line; });
  const ini::Index full(text);
  for (const ini::Index* index : {&full, &sectionsOnly}) {
    const std::vector<ini::Index::Section>& sections = index->Sections();
    ASSERT_EQ(sections.size(), 2u * kNames + 3);
    for (int i = 0; i < kNames; ++i) {
      const ini::Index::Section* found = index->FindSection("sound " + std::to_string(i));
      // Comparing addresses shows that the result points into Sections() and is the entry at i,
      // not its upper-case repeat at 1000 + i. The lookup name is in lower case while the text has
      // "Sound", so the case rule is exercised too.
      ASSERT_EQ(found, &sections[i]) << i;
      EXPECT_FALSE(sections[i].repeated) << i;
      EXPECT_TRUE(sections[kNames + i].repeated) << i;
    }
    for (const char* name : {"@a", "`a", "SOUND 1X"}) {
      const ini::Index::Section* found = index->FindSection(name);
      // Must stop the test on null, since the next checks read through the pointer.
      ASSERT_NE(found, nullptr) << name;
      EXPECT_TRUE(ini::EqualsIgnoringAsciiCase(found->name, name)) << name;
      EXPECT_FALSE(found->repeated) << name;
    }
    EXPECT_EQ(index->FindSection("sound 1000"), nullptr);
    // Only the full index can be asked for keys; the other one passed them to the callback while
    // it was built and keeps none, as the check after the loop shows. "sound 7" has the late
    // repeat "SOUND 7" with the value "late", so getting "7" means the first section answered.
    if (index == &full) {
      EXPECT_EQ(index->Find("sound 7", "K")->value, "7");
      EXPECT_EQ(index->Find("`A", "k")->value, "grave");
    }
  }
  EXPECT_TRUE(sectionsOnly.Keys().empty());
  EXPECT_EQ(keyLines[2], 6u) << "each key line handed over with its section";
  EXPECT_EQ(keyLines[2 * kNames + 1], 4u * kNames + 4);
}

// The rules of IniText.h applied byte by byte, the plainest way: what the
// line scan (which finds line endings and '=' sixteen bytes at a time, in
// blocks of 64) must give for every line.
std::vector<ini::detail::Line> LinesByTheRules(std::string_view text, bool sectionsOnly) {
  const auto trim = [](std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
  };
  // The byte-order mark is left out of the first line's content only; `begin` stays 0, so the line
  // positions still cover the whole text. The mark holds no line ending, so the first line's
  // content end can't fall before `skip`.
  const size_t skip = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  std::vector<ini::detail::Line> lines;
  for (size_t pos = 0; pos < text.size();) {
    ini::detail::Line line;
    line.begin = pos;
    size_t i = pos;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    line.contentEnd = i;
    // CR LF is one ending of two bytes, while a lone CR or LF is one of a single byte. "a\r\nb"
    // gives begin 0, contentEnd 1 and end 3; in "a\n\rb" the CR ends an empty line of its own.
    if (i < text.size()) i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    // The next line begins exactly where this one ends, so the lines join without gaps, and each
    // pass moves on by at least one byte.
    line.end = pos = i;
    const size_t contentBegin = line.begin == 0 ? skip : line.begin;
    const std::string_view content = trim(text.substr(contentBegin, line.contentEnd - contentBegin));
    // Blank lines, and in sections-only mode all lines that don't open with '[', keep the default
    // kind with empty name and value. They are still added to the result, because the reader has
    // to return them as well.
    if (content.empty() || (sectionsOnly && content[0] != '[')) {
    } else if (content[0] == ';') {
      line.kind = ini::detail::LineKind::kComment;
    } else if (content[0] == '[') {
      const size_t close = content.rfind(']');
      if (close != std::string_view::npos && close > 0) {
        // "[]" is a section with an empty name at this level; it is the listing and the lookup
        // that pass over it. A '[' line without ']' keeps the default kind and is not tried as a
        // key, even when it holds '='.
        line.kind = ini::detail::LineKind::kSection;
        line.name = trim(content.substr(1, close - 1));
      }
    } else if (const size_t equals = content.find('='); equals != std::string_view::npos) {
      // The first '=' divides the line, so "x=a=b" has the value "a=b", and "=5" is a key with an
      // empty name. Quotes stay in the value here, although FindValue removes a matching pair.
      line.kind = ini::detail::LineKind::kKey;
      line.name = trim(content.substr(0, equals));
      line.value = trim(content.substr(equals + 1));
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(IniText, LineScanGivesEveryLineAsTheRulesDo) {
  // Texts of the bytes that matter, in runs, so lines and names cross the
  // 64-byte blocks at every offset; some start with a byte-order mark.
  std::mt19937 random(20261216);
  // Every byte except 'a', 'b' and 0xBB has a meaning to the scan, so even short texts mix
  // endings, brackets, quotes and signs in odd orders.
  const std::string bytes = "ab=  \t\n\r[];\"=\xBB";
  for (int round = 0; round < 4000; ++round) {
    std::string text = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
    const size_t length = random() % 400;
    while (text.size() < length) {
      const char c = bytes[random() % bytes.size()];
      // One append in four is a run of 1 to 70 equal bytes. The longer ones can fill a whole
      // 64-byte block, which single random bytes would hardly ever do.
      text.append(random() % 4 == 0 ? 1 + random() % 70 : 1, c);
    }
    for (bool sectionsOnly : {false, true}) {
      const std::vector<ini::detail::Line> expected = LinesByTheRules(text, sectionsOnly);
      ini::detail::LineReader reader(text);
      ini::detail::Line line;
      size_t at = 0;
      while (reader.Next(&line, sectionsOnly)) {
        // Guards the indexing below: a reader that returns more lines than the rules give fails
        // here instead of reading past the end of `expected`.
        ASSERT_LT(at, expected.size()) << round;
        const ini::detail::Line& want = expected[at++];
        ASSERT_EQ(line.begin, want.begin) << round;
        ASSERT_EQ(line.contentEnd, want.contentEnd) << round << " line at " << want.begin;
        ASSERT_EQ(line.end, want.end) << round << " line at " << want.begin;
        ASSERT_EQ(line.kind, want.kind) << round << " line at " << want.begin;
        ASSERT_EQ(line.name, want.name) << round << " line at " << want.begin;
        ASSERT_EQ(line.value, want.value) << round << " line at " << want.begin;
      }
      // Catches the opposite error, a reader that stops early, since the loop alone would accept
      // any correct beginning.
      ASSERT_EQ(at, expected.size()) << round;
    }
  }
}

// `before` and `after` are whole files, so a change to any byte outside the edited line fails the
// case.
struct EditCase {
  const char* what;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// In the row with "  Key = 1 ", setting "KEY" to 2 gives "Key=2": the name keeps the file's
// spelling, the spacing goes, and the line keeps its CR LF although a later line ends in LF. An
// added line takes the ending style of the file, or CR LF when the file is empty.
TEST(IniText, SetValueChangesOnlyWhatTheKeyNeeds) {
  const std::vector<EditCase> cases = {
      {"new file", "", "Ralvi Zenta", "AP_BankH", "0.500000", "[Ralvi Zenta]\r\nAP_BankH=0.500000\r\n"},
      {"existing key keeps the file's spelling and its line ending", "[A]\r\n  Key = 1 \r\n[B]\n", "a", "KEY",
       "2", "[A]\r\nKey=2\r\n[B]\n"},
      {"existing key on a last line without ending", "[A]\r\nx=1", "A", "x", "22", "[A]\r\nx=22"},
      {"only the first key of a name changes", "[A]\r\nx=1\r\nx=2\r\n", "A", "x", "9", "[A]\r\nx=9\r\nx=2\r\n"},
      {"new key goes after the last key, above blank lines and comments",
       "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n", "A", "z", "3",
       "[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"},
      {"new key in a section without keys goes under its header", "[A]\n\n[B]\n", "A", "z", "3",
       "[A]\nz=3\n\n[B]\n"},
      {"new key after a last line without ending", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"new key goes into the first of repeated sections", "[A]\r\nx=1\r\n[a]\r\ny=1\r\n", "A", "y", "2",
       "[A]\r\nx=1\r\ny=2\r\n[a]\r\ny=1\r\n"},
      {"new section uses the file's LF endings after a blank line", "[A]\nx=1\n", "B", "y", "2",
       "[A]\nx=1\n\n[B]\ny=2\n"},
      {"new section after a last line without ending", "[A]\r\nx=1", "B", "y", "2",
       "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
      {"new section after a trailing blank line adds no second one", "[A]\r\nx=1\r\n\r\n", "B", "y", "2",
       "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
      {"a key before any section is not the section's", "x=1\r\n", "A", "x", "2", "x=1\r\n\r\n[A]\r\nx=2\r\n"},
      {"Windows-1252 and NUL bytes elsewhere are kept", "[M]\r\nL=N43\xB0\0\r\n[A]\r\nx=1\r\n"s, "A", "x",
       "2", "[M]\r\nL=N43\xB0\0\r\n[A]\r\nx=2\r\n"s},
      {"trimmed names are written", "", " A ", " k ", "v", "[A]\r\nk=v\r\n"},
  };
  for (const EditCase& c : cases) {
    std::string out;
    EXPECT_EQ(ini::SetValue(c.before, c.section, c.key, c.value, &out), ini::EditResult::kChanged) << c.what;
    EXPECT_EQ(out, c.after) << c.what;
    std::string_view readBack;
    // What was written must be found again under the names as passed in, untrimmed and in the
    // caller's case. `readBack` is a view into `out`, so it is compared before `out` goes away.
    EXPECT_TRUE(ini::FindValue(out, c.section, c.key, &readBack)) << c.what;
    EXPECT_EQ(std::string(readBack), c.value) << c.what;
  }
}

// "Unchanged" is decided on the whole line, not on the value alone. The output string is left
// alone in that case, so a caller must look at the result before using it and keep its own text.
TEST(IniText, SetValueReportsAKeyThatAlreadyHoldsTheLine) {
  std::string out = "untouched";
  EXPECT_EQ(ini::SetValue("[A]\r\nx=1\r\n", "A", "x", "1", &out), ini::EditResult::kUnchanged);
  EXPECT_EQ(out, "untouched");
  // Same value, different spacing: the line is rewritten in the written form.
  EXPECT_EQ(ini::SetValue("[A]\r\nx = 1\r\n", "A", "x", "1", &out), ini::EditResult::kChanged);
  EXPECT_EQ(out, "[A]\r\nx=1\r\n");
}

// Each input would read back as something else. The key "a=b" with the value v would give the line
// "a=b=v", which reads as key "a" with value "b=v", and the value with a line break would open a
// section [B]. A refusal leaves the output string as it was.
TEST(IniText, SetValueRefusesWhatCouldNotBeReadBack) {
  struct Refused {
    const char* what;
    std::string section, key, value;
  };
  const std::vector<Refused> cases = {
      {"empty section", " ", "k", "v"},       {"empty key", "A", "\t", "v"},
      {"key holding '='", "A", "a=b", "v"},   {"key starting a comment", "A", ";k", "v"},
      {"key starting a section", "A", "[k", "v"}, {"line break in the value", "A", "k", "1\r\n[B]"},
      {"line feed in the key", "A", "k\nx", "v"}, {"carriage return in the section", "A\r", "k", "v"},
  };
  for (const Refused& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(ini::SetValue("[A]\r\nk=1\r\n", c.section, c.key, c.value, &out), ini::EditResult::kRefused)
        << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
  }
}

// Reading stops at the first character that can't continue the number: "7e+" is 7 because the
// exponent has no digits, "1,5" is 1 and "0x10" is 0. Too large a number becomes plus or minus
// DBL_MAX rather than infinity, too small a one becomes 0, and the words "inf" and "nan" count as
// no number.
TEST(IniText, ParseLeadingDoubleTakesTheLeadingDecimalNumber) {
  struct Row {
    const char* text;
    double expected;
  };
  const std::vector<Row> rows = {
      {"12abc", 12.0},       {"  -3.25", -3.25},  {"+0.5", 0.5},         {"1.000000", 1.0},
      {".5", 0.5},           {"5.", 5.0},         {"1e3x", 1000.0},      {"2E-2", 0.02},
      {"7e", 7.0},           {"7e+", 7.0},        {"abc", 0.0},          {"", 0.0},
      {"-", 0.0},            {".", 0.0},          {"inf", 0.0},          {"nan", 0.0},
      {"0x10", 0.0},         {"1,5", 1.0},        {"1e999", DBL_MAX},    {"-1e999", -DBL_MAX},
      {"1e-999", 0.0},       {"0.0001e-400", 0.0}, {"\t42", 42.0},
  };
  for (const Row& row : rows) EXPECT_EQ(ini::ParseLeadingDouble(row.text), row.expected) << row.text;
}

// Short numbers take a shorter path than the full conversion: both must give
// the same double, bit for bit, on either side of the short path's limits
// (19 digits, a mantissa of 2^53, powers of ten to 10^22).
TEST(IniText, ParseLeadingDoubleRoundsEveryNumberAsTheFullConversion) {
  // 9007199254740992 is 2^53; the number one above it has no double of its own and must be
  // rounded. 10^22 is the largest power of ten that a double holds exactly, hence the pairs around
  // 22 and the texts of 19 and 20 digits.
  std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "0.1", "0.3", "1e22", "1e23", "1e-22",
                                    "1e-23", "1234567890123456789", "12345678901234567890", "4.35", "-0", "-0.0e5",
                                    "0.000000000000000000001", "123456.789e-15", "17976931348623157e292"};
  uint64_t state = 88172645463325252ull;  // xorshift: the same cases on every run
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    // The remainder is taken before the shift: a number of at most 17 digits loses 0 to 55 low
    // bits, which spreads the lengths from 17 digits down to one.
    std::string digits = std::to_string(next() % 100000000000000000ull >> (next() % 56));
    // The point may also fall before the first digit or after the last, giving forms such as
    // ".123" and "123.".
    const size_t point = next() % (digits.size() + 1);
    std::string text = digits.substr(0, point) + "." + digits.substr(point);
    // Exponents run from -30 to 30. The cast comes before the subtraction because an unsigned
    // remainder below 30 would wrap round.
    if (next() % 3 == 0) text += "e" + std::to_string(static_cast<int>(next() % 61) - 30);
    texts.push_back((next() % 2 == 0 ? "-" : "") + text);
  }
  for (const std::string& text : texts) {
    const char* begin = text.data() + (text[0] == '-' ? 1 : 0);
    double expected = 0.0;
    std::from_chars(begin, text.data() + text.size(), expected);
    // The reference reads the digits without their sign and negates afterwards, so "-0" expects a
    // negative zero.
    if (text[0] == '-') expected = -expected;
    const double parsed = ini::ParseLeadingDouble(text);
    // The bytes are compared because == takes -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&parsed, &expected, sizeof parsed), 0) << text << ": " << parsed << " against " << expected;
  }
}

// Values beyond the 32-bit range stop at its ends instead of wrapping: 2147483648 gives INT32_MAX.
// A sign must stand directly before the digits, so "- 5" is 0, and "3.9" gives 3 because reading
// ends at the point.
TEST(IniText, ParseLeadingIntTakesTheLeadingDecimalInteger) {
  struct Row {
    const char* text;
    int32_t expected;
  };
  const std::vector<Row> rows = {
      {"12abc", 12},           {"  -5", -5},           {"+7", 7},          {"-1000", -1000},
      {"abc", 0},              {"- 5", 0},             {"0x10", 0},        {"3.9", 3},
      {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN},
  };
  for (const Row& row : rows) EXPECT_EQ(ini::ParseLeadingInt(row.text), row.expected) << row.text;
}

// A short integer is read in line: the same double (bit for bit) and int as
// the full readings, on either side of its limits (sign, 9 digits, anything after).
TEST(IniText, ShortIntegersReadInLineAsInFull) {
  // "123456789" has nine digits and "1234567890" ten, so they fall on either side of the limit.
  // "0000000012" does too, as its leading zeros count as digits although its value is small.
  for (const char* text : {"0", "-0", "+0", "7", "-7", "+7", "123456789", "-999999999", "000000012", "1234567890",
                           "-1234567890", "0000000012", "+", "-", "", "12a", "1 ", " 1", "-+1", "1.0"}) {
    const double inLine = ini::ParseLeadingDouble(text);
    const double full = ini::detail::ParseDouble(text);
    EXPECT_EQ(std::memcmp(&inLine, &full, sizeof inLine), 0) << text << ": " << inLine << " against " << full;
    EXPECT_EQ(ini::ParseLeadingInt(text), ini::detail::ParseInt(text)) << text;
  }
}

}  // namespace
