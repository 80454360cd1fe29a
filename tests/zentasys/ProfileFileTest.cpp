/*
 * Exercises reading and writing of INI-style files through CProfileFile, on real files in a
 * temporary folder. A fixture test puts bytes on disk by the real path, hands the code under test
 * the same path with backslashes, and then compares either the values read back or the raw bytes
 * left behind. The flight tests share one routine that saves a section twice into a copy of a
 * flight. Where a ProfileReadSession or ProfileWriteBatch is used, its block scope matters: while
 * it lives, reads may come from its text and writes may be held back, so the place of each check
 * relative to the closing brace is part of the test.
 */
#include "zentasys/frame/ProfileFile.h"

#include "support/FileBytes.h"
#include "support/TestLocations.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

using testfiles::ReadBytes;
using testfiles::WriteBytes;

// The host hands paths over with backslashes; the file store turns them back.
std::string HostForm(std::string path) {
  // Only separators change: "/tmp/a/f.ini" becomes "\tmp\a\f.ini", with the same length, so the
  // path limit is met at the same point in both forms.
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

using testfiles::FolderEntries;

// The title and first section are read back after the new section was added, which shows that the
// old content is still found, not just still present as bytes.
struct FlightCase {
  const char* name;
  const char* mainTitle;     // [Main] Title, as the simulator wrote it
  const char* firstSection;  // the first section of the file
};

// Every test gets a folder of its own, so a listing of that folder shows exactly what the test and
// the code under test left there. RealPath is for the test's own file access, HostPath for what
// CProfileFile is given.
class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen suffix into this array, so it has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zenta-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  // Runs after a fatal failure in the test body too. The recursive removal is needed because some
  // tests leave subfolders and links behind.
  void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }

  std::string RealPath(const std::string& name) const { return m_folder + "/" + name; }
  std::string HostPath(const std::string& name) const { return HostForm(RealPath(name)); }
  void CheckSavesKeepFlight(const std::string& folder, const FlightCase& entry);

  std::string m_folder;
};

// The zentasys named variables kept with a flight: all hundred but the nine
// autopilot coefficients and the two chute flags.
std::vector<std::string> StoredVariableNames() {
  // The order counts: the loop below leaves names out by their index here, and SaveState derives
  // each saved value from the position in the shortened list.
  const char* const all[100] = {
      "AP_BankH", "AP bok on", "AP prod on", "AP KV", "AP_PitcH", "AP_bokP", "AP Alt hold", "AP_prodP",
      "AP_Master", "AP_PitcC", "bok ready", "prod ready", "PitchKD", "PitchKP", "PitchKI", "BankKD", "BankKP",
      "BankKI", "AltKD", "AltKP", "AltKI", "Wheel steer", "DragChute", "PT1500", "PO4500", "AGB on",
      "Bank1 deviation", "Pitch1 deviation", "AGI on", "Bank2 deviation", "Pitch2 deviation", "Eng1 start",
      "Eng2 start", "AP warm", "ARK1_Band", "ARK1_Tune_Coarse", "ARK2_Band", "ARK2_Tune_Coarse", "ARK1 on",
      "ARK2 on", "ARK1 Radial", "ARK2 Radial", "ARK select", "ASKR Power", "bat sw1", "bat sw2", "ChuteReady",
      "DAK Power", "DAK Way", "DAK Speed", "DC volts", "Eng start main", "Eng start type", "Eng start mode",
      "EUP on", "KS8 Primary Course Signal", "KS8 Secondary Course Signal", "NKP Course Selector", "SP_1",
      "SP_2", "RV mode", "KS8 Mode Selector", "KS8 Course Selector", "KS8 Hemisphere Switch",
      "KS8 GyroUnit Switch", "KS8 Latitude Selector", "KS8 Coord Button", "KS8 AZS State",
      "KS8 Power Source Line", "Light Bright", "Light ANO", "Light ret", "NAS1 S coordinate",
      "NAS1 V coordinate", "NAS1 Mode Switch", "NAS1 Counters Switch", "PO double", "PITOT2 HEAT", "PPS on",
      "RSBN_Azimuth", "RSBN_Orbit", "RSBN_Orbita", "RSBN_channel1", "RSBN_channel10", "RSBN_mode",
      "RSBN_Course_set", "RSBN_Target_angle", "RSBN_Target_dist", "RSBN power", "RV on", "spu", "Trim on",
      "FS left auto", "FS right auto", "USH MagVar Selector", "NAS1 WC Course", "NAS1 WC NavWind Angle",
      "NAS1 WC NavWind Speed", "NAS1 Map Angle", "KPPM mode"};
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    // 12 to 20 are PitchKD to AltKI, 22 is DragChute and 46 is ChuteReady: eleven names in all,
    // which leaves 89. Inserting a name above shifts these numbers.
    if ((i >= 12 && i <= 20) || i == 22 || i == 46) continue;
    names.push_back(all[i]);
  }
  return names;
}

