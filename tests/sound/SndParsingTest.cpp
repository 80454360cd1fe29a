// Condition texts, name lists, flag truth and the definition file reader:
// pure functions over text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "zentasys/sound/SndCondition.h"
#include "zentasys/sound/SndDefinitionFile.h"
#include "zentasys/sound/SndEntry.h"

namespace {

// A section's pairs as "token<n>" to the token and to the expression text.
using PairTexts = std::map<std::string, std::string>;
PairTexts Tokens(const SndSectionText& text) {
  PairTexts texts;
  for (const SndSectionPair& pair : text.pairs) texts[SndPairKey(pair.n)] = std::string(pair.token);
  return texts;
}
PairTexts Expressions(const SndSectionText& text) {
  PairTexts texts;
  for (const SndSectionPair& pair : text.pairs) texts[SndPairKey(pair.n)] = std::string(pair.expression);
  return texts;
}

TEST(ParseConditionTest, OperatorAndSinglePrecisionNumber) {
  struct Row {
    const char* text;
    SndOperator op;
    double number;
  };
  const Row rows[] = {
      {"", OpNone, 0.0},
      {"12", OpNone, 0.0},                       // no operator
      {"&EQ 1", OpNone, 0.0},                    // capitals are not operators
      {"&eq", OpEqual, 0.0},                     // no number reads 0
      {"&gt -1.5e2", OpGreater, -150.0},
      {"x &ne 3 &lt 2 5", OpLess, 25.0},         // the first valid operator; blanks vanish
      {"&&eq0.1", OpEqual, static_cast<double>(0.1f)},
      {"&eq 7abc", OpEqual, 7.0},
      {"&eq 1e60", OpEqual, HUGE_VAL},          // beyond a float
      {"&eq 1\t2", OpEqual, 1.0},                // only spaces vanish: a tab ends the number
      {"&eq\t 2 5", OpEqual, 25.0},              // ... and before it is passed over as a blank
  };
  for (const Row& row : rows) {
    const SndCondition c = ParseCondition(row.text);
    EXPECT_EQ(c.op, row.op) << row.text;
    EXPECT_EQ(c.number, row.number) << row.text;
  }
  EXPECT_NE(ParseCondition("&eq 0.1").number, 0.1);
  EXPECT_FALSE(ParseCondition("&lt 1").Holds(std::nan("")));
  EXPECT_FALSE(ParseCondition("&gt " + std::string(1000, '9')).Holds(1.0));
}

// The update tests a condition as an interval: for every operator, numbers at
// the edges of the double range and values on and beside them, the interval
// answers as Holds does.
TEST(ParseConditionTest, TheHoldingIntervalAnswersAsHoldsForEveryValue) {
  const double inf = HUGE_VAL;
  const double nan = std::nan("");
  const double numbers[] = {0.0, -0.0, 1.5, static_cast<double>(0.1f), -2.0, 1e308, -1e308, inf, -inf, nan};
  std::vector<double> values = {nan, inf, -inf, 0.0, -0.0, 4.9e-324, -4.9e-324, 1.7976931348623157e308};
  for (double n : numbers) {
    values.push_back(n);
    values.push_back(std::nextafter(n, inf));
    values.push_back(std::nextafter(n, -inf));
  }
  for (SndOperator op : {OpNone, OpEqual, OpGreater, OpLess}) {
    for (double n : numbers) {
      SndCondition condition;
      condition.op = op;
      condition.number = n;
      double low = 0.0;
      double high = 0.0;
      condition.HoldingInterval(&low, &high);
      for (double v : values) {
        EXPECT_EQ(low <= v && v <= high, condition.Holds(v)) << "operator " << op << ", number " << n << ", value " << v;
      }
    }
  }
}

TEST(SplitListTest, SplitsAtEveryCommaKeepingBlanksAndEmptyNames) {
  EXPECT_EQ(SplitList("a"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitList("a, b"), (std::vector<std::string>{"a", " b"}));
  EXPECT_EQ(SplitList(",a,,"), (std::vector<std::string>{"", "a", "", ""}));
  const std::vector<std::string> cut = SplitList(std::string(300, 'n'));
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut[0].size(), 255u);
}

TEST(FlagIsSetTest, TruncatesTowardZeroAndLooksAtTheLow32Bits) {
  const struct {
    double value;
    bool set;
  } rows[] = {{0.0, false},  {0.5, false},        {-0.9, false},      {1.0, true},         {-1.0, true},
              {2.7, true},   {4294967296.0, false}, {4294967297.0, true}, {std::nan(""), false}, {1e300, false}};
  for (const auto& row : rows) EXPECT_EQ(FlagIsSet(row.value), row.set) << row.value;
}

TEST(SndDefinitionFileTest, ReadsAsTheProfileRulesDo) {
  const SndDefinitionFile file(
      "\xEF\xBB\xBF; comment\r\n[One]\r\nFile = \"a.wav\" \r\ntype=\r\n[]\r\nfile=lost\r"
      "[two]\nfile=b.wav\n[ONE]\nfile=never\n[three]]\nloop=True\nvolume=-12x\n");
  EXPECT_EQ(file.SectionNames(), (std::vector<std::string_view>{"One", "two", "ONE", "three]"}));
  EXPECT_EQ(file.Text("one", "file", 263), "a.wav");
  EXPECT_EQ(file.Text("ONE", "file", 263), "a.wav") << "only the first section of a name is searched";
  EXPECT_EQ(file.Int("One", "type", -1), -1) << "an empty value gives the default";
  EXPECT_EQ(file.Text("two", "file", 263), "b.wav") << "an empty-named section ends the one before";
  EXPECT_TRUE(file.Bool("three]", "loop"));
  EXPECT_EQ(file.Int("three]", "volume", 0), -12);
  EXPECT_EQ(file.Text("two", "file", 3), "b.w");
  EXPECT_EQ(file.Text("missing", "file", 263), "");
}

// A Unicode file is read as the profile functions read it; a section's
// values the module takes in part are named, the values staying as read.
TEST(SndDefinitionFileTest, UnicodeFilesAreReadAndValuesTakenInPartAreNamed) {
  std::string utf16 = "\xFE\xFF";  // UTF-16 BE
  for (char c : std::string("[Gear]\r\nfile=click.wav\r\ntype=0\r\n")) utf16 += std::string{'\0', c};
  const SndDefinitionFile unicode(utf16);
  EXPECT_EQ(unicode.Encoding(), ini::TextEncoding::kUtf16BE);
  EXPECT_EQ(unicode.Text("Gear", "file", 263), "click.wav");

  const std::string longName(300, 'n');
  const std::string longToken(256, 't');
  const SndDefinitionFile file("[" + longName + "]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=" + longToken +
                               "\nexpr1=&gt 1.5kts\nvolume=-6dB\nplay=1e3\nkey=KEY_X\nkeyparam=&eq\n");
  FindingList found;
  SndSectionText text;
  ASSERT_TRUE(ReadSoundSection(file, file.Sections()[0], &text, &found));
  EXPECT_EQ(text.volume, -6);
  EXPECT_EQ(text.play, 1);
  EXPECT_EQ(text.name.size(), 255u);
  EXPECT_EQ(text.pairs[0].token.size(), 255u);
  EXPECT_EQ(text.pairs[0].condition.number, 1.5);
  // By line, with the key each names.
  const std::vector<std::tuple<uint32_t, std::string, std::string>> expected = {
      {1, "", "the section name is 300 characters long: the module reads only its first 255"},
      {5, "token1", "token1 is 256 characters long: the module reads only its first 255"},
      {6, "expr1", "expr1=&gt 1.5kts compares with 1.5: \"kts\" is not part of the number"},
      {7, "volume", "volume=-6dB is read as -6: \"dB\" is not part of the number"},
      {8, "play", "play=1e3 is read as 1: \"e3\" is not part of the number (a whole number is read here)"},
      {10, "keyparam", "keyparam=&eq has no number after its operator: it compares with 0"},
  };
  found.SortByPlace();
  std::vector<std::tuple<uint32_t, std::string, std::string>> said;
  for (const Finding& f : found.findings) {
    if (f.kind == FindingKind::kNumberReadInPart || f.kind == FindingKind::kValueCut) {
      said.emplace_back(f.line, f.key, f.message);
    }
  }
  ASSERT_EQ(said.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::get<0>(said[i]), std::get<0>(expected[i])) << std::get<2>(said[i]);
    EXPECT_EQ(std::get<1>(said[i]), std::get<1>(expected[i]));
    EXPECT_EQ(std::get<2>(said[i]).rfind(std::get<2>(expected[i]), 0), 0u) << std::get<2>(said[i]);
  }
}

