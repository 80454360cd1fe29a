/*
 * Holds the fast paths for ini text against slower ones that must agree with them. Section lookup
 * by NextSectionHeader and FindSection is compared with ini::Index, which reads the whole text,
 * and a KeyEdits batch is compared with SetValueInPlace called once per key. Both comparisons run
 * over the same awkward texts, so a new text in that list exercises both. Fixed input and output
 * pairs then pin down the editing rules themselves, which two agreeing paths could still get wrong
 * together. KeyEdits works in two steps: Set collects and may refuse, Apply later writes the
 * collected keys into a text.
 */
#include "zentasys/frame/IniEdits.h"

#include "zentasys/frame/IniSection.h"
#include "zentasys/frame/IniText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Texts where a header is easy to mistake, each with what the full reader makes of it.
const std::vector<std::string> kTrickyTexts = {
    "",
    "[A]",
    "[A]\r\nx=1",
    "\xEF\xBB\xBF[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
    "\xEF\xBB\xBF  \t[A]\nx=1\n",
    "loose=1\r\n[A]\r\nv=[B]\r\n  [B] \r\ny=2\r\n",
    "[A]\r\n[B without close\r\nx=1\r\n[B]\r\ny=2\r\n",
    "[A]\r\nx=1\r\n[]\r\nlost=1\r\n[a]\r\nx=3\r\n[B]]tail\r\nz=1\r\n",
    "[A]\rx=1\r[B]\ry=2\r",
    "[A]\r\r\nx=1\n\r[B]\n\ny=2",
    "[A]\r\nbin=a\0b[B]\r\n\0[C]\r\nc=3\r\n"s,
    "x=[[[[[[\r\n[ A ]\r\n=empty name\r\nk=\"v\"\r\n; [B]\r\n[B]\r\n",
    "[A]\r\n\xEF\xBB\xBFx=1\r\n",
};

TEST(IniSection, FindsTheSectionAndKeysTheFullReaderFinds) {
  const char* const names[] = {"A", "a", " B ", "B]", "C", "missing"};
  for (const std::string& text : kTrickyTexts) {
    const ini::Index full(text);
    std::vector<std::string_view> headers;
    ini::SectionHeader at;
    // The search resumes at the body of the header just found, so each header is met once. "[]" is
    // reported with an empty name, which SectionNames leaves out, hence the filter.
    for (size_t from = 0; ini::NextSectionHeader(text, from, &at); from = at.bodyBegin) {
      if (!at.name.empty()) headers.push_back(at.name);
    }
    EXPECT_EQ(headers, ini::SectionNames(text)) << testing::PrintToString(text);
    for (const char* name : names) {
      SCOPED_TRACE(testing::PrintToString(text) + " [" + name + "]");
      ini::SectionHeader header;
      size_t end = 0;
      const bool found = ini::FindSection(text, name, &header, &end);
      // The full index is given the name without its blanks, while FindSection gets it as written.
      // " B " must therefore find [B] through both.
      const ini::Index::Section* expected = full.FindSection(ini::TrimBlanks(name));
      ASSERT_EQ(found, expected != nullptr);
      if (!found) continue;
      EXPECT_EQ(header.name, expected->name);
      const std::string_view view(text);
      // Indexes only the span from the header to `end`. Exactly one section in it shows that the
      // span stops before the next header.
      const ini::Index one(view.substr(header.begin, end - header.begin));
      ASSERT_EQ(one.Sections().size(), 1u);
      // Line numbers from the cut-out count from its own start, so the lines before it are added
      // back. With one line above [A], the offset is 1.
      const uint32_t offset = ini::CountLinesBefore(text, header.begin);
      EXPECT_EQ(one.Sections()[0].line + offset, expected->line);
      ASSERT_EQ(one.Sections()[0].keyCount, expected->keyCount);
      for (uint32_t k = 0; k < expected->keyCount; ++k) {
        const ini::Index::Key& mine = one.Keys()[k];
        // Keys of all sections lie in one flat list, so the full index starts at the section's
        // firstKey, while the cut-out has one section and starts at 0.
        const ini::Index::Key& theirs = full.Keys()[expected->firstKey + k];
        EXPECT_EQ(mine.name, theirs.name);
        EXPECT_EQ(mine.value, theirs.value);
        EXPECT_EQ(mine.line + offset, theirs.line);
      }
    }
  }
}

struct Write {
  const char* section;
  const char* key;
  const char* value;
};

// Keys existing and missing, in sections existing and missing, one set twice
// in another spelling, one set to what a text may already hold.
const std::vector<Write> kWrites = {
    {"A", "x", "10"}, {"Ralvi Zenta", "AP_BankH", "5.000000"}, {"b", "y", "2"},      {"A", "new", "n"},
    {"B", "fresh", "f"}, {"Other", "o", "1"},                 {"A", "X", "11"},     {"ralvi zenta", "AP_Master", "1"},
    {"A", "new2", "m"}, {" B ", "Y", "2"},
};