// Writes one key per name, each a step of 0.5 above the last, and returns the text the section
// should then have on disk. With offset 0 the second name gets "0.500000".
std::string SaveState(CProfileFile* file, const std::vector<std::string>& names, double offset) {
  std::string section = "[Ralvi Zenta]\r\n";
  for (size_t i = 0; i < names.size(); ++i) {
    // The text is formatted in the file object's own buffer and passed on from there, so every
    // write here takes a value that lies inside the object it is called on.
    std::snprintf(file->value, sizeof file->value, "%f", offset + 0.5 * static_cast<double>(i));
    // Added before the write, so the expected text does not depend on what the write does to the
    // shared buffer.
    section += names[i] + "=" + file->value + "\r\n";
    EXPECT_TRUE(WriteProfileString(file, "Ralvi Zenta", names[i].c_str(), file->value)) << names[i];
  }
  return section;
}

// Each piece keeps its CRLF, so the pieces put together give the text again and a changed line
// ending counts as a changed line. A bare LF does not split.
std::vector<std::string> SplitCrlfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t at; (at = text.find("\r\n", begin)) != std::string::npos; begin = at + 2) {
    lines.push_back(text.substr(begin, at + 2 - begin));
  }
  // Text after the last CRLF becomes a piece of its own; a text that ends in CRLF gets no empty
  // last piece.
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

// Saves the 89 stored values into a copy of `folder/entry.name` twice and
// checks that every byte outside the section is kept and no temporary is left.
void ProfileFileTest::CheckSavesKeepFlight(const std::string& folder, const FlightCase& entry) {
  const char* flight = entry.name;
  // The routine serves several flights, so each failure below has to carry the name of the one it
  // was working on.
  SCOPED_TRACE(flight);
  const std::vector<std::string> names = StoredVariableNames();
  // The figures further down, 40 changed lines and index 88 for the last name, hold only for this
  // count.
  ASSERT_EQ(names.size(), 89u);
  const std::string original = ReadBytes(folder + "/" + flight);
  // Rules out an empty or cut-off source file, and lets the check of the last two bytes below
  // count back from the end.
  ASSERT_GT(original.size(), 2000u);
  WriteBytes(RealPath(flight), original);
  CProfileFile file(HostPath(flight).c_str());

  const std::string section = SaveState(&file, names, 0.0);
  // A file whose last line has no ending gets one before the section.
  const std::string joint = original.compare(original.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\r\n\r\n";
  const std::string firstSave = ReadBytes(RealPath(flight));
  // One comparison of the whole file: nothing before the section may differ, and the keys must
  // stand in the order they were written.
  EXPECT_EQ(firstSave, original + joint + section);
  EXPECT_EQ(ReadProfileString(&file, "Ralvi Zenta", "AP_BankH", "none"), std::string("0.000000"));
  // Section and key are given in another case on purpose. This is the second name, saved as 0 +
  // 0.5 * 1.
  EXPECT_EQ(ReadProfileDouble(&file, "ralvi zenta", "ap bok on", -1.0), 0.5);
  EXPECT_STREQ(ReadProfileString(&file, "Main", "Title", "none"), entry.mainTitle);
  const std::vector<std::string> sections = ReadProfileSectionNames(&file);
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.front(), entry.firstSection);

  // Second save: the first 40 values change, the rest are written again unchanged.
  for (size_t i = 0; i < names.size(); ++i) {
    // Name 39 goes from 19.5 to 119.5, while name 40 is written as 20.0 again and must leave its
    // line as it was.
    std::snprintf(file.value, sizeof file.value, "%f", (i < 40 ? 100.0 : 0.0) + 0.5 * static_cast<double>(i));
    EXPECT_TRUE(WriteProfileString(&file, "Ralvi Zenta", names[i].c_str(), file.value));
  }
  const std::vector<std::string> before = SplitCrlfLines(firstSave);
  const std::vector<std::string> after = SplitCrlfLines(ReadBytes(RealPath(flight)));
  // Writing a key that exists must replace its line, not add one. Equal counts also allow the
  // comparison by index below.
  ASSERT_EQ(after.size(), before.size());
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    const size_t equals = before[i].find('=');
    ASSERT_NE(equals, std::string::npos) << before[i];
    // Up to and including the equals sign the line has to stay the same, so only the value may
    // differ.
    EXPECT_EQ(after[i].substr(0, equals + 1), before[i].substr(0, equals + 1));
  }
  EXPECT_EQ(changed, 40u);
  // The last name lies beyond the first 40 and keeps 44 from the first save; the first name has
  // moved from 0 to 100.
  EXPECT_EQ(ReadProfileDouble(&file, "Ralvi Zenta", "KPPM mode", -1.0), 0.5 * 88);
  EXPECT_EQ(ReadProfileDouble(&file, "Ralvi Zenta", "AP_BankH", -1.0), 100.0);
  EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{flight});  // no temporary left
  // The next flight uses the same folder and expects to find just its own file there.
  unlink(RealPath(flight).c_str());
}