// The keys the reader reads written twice are found by the file's one pass,
// pairs above the eighth among them; a key nothing reads is left alone.
TEST(SndDefinitionFileTest, KeysWrittenTwiceAreNamedWithTheLineThatIsRead) {
  const SndDefinitionFile file("[s]\ntoken9=A\nplay=1\nTOKEN9=B\nPlay=2\nmine=1\nmine=2\n[s]\nplay=3\nplay=4\n");
  FindingList found;
  file.Review(&found);
  ASSERT_EQ(found.findings.size(), 2u);
  EXPECT_EQ(found.findings[0].line, 4u);
  EXPECT_EQ(found.findings[0].key, "TOKEN9");
  EXPECT_EQ(found.findings[0].message, "key TOKEN9 is written a second time in this section (first on line 2): this one is never read");
  EXPECT_EQ(found.findings[1].line, 5u);
  EXPECT_EQ(found.findings[1].key, "Play");
}

// A section's keys in any letter case, the first line of a name winning,
// "token01" no pair key, pairs read up to the highest one written within
// "numoftokens".
TEST(SndDefinitionFileTest, ASectionIsReadByTheFirstLineOfEachKeyInAnyCase) {
  const std::string section =
      "[s]\nFILE=a.wav\nfile=b.wav\nType=0\nToken2=X2\ntoken2=Y2\nTOKEN1=X1\ntoken01=Z\nexpr1=&eq 1\n"
      "Expr2=&gt 2\ntoken5=T5\nLoop=TRUE\nloop=false\n";
  struct Row {
    const char* numoftokens;
    std::map<std::string, std::string> tokens;
    std::map<std::string, std::string> expressions;
  } rows[] = {
      // token5 is above numoftokens: the pairs end at token2.
      {"3", {{"token1", "X1"}, {"token2", "X2"}}, {{"token1", "&eq 1"}, {"token2", "&gt 2"}}},
      // Within it, token5 is the highest written: token3 and token4 are empty.
      {"7",
       {{"token1", "X1"}, {"token2", "X2"}, {"token3", ""}, {"token4", ""}, {"token5", "T5"}},
       {{"token1", "&eq 1"}, {"token2", "&gt 2"}, {"token3", ""}, {"token4", ""}, {"token5", ""}}},
  };
  for (const Row& row : rows) {
    const SndDefinitionFile file(section + "NumOfTokens=" + row.numoftokens + "\n");
    SndSectionText text;
    ASSERT_TRUE(ReadSoundSection(file, "S", &text)) << row.numoftokens;
    EXPECT_EQ(text.file, "a.wav");
    EXPECT_EQ(text.type, 0);
    EXPECT_TRUE(text.loop);
    EXPECT_EQ(Tokens(text), row.tokens) << row.numoftokens;
    EXPECT_EQ(Expressions(text), row.expressions) << row.numoftokens;
  }
}