TEST(KeyEdits, ABatchGivesWhatSettingEachKeyInTurnGives) {
  std::vector<std::string> texts = kTrickyTexts;
  texts.push_back("\r\n[Main]\r\nTitle=T\r\n\r\n[Ralvi Zenta]\r\nAP_BankH=9\r\n; end\r\n\r\n[SimVars.0]\r\nLat=N55\xB0\r\n");
  texts.push_back("[A]\nx=10\n[B]\ny=2\n");
  // Lone CR endings first, then an empty line ending in LF: a key's CR joins it.
  texts.push_back("[A]\rq=1\n\n\nc\r[B]\r");
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::string oneByOne = text;
    ini::KeyEdits edits;
    for (const Write& w : kWrites) {
      ini::SetValueInPlace(&oneByOne, w.section, w.key, w.value);
      // kChanged means here that the edit was accepted. Set knows no text yet, so it cannot tell
      // whether anything will differ.
      ASSERT_EQ(edits.Set(w.section, w.key, w.value), ini::EditResult::kChanged);
    }
    std::string batched;
    const ini::EditResult result = edits.Apply(text, &batched);
    // When the single edits end in the text they began with, the batch has to report kUnchanged.
    // Its output is not compared in that case.
    if (oneByOne == text) {
      EXPECT_EQ(result, ini::EditResult::kUnchanged);
    } else {
      ASSERT_EQ(result, ini::EditResult::kChanged);
      EXPECT_EQ(batched, oneByOne);
    }
  }
}

// In the first case "ap_bankh = 3" becomes "ap_bankh=5": the file's spelling stays and the blanks
// around '=' go. The new AP_Master lands after Keep=me with that line's CRLF, although the header
// ends in LF. In the fourth, y=2 goes in before "; note", and the second [A] keeps its x=7.
TEST(KeyEdits, ABatchWritesWhatTheRulesSay) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Write> writes;
    std::string expected;  // empty: unchanged
  };
  const std::vector<Case> cases = {
      {"keys rewritten in place, the file's spelling and endings kept",
       "[Main]\r\nT=1\r\n[ralvi zenta]\nap_bankh = 3\r\nKeep=me\r\n",
       {{"Ralvi Zenta", "AP_BankH", "5"}, {"Ralvi Zenta", "AP_Master", "1"}},
       "[Main]\r\nT=1\r\n[ralvi zenta]\nap_bankh=5\r\nKeep=me\r\nAP_Master=1\r\n"},
      {"two sections appended after a last line without ending, in the order first written",
       "[Main]\nT=1",
       {{"B", "b", "1"}, {"A", "a", "1"}, {"B", "c", "2"}},
       "[Main]\nT=1\n\n[B]\nb=1\nc=2\n\n[A]\na=1\n"},
      {"a key set twice: its first spelling, its last value", "[A]\r\n", {{"A", "Key", "1"}, {"A", "KEY", "2"}},
       "[A]\r\nKey=2\r\n"},
      {"only the first section of a name, keys inserted before its trailing comment",
       "[A]\r\nx=1\r\n; note\r\n\r\n[A]\r\nx=7\r\n",
       {{"A", "x", "1"}, {"A", "y", "2"}},
       "[A]\r\nx=1\r\ny=2\r\n; note\r\n\r\n[A]\r\nx=7\r\n"},
      {"every key already holds its line", "[A]\r\nx=1\r\ny=2\r\n", {{"A", "y", "2"}, {"A", "x", "1"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ini::KeyEdits edits;
    for (const Write& w : c.writes) ASSERT_EQ(edits.Set(w.section, w.key, w.value), ini::EditResult::kChanged);
    // A marker that Apply must leave alone when it reports kUnchanged, so callers may not rely on
    // the output being filled in that case.
    std::string out = "(untouched)";
    const ini::EditResult result = edits.Apply(c.text, &out);
    if (c.expected.empty()) {
      EXPECT_EQ(result, ini::EditResult::kUnchanged);
      EXPECT_EQ(out, "(untouched)");
    } else {
      EXPECT_EQ(result, ini::EditResult::kChanged);
      EXPECT_EQ(out, c.expected);
    }
  }
}

// Such names and values would change meaning when read again: a key "k=" with value "v" would
// stand as "k==v" and be read as key k with value "=v", and a key starting with ';' would become a
// comment. Line ends inside a part would split the line.
TEST(KeyEdits, RefusesWhatCouldNotBeReadBackAndCollectsNothingForIt) {
  ini::KeyEdits edits;
  const Write refused[] = {{"", "k", "v"},   {"A", " ", "v"},    {"A", ";k", "v"},   {"A", "[k", "v"},
                           {"A", "k=", "v"}, {"A", "k", "v\r"}, {"A\n", "k", "v"}, {"A", "k\n", "v"}};
  for (const Write& w : refused) EXPECT_EQ(edits.Set(w.section, w.key, w.value), ini::EditResult::kRefused);
  // Several of the refused writes name the valid section A. The batch must not keep that section
  // without keys, or Apply would have something to add.
  EXPECT_TRUE(edits.Empty());
}

}  // namespace