TEST_F(ProfileFileTest, FixtureFlightsKeepEveryByteOutsideTheNewSection) {
  const FlightCase flights[] = {
      {"zenta-departure.flt", "Zenta UUEE departure", "Main"},                 // leading empty line
      {"zenta-cruise-cameras.flt", "Zenta cruise over Minsk", "CameraDefinition.001"},  // "key = value" first
      {"zenta-approach-no-final-newline.flt", "Zenta approach to Kyiv", "Main"},  // no final CRLF, odd case
  };
  // A fatal failure inside the routine ends that call only, so the next flight still runs; but the
  // copy then left in the folder makes its folder check fail as well.
  for (const FlightCase& entry : flights)
    CheckSavesKeepFlight(std::string(test_locations::kFixturesDir) + "/flights", entry);
}

// Flight files written by the simulator's successor, kept outside the project;
// the folder comes from the build setting ZENTA_REAL_FLIGHTS_DIR.
TEST_F(ProfileFileTest, RealFlightFilesKeepEveryByteOutsideTheNewSection) {
  const std::string folder = test_locations::kRealFlightsDir;
  const FlightCase flights[] = {
      {"xpsoaring-fsxsdk-PanRateTest.flt", "RanRateTest", "CameraDefinition.001"},
      {"xpsoaring-AustrianSoaring.flt", "Austrian Alpine Soaring Course", "Main"},
      {"xpsoaring-Mifflin_Day1-Template_Flight.flt", "Mifflin - Day 1", "Main"},
      {"xpsoaring-UKVGA_Seighford_Task_1_50km.flt", "UKVGA Seighford Task 1 50km", "Main"},
  };
  struct stat info {};
  // A missing folder skips the test and does not fail it. Once the folder exists, every flight
  // listed above is expected in it.
  if (stat(folder.c_str(), &info) != 0) GTEST_SKIP() << "no real flight files at " << folder;
  for (const FlightCase& entry : flights) CheckSavesKeepFlight(folder, entry);
}

TEST_F(ProfileFileTest, TypedReadsFollowTheDefaultAndConversionRules) {
  // Enable stands in both sections with opposite values, so a lookup that took no notice of the
  // section would get one of them wrong.
  WriteBytes(RealPath("config.ini"),
             "[Autopilot]\r\n"
             "Enable=TRUE\r\n"
             "BankLimit=12abc\r\n"
             "PitchCoeffP=not FOUND\r\n"
             "AltholdCoeffP=  -3.5  \r\n"
             "Garbage=abc\r\n"
             "Empty=\r\n"
             "[Sound]\r\n"
             "Enable=False\r\n"
             "MasterVolume= -1000\r\n"
             "SoundConfig=  sounds\\zenta.ini  \r\n"
             "One=1\r\n"
             "Quoted=\"-250\"\r\n"
             "Yes=yes\r\n");
  CProfileFile file(HostPath("config.ini").c_str());
  // With an unusable path the reads would all give their defaults, and the rows below would fail
  // for a reason that has nothing to do with conversion.
  ASSERT_TRUE(file.IsUsable());

  // All rows are read with the default 7, a number the file does not hold. A 7 therefore means the
  // default was used, and a 0 that the key was found but its value held no number.
  struct DoubleRow {
    const char* section;
    const char* key;
    double expected;
  };
  const DoubleRow doubles[] = {
      {"Autopilot", "BankLimit", 12.0},      // leading number only
      {"Autopilot", "PitchCoeffP", 7.0},     // "Not found" in any case keeps the default
      {"autopilot", "ALTHOLDCOEFFP", -3.5},  // names ignore case, value trimmed
      {"Autopilot", "Garbage", 0.0},         // nothing converts
      {"Autopilot", "Empty", 0.0},           // an empty value converts to nothing
      {"Autopilot", "Missing", 7.0},         // missing key
      {"Missing", "BankLimit", 7.0},         // missing section
  };
  for (const DoubleRow& row : doubles) {
    EXPECT_EQ(ReadProfileDouble(&file, row.section, row.key, 7.0), row.expected) << row.key;
  }

  // One is read with both defaults: with true alone, a 1 converted to true could not be told from
  // the default.
  struct BoolRow {
    const char* section;
    const char* key;
    bool defaultValue;
    bool expected;
  };
  const BoolRow bools[] = {
      {"Autopilot", "Enable", false, true},  // TRUE
      {"Sound", "Enable", true, false},      // False
      {"Sound", "One", true, true},          // 1 is no boolean: default
      {"Sound", "One", false, false},
      {"Sound", "Yes", false, false},        // yes is no boolean either
      {"Autopilot", "Empty", true, true},    // empty value: default
      {"Sound", "Missing", true, true},      // missing key: default
  };
  for (const BoolRow& row : bools) {
    EXPECT_EQ(ReadProfileBool(&file, row.section, row.key, row.defaultValue), row.expected) << row.key;
  }

  // The default is 42 in every row, so the 0 for Yes shows that a value without digits is
  // converted and not replaced by the default.
  struct IntRow {
    const char* key;
    int32_t expected;
  };
  const IntRow ints[] = {
      {"MasterVolume", -1000},  // blanks then sign
      {"Quoted", -250},         // quotes go before conversion
      {"One", 1},
      {"Yes", 0},               // no digits: 0, as GetPrivateProfileInt gives
      {"Missing", 42},
  };
  for (const IntRow& row : ints) EXPECT_EQ(ReadProfileInt(&file, "Sound", row.key, 42), row.expected) << row.key;
  // Here the types differ: an empty value gives the default when read as an integer, but 0 when
  // read as a double, as the row for the same key above shows.
  EXPECT_EQ(ReadProfileInt(&file, "Autopilot", "Empty", 42), 42);

  // The blanks around the value go, the backslash inside it stays as written.
  EXPECT_STREQ(ReadProfileString(&file, "Sound", "SoundConfig", ""), "sounds\\zenta.ini");
  EXPECT_STREQ(ReadProfileString(&file, "Sound", "Missing", "fallback"), "fallback");
  EXPECT_EQ(ReadProfileSectionNames(&file), (std::vector<std::string>{"Autopilot", "Sound"}));
}