// Many pair keys, written from the highest down and each name twice: every
// pair still takes the first line of its name.
TEST(SndDefinitionFileTest, ManyPairKeysInAnyOrderKeepTheFirstLineOfEachName) {
  std::string section = "[s]\nfile=a.wav\ntype=0\nnumoftokens=12\n";
  std::map<std::string, std::string> tokens;
  std::map<std::string, std::string> expressions;
  for (int n = 12; n >= 1; --n) {
    const std::string number = std::to_string(n);
    section += "token" + number + "=T" + number + "\nEXPR" + number + "=&eq " + number + "\n";
    tokens["token" + number] = "T" + number;
    expressions["token" + number] = "&eq " + number;
  }
  for (int n = 1; n <= 12; ++n) section += "Token" + std::to_string(n) + "=later\nexpr" + std::to_string(n) + "=later\n";
  const SndDefinitionFile file(section);
  SndSectionText text;
  ASSERT_TRUE(ReadSoundSection(file, "s", &text));
  EXPECT_EQ(Tokens(text), tokens);
  EXPECT_EQ(Expressions(text), expressions);
  std::vector<std::string> order;
  for (const SndSectionPair& pair : text.pairs) order.push_back(SndPairKey(pair.n));
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "pairs in the byte order of their keys";
  EXPECT_EQ(order[1], "token10");
}

// A pair number or "numoftokens" in the billions (a typing slip) costs what
// the section writes: the pairs written and one empty pair for all those
// not written, where every pair up to the highest one would be billions.
TEST(SndDefinitionFileTest, HugePairNumbersListWhatIsWrittenAndOneEmptyPair) {
  const SndDefinitionFile file(
      "[s]\nfile=a.wav\ntype=0\nnumoftokens=2000000000\ntoken1=A\nexpr1=&eq 1\ntoken1999999999=B\n"
      "expr1999999999=&gt 2\ntoken70=C\ntoken2000000001=D\n");
  SndSectionText text;
  ASSERT_TRUE(ReadSoundSection(file, "s", &text));
  std::vector<std::string> pairs;
  for (const SndSectionPair& pair : text.pairs) {
    pairs.push_back(SndPairKey(pair.n) + "=" + std::string(pair.token) + " " + std::string(pair.expression));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"token1=A &eq 1", "token1999999999=B &gt 2", "token2= ", "token70=C "}));
}

TEST(SndDefinitionFileTest, TenThousandSectionsAndLongNamesLoadInLinearTime) {
  std::string text;
  const std::string longName(300, 'N');
  for (int i = 0; i < 10000; ++i) {
    text += "[" + longName + std::to_string(i) + "]\nfile=" + longName + "\ntype=0\nnumoftokens=3\ntoken1=" +
            longName + "\nexpr1=&eq " + std::string(300, '1') + "\n";
  }
  const auto begin = std::chrono::steady_clock::now();
  const SndDefinitionFile file(text);
  size_t found = 0;
  for (std::string_view section : file.SectionNames()) {
    found += file.Text(section, "token1", 255).size() == 255 ? 1 : 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(found, 10000u);
  EXPECT_LT(seconds, 5.0) << "a reader that rescans the file per key takes minutes here";
}

}  // namespace
