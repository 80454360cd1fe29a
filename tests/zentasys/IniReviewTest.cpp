// Unicode files taken as the Windows profile functions take them, and the
// findings on texts the profile rules read otherwise than they look.
#include "zentasys/frame/IniReview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Utf16Bytes.h"
#include "zentasys/frame/IniText.h"

namespace {

using namespace std::string_literals;
using testfiles::Utf16Bytes;

// One file as bytes with its expected encoding, its text in the ANSI code page and, per line, the
// number of characters that had no byte there. An empty `lost` means the conversion kept
// everything.
struct DecodeCase {
  const char* what;
  std::string bytes;
  ini::TextEncoding encoding;
  std::string text;
  std::vector<ini::LostCharacters> lost;
};

TEST(IniUnicode, FilesWithAMarkAreConvertedToTheAnsiCodePage) {
  const std::vector<DecodeCase> cases = {
      {"UTF-16 LE (Notepad's Unicode)", Utf16Bytes(u"[A]\r\nx=\u00E9\u20AC\r\n", true), ini::TextEncoding::kUtf16LE,
       "[A]\r\nx=\xE9\x80\r\n", {}},
      {"UTF-16 BE", Utf16Bytes(u"[A]\nx=\u00E9\n", false), ini::TextEncoding::kUtf16BE, "[A]\nx=\xE9\n", {}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\nx=\xC3\xA9\xE2\x82\xAC", ini::TextEncoding::kUtf8,
       "[A]\nx=\xE9\x80", {}},
      {"no mark: the bytes as they stand", "[A]\nx=\xC3\xA9\xFF\xFE", ini::TextEncoding::kAnsi,
       "[A]\nx=\xC3\xA9\xFF\xFE", {}},
      {"characters Windows-1252 lacks become '?', counted by line (CR, LF and CRLF endings)",
       Utf16Bytes(u"; \u0416\r\n[A]\rx=\u0416\u0416\ny=1\r\nz=\u4E2D", true), ini::TextEncoding::kUtf16LE,
       "; ?\r\n[A]\rx=??\ny=1\r\nz=?", {{1, 1}, {3, 2}, {5, 1}}},
      {"a surrogate pair is one character, a lone surrogate one '?'",
       Utf16Bytes(u"x=\U0001F600|\xD800|", true), ini::TextEncoding::kUtf16LE, "x=?|?|", {{1, 2}}},
      {"an odd last byte of a UTF-16 file is dropped", Utf16Bytes(u"x=1", true) + "\x41", ini::TextEncoding::kUtf16LE,
       "x=1", {}},
      {"a NUL character stays a NUL byte", Utf16Bytes(u"x=a"s + u'\0' + u"b", true), ini::TextEncoding::kUtf16LE,
       "x=a\0b"s, {}},
      {"bytes that are no UTF-8 become '?'", "\xEF\xBB\xBFx=\xC3(\xE0\x80\x80", ini::TextEncoding::kUtf8,
       "x=?(???", {{1, 4}}},
  };
  for (const DecodeCase& c : cases) {
    // A copy, because ToAnsiText converts the string in place and returns the encoding it
    // recognised.
    std::string text = c.bytes;
    std::vector<ini::LostCharacters> lost;
    EXPECT_EQ(ini::ToAnsiText(&text, &lost), c.encoding) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    // Stops this test on a different length, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(lost.size(), c.lost.size()) << c.what;
    for (size_t i = 0; i < lost.size(); ++i) {
      EXPECT_EQ(lost[i].line, c.lost[i].line) << c.what;
      EXPECT_EQ(lost[i].count, c.lost[i].count) << c.what;
    }
  }
  // The converted text is what the lookups see.
  std::string text = Utf16Bytes(u"[Sound]\r\nSoundConfig=sounds.ini\r\n", true);
  // Called without the list of losses, which is optional; the text is converted all the same.
  ini::ToAnsiText(&text);
  std::string_view value;
  // An assert, because `value` is only meaningful when the key was found.
  ASSERT_TRUE(ini::FindValue(text, "Sound", "SoundConfig", &value));
  EXPECT_EQ(value, "sounds.ini");
}

// `says` is only a part of the message, so the wording around it can change without touching the
// table.
struct Expected {
  FindingKind kind;
  uint32_t line;
  const char* says;
};

// Runs the review as a caller would: the index is built from the text first, and its repeated keys
// are passed along with it. The list of lost characters stays empty, so the findings come from the
// text alone. After sorting, the tests can compare by position.
std::vector<Finding> Review(const std::string& text) {
  FindingList found;
  const ini::Index index(text);
  ReviewIniText(text, index, index.RepeatedKeys(), {}, "t.ini", &found);
  found.SortByPlace();  // repeated keys are said when their section ends
  return found.findings;
}

TEST(IniReview, LinesTheRulesReadAsNothingAreNamedWithWhatTheModuleDoes) {
  const std::string text =
      "Stray=1\n"            // 1
      "[A]\n"                // 2
      "x=1\n"                // 3
      "play 1\n"             // 4
      "X=2\n"                // 5
      "[Gear click\n"        // 6
      "x=3\n"                // 7
      "; comment\n"          // 8
      "\n"                   // 9
      "[]\n"                 // 10
      "y=1\n"                // 11
      "[B]\n"                // 12
      "n=a\0b\n"s            // 13
      "[a]\n"                // 14: a repeated section: left to the duplicate-section finding
      "x=1\n"                // 15
      "x=1\n";               // 16
  const std::vector<Expected> expected = {
      {FindingKind::kKeyOutsideSection, 1, "key Stray stands above every section header"},
      {FindingKind::kLineNotRead, 4, "\"play 1\" has no '='"},
      {FindingKind::kDuplicateKey, 5, "key X is written a second time in this section (first on line 3)"},
      {FindingKind::kLineNotRead, 6, "so the keys below it stay in [A]"},
      {FindingKind::kDuplicateKey, 7, "key x is written a second time in this section (first on line 3)"},
      {FindingKind::kLineNotRead, 10, "an empty section header"},
      {FindingKind::kValueCut, 13, "holds a NUL byte after \"a\""},
  };
  const std::vector<Finding> found = Review(text);
  // The comparison below goes by index, so a missing or additional finding has to stop the test
  // here.
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].kind, expected[i].kind) << i;
    EXPECT_EQ(found[i].line, expected[i].line) << i;
    EXPECT_NE(found[i].message.find(expected[i].says), std::string::npos) << found[i].message;
  }
  EXPECT_EQ(found[1].suggestion, "play=1");
  EXPECT_EQ(found[3].section, "A");
  // Below an unusable header with no section above, its keys are covered by that finding.
  const std::vector<Finding> orphan = Review("[Gear click\nfile=a.wav\n[A]\nx=1\n");
  ASSERT_EQ(orphan.size(), 1u);
  EXPECT_NE(orphan[0].message.find("belong to no section and are never read"), std::string::npos);
  // A text that reads as it looks says nothing.
  EXPECT_TRUE(Review("; c\r\n[A]\r\nx=1\r\ny = 2\r\n\r\n[B]\r\nx=1\r\n").empty());
}