TEST_F(ProfileFileTest, LongValuesAreCutAtTheBufferAndBinaryBytesDoNotHurt) {
  // Far longer than the value buffer, and with enough digits left after the cut to pass the range
  // of a double.
  const std::string big(100 * 1024, '7');
  // (Binary bytes, though not a UTF-16 mark at the very start: that makes the file Unicode text.)
  WriteBytes(RealPath("big.ini"), "\x01\xFF\xFE\x00garbage\x01\r\n[A]\r\nx="s + big + "\r\ny=\x80\x00z\r\n"s);
  CProfileFile file(HostPath("big.ini").c_str());
  // One place of the buffer goes to the terminating NUL, so one character fewer than
  // kProfileValueChars comes back.
  EXPECT_EQ(std::string(ReadProfileString(&file, "A", "x", "")), big.substr(0, kProfileValueChars - 1));
  // 2047 sevens are beyond any double: the largest one stands in.
  EXPECT_EQ(ReadProfileDouble(&file, "A", "x", 0.0), DBL_MAX);
  // The integer read stops at the top of its range as well and does not wrap round.
  EXPECT_EQ(ReadProfileInt(&file, "A", "x", 0), INT32_MAX);
  // A NUL in a value ends it, as for the Windows functions.
  EXPECT_STREQ(ReadProfileString(&file, "A", "y", ""), "\x80");
}

// A file saved as "Unicode" reads as GetPrivateProfileStringA reads it: in
// the ANSI code page, with or without a read session; writes still leave it
// alone (text of ours would corrupt it).
TEST_F(ProfileFileTest, UnicodeFilesReadInTheAnsiCodePageAndAreNotWritten) {
  // The mark of little-endian UTF-16. The loop then adds each unit low byte first, so U+00E9
  // becomes the bytes E9 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : std::u16string(u"[Sound]\r\nSoundConfig=S\u00E9ries.ini\r\nMasterVolume=-6dB\r\n")) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteBytes(RealPath("u.ini"), bytes);
  CProfileFile file(HostPath("u.ini").c_str());
  // The two bytes E9 00 come back as the single byte E9, which is that letter in Windows-1252.
  EXPECT_STREQ(ReadProfileString(&file, "Sound", "SoundConfig", ""), "S\xE9ries.ini");
  // Declared outside the block because the findings are looked at after the session has ended.
  FindingList found;
  {
    ProfileReadSession session(&file, &found);
    EXPECT_EQ(ReadProfileInt(&file, "sound", "mastervolume", 0), -6);
    EXPECT_STREQ(ReadProfileString(&file, "Sound", "SoundConfig", ""), "S\xE9ries.ini");
  }
  ASSERT_EQ(found.findings.size(), 1u);
  EXPECT_EQ(found.findings[0].kind, FindingKind::kNumberReadInPart);
  EXPECT_EQ(found.findings[0].line, 3u);
  EXPECT_FALSE(WriteProfileString(&file, "Sound", "Enable", "True"));
  EXPECT_EQ(ReadBytes(RealPath("u.ini")), bytes);
}

TEST_F(ProfileFileTest, WritesCreateTheFileAndKeepItsLineEndingsAndMode) {
  CProfileFile created(HostPath("new.flt").c_str());
  EXPECT_TRUE(WriteProfileInt(&created, "Ralvi Zenta", "APOAC", -7));
  EXPECT_TRUE(WriteProfileString(&created, "Ralvi Zenta", "APBM", "True"));
  // The first section of a new file gets no empty line before it, and the second key joins the
  // section that the first write made.
  EXPECT_EQ(ReadBytes(RealPath("new.flt")), "[Ralvi Zenta]\r\nAPOAC=-7\r\nAPBM=True\r\n");
  EXPECT_EQ(ReadProfileInt(&created, "Ralvi Zenta", "APOAC", 0), -7);

  WriteBytes(RealPath("unix.ini"), "[A]\nx=1\n");
  // 0640 is neither the 0600 that mkstemp gives nor the usual 0644 of a new file, so a replacement
  // that did not take the old mode over would be noticed.
  ASSERT_EQ(chmod(RealPath("unix.ini").c_str(), 0640), 0);
  CProfileFile lfFile(HostPath("unix.ini").c_str());
  EXPECT_TRUE(WriteProfileString(&lfFile, "B", "y", "2"));
  // The file has bare LF endings, so the separating empty line and the new section must use them
  // too.
  EXPECT_EQ(ReadBytes(RealPath("unix.ini")), "[A]\nx=1\n\n[B]\ny=2\n");
  struct stat info {};
  ASSERT_EQ(stat(RealPath("unix.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(m_folder).size(), 2u);  // no temporary left beside them

  // A link is written through: it stays a link, its target gets the key.
  WriteBytes(RealPath("target.ini"), "[A]\r\nx=1\r\n");
  // The target is a relative name, which has to be resolved from the link's folder and not from
  // the current directory.
  ASSERT_EQ(symlink("target.ini", RealPath("link.ini").c_str()), 0);
  CProfileFile link(HostPath("link.ini").c_str());
  EXPECT_TRUE(WriteProfileString(&link, "A", "x", "2"));
  EXPECT_EQ(ReadBytes(RealPath("target.ini")), "[A]\r\nx=2\r\n");
  struct stat linkInfo {};
  // lstat looks at the link itself; stat would follow it and describe the target even if the link
  // were still there.
  ASSERT_EQ(lstat(RealPath("link.ini").c_str(), &linkInfo), 0);
  EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
}

TEST_F(ProfileFileTest, WritesThatCannotBeDoneLeaveEverythingAsItWas) {
  const std::string original = "[A]\r\nx=1\r\n";
  WriteBytes(RealPath("keep.ini"), original);
  WriteBytes(RealPath("plain"), "not a folder");
  ASSERT_EQ(mkdir(RealPath("folder.ini").c_str(), 0755), 0);

  struct Row {
    const char* what;
    std::string path;
  };
  const std::vector<Row> rows = {
      {"folder that is a regular file", HostPath("plain/sub.ini")},
      {"missing folder", HostPath("missing/sub.ini")},
      {"path naming a folder", HostPath("folder.ini")},
      {"empty path", ""},
      {"path of 260 characters", HostPath("keep.ini") + std::string(260, 'x')},
  };
  // Each path must fail in the return value of both kinds of write, and a read must give its
  // default of 5 without disturbing anything on disk.
  for (const Row& row : rows) {
    CProfileFile file(row.path.c_str());
    EXPECT_FALSE(WriteProfileString(&file, "A", "x", "2")) << row.what;
    EXPECT_FALSE(WriteProfileInt(&file, "A", "x", 2)) << row.what;
    EXPECT_EQ(ReadProfileInt(&file, "A", "x", 5), 5) << row.what;
  }
  // A value that would add a line is refused rather than written.
  CProfileFile keep(HostPath("keep.ini").c_str());
  // Written as it stands, this value would start a second [Main] section in the middle of the
  // file.
  EXPECT_FALSE(WriteProfileString(&keep, "A", "x", "2\r\n[Main]"));
  // For the Windows function a null key means deleting the whole section; here it is refused and
  // the section stays.
  EXPECT_FALSE(WriteProfileString(&keep, "A", nullptr, "2"));
  EXPECT_EQ(ReadBytes(RealPath("keep.ini")), original);
  EXPECT_EQ(ReadBytes(RealPath("plain")), "not a folder");

  std::vector<std::string> entries = FolderEntries(m_folder);
  // The order of a folder listing is not fixed, so it is sorted before the comparison. The exact
  // list also shows that the missing folder was not created and no temporary is left.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"folder.ini", "keep.ini", "plain"}));
  EXPECT_TRUE(FolderEntries(RealPath("folder.ini")).empty());
}

TEST_F(ProfileFileTest, AUtf16FileIsNeverWrittenInto) {
  // The text [A] and a line break with two bytes to each character. The s suffix is needed to keep
  // what follows the first NUL.
  const std::string wide = "\xFF\xFE[\0A\0]\0\r\0\n\0"s;
  WriteBytes(RealPath("wide.ini"), wide);
  CProfileFile file(HostPath("wide.ini").c_str());
  // No read comes before this, so the write has to recognise the mark by itself.
  EXPECT_FALSE(WriteProfileString(&file, "A", "x", "1"));
  EXPECT_EQ(ReadBytes(RealPath("wide.ini")), wide);
}

TEST(ProfileFilePath, PathsOfTwoHundredSixtyCharactersOrMoreAreNotUsed) {
  struct Row {
    size_t length;
    bool usable;
  };
  // 259 characters and the terminating NUL make 260; one character more and the path is refused,
  // not shortened to fit.
  const Row rows[] = {{0, false}, {1, true}, {259, true}, {260, false}, {1000, false}};
  for (const Row& row : rows) {
    const std::string path(row.length, 'a');
    CProfileFile file(path.c_str());
    EXPECT_EQ(file.IsUsable(), row.usable) << row.length;
    // Holds for the refused lengths too: even a path of 1000 characters leaves the wide buffer
    // terminated.
    EXPECT_EQ(file.widePath[kPathChars - 1], L'\0');
    if (row.usable) {
      EXPECT_EQ(std::wstring(file.widePath), std::wstring(row.length, L'a'));
    }
  }
  // A null path behaves like an empty one: the object can be made, a read gives its default and
  // there are no section names.
  CProfileFile none(nullptr);
  EXPECT_FALSE(none.IsUsable());
  EXPECT_EQ(ReadProfileDouble(&none, "A", "x", 2.5), 2.5);
  EXPECT_TRUE(ReadProfileSectionNames(&none).empty());
}

TEST(ProfileFilePath, WidePathIsTheWindows1252Text) {
  // FC keeps its number as U+00FC, 80 is the euro sign and becomes U+20AC, and 81, which has no
  // character in Windows-1252, passes through as U+0081.
  CProfileFile file("C:\\Fl\xFCge\\\x80\x81.flt");
  EXPECT_EQ(std::wstring(file.widePath), std::wstring(L"C:\\Fl\u00FCge\\\u20AC\u0081.flt"));
}

}  // namespace

namespace {

TEST_F(ProfileFileTest, ABatchPutsAllItsWritesOnDiskAtOnce) {
  const std::string original = "[Main]\r\nTitle=x\r\n";
  WriteBytes(RealPath("batch.flt"), original);
  CProfileFile file(HostPath("batch.flt").c_str());
  {
    // There is no call to Commit in this block: the writes reach the disk when the batch goes out
    // of scope at the closing brace.
    ProfileWriteBatch batch(&file);
    EXPECT_TRUE(WriteProfileString(&file, "Ralvi Zenta", "a", "1.000000"));
    EXPECT_TRUE(WriteProfileInt(&file, "Ralvi Zenta", "b", 2));
    EXPECT_EQ(ReadBytes(RealPath("batch.flt")), original);           // nothing on disk yet
    EXPECT_EQ(ReadProfileInt(&file, "Ralvi Zenta", "b", 0), 2);       // but reads see it
    // A key the batch has not touched is still answered with the file's own value.
    EXPECT_EQ(ReadProfileString(&file, "Main", "Title", ""), std::string("x"));
  }
  EXPECT_EQ(ReadBytes(RealPath("batch.flt")), original + "\r\n[Ralvi Zenta]\r\na=1.000000\r\nb=2\r\n");
  // After the batch, writes go straight to disk again.
  EXPECT_TRUE(WriteProfileString(&file, "Ralvi Zenta", "a", "3.000000"));
  EXPECT_NE(ReadBytes(RealPath("batch.flt")).find("a=3.000000"), std::string::npos);
}

TEST_F(ProfileFileTest, ABatchIntoAFileThatCannotBeWrittenChangesNothing) {
  WriteBytes(RealPath("plain"), "not a folder");
  CProfileFile file(HostPath("plain/sub.flt").c_str());
  ProfileWriteBatch batch(&file);
  // The result is not looked at, since a write in a batch is merely collected; the failure is
  // expected from Commit.
  WriteProfileString(&file, "A", "x", "1");
  // A failed Commit also drops what was collected. That is why the next one succeeds, and why the
  // end of the batch has nothing to try again.
  EXPECT_FALSE(batch.Commit());
  EXPECT_TRUE(batch.Commit());  // nothing left to write
  EXPECT_EQ(ReadBytes(RealPath("plain")), "not a folder");
  CProfileFile created(HostPath("new.flt").c_str());
  {
    ProfileWriteBatch nothing(&created);
  }
  EXPECT_TRUE(FolderEntries(m_folder) == std::vector<std::string>{"plain"});  // an empty batch creates no file
}

// A read session answers every read as the file on disk does (first
// section of a name, names without regard to case, values trimmed), and a
// write made during it is seen by the reads after it.
TEST_F(ProfileFileTest, AReadSessionAnswersAsTheFileDoesAndSeesWritesMadeDuringIt) {
  WriteBytes(RealPath("f.ini"),
             "\xEF\xBB\xBFloose=before any section\r\n"
             "[ Main ]\r\nTitle =  \"quoted\"  \r\nTITLE=second\r\n; comment=x\r\n"
             "[main]\r\nTitle=never\r\nOnly=in the repeat\r\n"
             "[]\r\nlost=1\r\n[Other]]\r\n  Key\t= v \r\nnumber=12abc\rcr=lone\n");
  CProfileFile file(HostPath("f.ini").c_str());
  // The pairs cover names in other case, a key found only in a repeated section, a line before any
  // section, a section name with a bracket in it, a lone CR as line ending, a comment line, an
  // absent section and an empty key.
  const char* const keys[][2] = {{"Main", "Title"}, {"MAIN", "title"}, {"main", "Only"},    {"", "loose"},
                                 {"Main", "loose"}, {"Other]", "key"}, {"other]", "cr"},    {"Other]", "number"},
                                 {"Main", "comment"}, {"Missing", "x"}, {"Main", ""}};
  // Read before the session opens, so these answers come from the file itself and serve as the
  // expected ones.
  std::vector<std::string> direct;
  for (const auto& k : keys) direct.push_back(ReadProfileString(&file, k[0], k[1], "(default)"));
  const double number = ReadProfileDouble(&file, "Other]", "number", -1);
  {
    ProfileReadSession session(&file);
    ASSERT_EQ(session.Status(), platform::FileReadStatus::kRead);
    for (size_t i = 0; i < std::size(keys); ++i) {
      EXPECT_EQ(ReadProfileString(&file, keys[i][0], keys[i][1], "(default)"), direct[i]) << keys[i][0] << "/"
                                                                                           << keys[i][1];
    }
    EXPECT_EQ(ReadProfileDouble(&file, "Other]", "number", -1), number);
    // Blanks inside the brackets go, a repeated name is listed again in its own spelling, the
    // section with an empty name is left out, and of two closing brackets the first belongs to the
    // name.
    EXPECT_EQ(ReadProfileSectionNames(&file), (std::vector<std::string>{"Main", "main", "Other]"}));
    ASSERT_TRUE(WriteProfileString(&file, "Main", "Title", "changed"));
    EXPECT_STREQ(ReadProfileString(&file, "Main", "Title", ""), "changed");
  }
  // The comparison above would also pass if both ways were wrong alike, so two answers are fixed
  // here. This one needs the first Title line, its blanks trimmed and its quotes removed.
  EXPECT_EQ(direct[0], "quoted");
  EXPECT_EQ(direct[2], "(default)") << "a repeated section is never searched";
}

// A session of one section answers for that section as the whole-file session
// does (values, findings and their lines), and leaves every other section to
// the file on disk.
TEST_F(ProfileFileTest, AOneSectionSessionAnswersForItsSectionAndLeavesTheRestToTheFile) {
  // The value [Main] looks like a heading but must not end the section, and the repeat at the end,
  // with AP_BankH=7, must not be taken for the first one.
  const std::string text =
      "\xEF\xBB\xBF[Main]\r\nTitle=first\r\n  [Ralvi Zenta] \r\nv=[Main]\r\nAP_BankH=abc\r\n"
      "AP_Master= 1 \r\nunread=1\r\n[SimVars.0]\r\nLat=N55\r\n[Ralvi Zenta]\r\nAP_BankH=7\r\n";
  WriteBytes(RealPath("f.flt"), text);
  CProfileFile file(HostPath("f.flt").c_str());
  // Lat stands only in SimVars.0, so asking for it in this section must give the default; a
  // session that ran past the section's end would find N55.
  const char* const keys[] = {"v", "AP_BankH", "AP_Master", "Lat", "missing"};
  // Does the same reads in the same order whether the session covers the whole file (null section)
  // or one section, so that both the values and the findings can be compared.
  auto readAll = [&](FindingList* found, const char* section) {
    ProfileReadSession session(&file, found, section);
    EXPECT_EQ(session.Status(), platform::FileReadStatus::kRead);
    std::vector<std::string> values;
    for (const char* key : keys) values.push_back(ReadProfileString(&file, "ralvi zenta", key, "(default)"));
    values.push_back(std::to_string(ReadProfileDouble(&file, "Ralvi Zenta", "AP_BankH", -1)));
    // Comes after the last read, when the key named unread is the one in the section that nothing
    // has asked for.
    session.ReportUnread();
    return values;
  };
  FindingList whole;
  FindingList one;
  const std::vector<std::string> expected = readAll(&whole, nullptr);
  EXPECT_EQ(readAll(&one, "Ralvi Zenta"), expected);
  // Fixes the value itself: abc from the first section, not 7 from its repeat.
  EXPECT_EQ(expected[1], "abc");
  // The findings on the section's keys, line for line (the whole-file session
  // reports on the other sections too, and on the repeat of this one).
  std::vector<std::string> wholeOnSection;
  for (const Finding& f : whole.findings) {
    // Two spellings are let through because the reads above name the section in both.
    if (!f.key.empty() && (f.section == "Ralvi Zenta" || f.section == "ralvi zenta")) {
      wholeOnSection.push_back(f.key + "@" + std::to_string(f.line) + ": " + f.message);
    }
  }
  std::vector<std::string> oneOnSection;
  for (const Finding& f : one.findings) oneOnSection.push_back(f.key + "@" + std::to_string(f.line) + ": " + f.message);
  // Two empty lists would be equal and prove nothing.
  ASSERT_FALSE(oneOnSection.empty());
  EXPECT_EQ(oneOnSection, wholeOnSection);

  ProfileReadSession session(&file, nullptr, "Ralvi Zenta");
  // The file is replaced behind the open session, so each read below shows by its value whether it
  // came from the session's text or from the disk.
  WriteBytes(RealPath("f.flt"), "[Main]\r\nTitle=second\r\n[Ralvi Zenta]\r\nAP_Master=9\r\n");
  EXPECT_STREQ(ReadProfileString(&file, "Ralvi Zenta", "AP_Master", ""), "1") << "the session's text";
  EXPECT_STREQ(ReadProfileString(&file, "Main", "Title", ""), "second") << "another section: the file on disk";
  // The old text also had SimVars.0 and a repeated section, so this list can only come from the
  // new file.
  EXPECT_EQ(ReadProfileSectionNames(&file), (std::vector<std::string>{"Main", "Ralvi Zenta"}));
}

// Reads inside a batch see the keys it collected before them, and the batch
// lands them all in one replacement of the file.
TEST_F(ProfileFileTest, ReadsInABatchSeeItsWritesAndTheBatchLandsWhole) {
  const std::string original = "[Main]\r\nT=1\r\n\r\n[Ralvi Zenta]\r\nA=1\r\n; kept\r\n";
  WriteBytes(RealPath("f.flt"), original);
  CProfileFile file(HostPath("f.flt").c_str());
  {
    ProfileWriteBatch batch(&file);
    ASSERT_TRUE(WriteProfileString(&file, "Ralvi Zenta", "A", "2"));
    ASSERT_TRUE(WriteProfileString(&file, "Ralvi Zenta", "B", "3"));
    // With an equals sign in it the key would read back as C. The refusal concerns this write
    // alone; the ones before and after it still land.
    EXPECT_FALSE(WriteProfileString(&file, "Ralvi Zenta", "C=", "4"));
    EXPECT_STREQ(ReadProfileString(&file, "Ralvi Zenta", "A", ""), "2");
    EXPECT_EQ(ReadBytes(RealPath("f.flt")), original) << "nothing on disk before the batch ends";
    ASSERT_TRUE(WriteProfileString(&file, "New", "N", "5"));
    // Matches the key A, already changed once in this batch: the last value wins and the line
    // keeps its old spelling, hence A=6 below.
    ASSERT_TRUE(WriteProfileString(&file, "Ralvi Zenta", "a", "6"));
    EXPECT_TRUE(batch.Commit());
  }
  // B goes in right after the last key of its section and so before the comment line, while the
  // new section follows at the end after an empty line.
  EXPECT_EQ(ReadBytes(RealPath("f.flt")),
            "[Main]\r\nT=1\r\n\r\n[Ralvi Zenta]\r\nA=6\r\nB=3\r\n; kept\r\n\r\n[New]\r\nN=5\r\n");
}

}  // namespace