TEST(IniReview, LostCharactersAreNamedByLine) {
  FindingList found;
  const std::string text = "[A]\nx=1\n";
  ReviewIniText(text, ini::Index(text), {}, {{2, 3}}, "t.ini", &found);
  ASSERT_EQ(found.findings.size(), 1u);
  EXPECT_EQ(found.findings[0].kind, FindingKind::kCharacterLost);
  EXPECT_EQ(found.findings[0].line, 2u);
  EXPECT_EQ(found.findings[0].message,
            "3 characters of this line have no byte in the ANSI code page (Windows-1252) and are read as '?'");
}

// `whole` selects the reading as a whole number, `note` is the expected return value, and message
// and suggestion stay empty when there is nothing to say.
struct NumberCase {
  const char* value;
  bool whole;
  bool note;
  const char* message;
  const char* suggestion;
};

// The same text can be fine or not depending on the reading: 1e26 is complete as a decimal number,
// but a whole number stops at the 'e' and gives 1. Values out of range are held at the limit, so
// -2147483649 becomes -2147483648, while -2147483648 itself is the lowest valid value and gets no
// note. Only the decimal comma has an unambiguous correction, from 22,5 to 22.5.
TEST(IniReview, NumbersReadInPartSayWhichValueIsUsed) {
  const std::vector<NumberCase> cases = {
      {"22,5", false, true, "K=22,5 is read as 22: \",5\" is not part of the number; the decimal separator is a point",
       "K=22.5"},
      {"-6dB", true, true, "K=-6dB is read as -6: \"dB\" is not part of the number", ""},
      {"1e400", false, true, "K=1e400 is beyond the range of a number; 1.79769e+308 is used", ""},
      {"-1e400", false, true, "K=-1e400 is beyond the range of a number; -1.79769e+308 is used", ""},
      {"1e26", true, true, "K=1e26 is read as 1: \"e26\" is not part of the number (a whole number is read here)", ""},
      {"2.5", true, true, "K=2.5 is read as 2: \".5\" is not part of the number (a whole number is read here)", ""},
      {"99999999999", true, true, "K=99999999999 is beyond the range of a whole number; 2147483647 is used", ""},
      {"-2147483649", true, true, "K=-2147483649 is beyond the range of a whole number; -2147483648 is used", ""},
      {"0.1", false, false, "", ""},
      {"1e26", false, false, "", ""},
      {"-2147483648", true, false, "", ""},
      {"thirty", true, false, "", ""},  // not a number at all: the value-not-parsed finding's
      {"", false, false, "", ""},
  };
  for (const NumberCase& c : cases) {
    // A fresh note for each case, so the empty strings expected where the function returns false
    // show that it left the note untouched rather than carrying over an earlier message.
    NumberNote note;
    EXPECT_EQ(DescribeNumberReadInPart("K", c.value, c.whole, &note), c.note) << c.value;
    EXPECT_EQ(note.message, c.message) << c.value;
    EXPECT_EQ(note.suggestion, c.suggestion) << c.value;
  }
}

}  // namespace
