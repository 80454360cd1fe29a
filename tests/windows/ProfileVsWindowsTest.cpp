// Our profile reader against the Windows profile functions, on files that
// stress the INI rules. Runs where those functions exist (the Windows
// flavours, under wine64 on the build machine).
//
// Where we part from what the Windows functions do, the row says so and
// both answers are pinned, so a change on either side shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/Utf16Bytes.h"
#include "zentasys/frame/ProfileFile.h"

namespace {

using namespace std::string_literals;
using testfiles::Utf16Bytes;

// Put fills a temporary file made for the test, then a CProfileFile and the Windows* helpers read
// that same m_path, so their answers can be compared directly.
class ProfileVsWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    char name[MAX_PATH];
    // With 0 as the number, GetTempFileNameA picks an unused name and creates the file, so
    // programs running side by side do not share one.
    ASSERT_NE(GetTempFileNameA(folder, "zpv", 0, name), 0u);
    m_path = name;
  }
  void TearDown() override { DeleteFileA(m_path.c_str()); }

  // Replaces the whole file. Binary mode keeps LF and lone CR endings as given, where text mode
  // would turn \n into \r\n; the length comes from the string, so bytes after a NUL are written
  // too.
  void Put(const std::string& bytes) const {
    FILE* file = std::fopen(m_path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  // The default "<missing>" tells an absent key from one with an empty value: the line x= gives
  // "". A value longer than the buffer comes back cut to fit, with its NUL.
  std::string WindowsString(const char* section, const char* key) const {
    char buffer[kProfileValueChars];
    GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, m_path.c_str());
    return buffer;
  }

  // The function returns an unsigned number; the cast brings -1000, returned as 4294966296, back
  // to -1000. An absent key gives 77.
  int WindowsInt(const char* section, const char* key) const {
    return static_cast<int>(GetPrivateProfileIntA(section, key, 77, m_path.c_str()));
  }

  // The names arrive one after another, each ended by a NUL, with one more NUL after the last:
  // "A\0B\0\0" gives A and B. The loop steps over a name and its NUL and stops at an empty one, at
  // once if the zero-filled buffer stays untouched.
  std::vector<std::string> WindowsSectionNames() const {
    std::vector<char> buffer(64 * 1024);
    GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()), m_path.c_str());
    std::vector<std::string> names;
    for (const char* name = buffer.data(); *name != '\0'; name += std::strlen(name) + 1) names.push_back(name);
    return names;
  }

  std::string m_path;
};

// One file and one lookup in it. No expected value is stored, as the Windows functions supply it
// when the test runs.
struct Row {
  const char* what;
  // A std::string because two rows hold a NUL inside the text. Their literals carry the s suffix;
  // without it, the conversion from a C string would end the file at x=5.
  std::string text;
  const char* section;
  const char* key;
  bool present = true;  // whether the key is there to be found
};

TEST_F(ProfileVsWindowsTest, ValuesIntegersAndSectionNamesMatchTheWindowsFunctions) {
  const std::vector<Row> rows = {
      {"names ignore ASCII case", "[Autopilot]\r\nBankLimit=25\r\n", "AUTOPILOT", "banklimit"},
      {"first key of a name", "[A]\r\nx=1\r\nX=2\r\n", "a", "x"},
      {"later section of the same name not searched", "[A]\r\nx=1\r\n[B]\r\ny=0\r\n[a]\r\nx=3\r\nz=4\r\n", "A",
       "z", false},
      {"later section does not shadow", "[A]\r\nx=1\r\n[B]\r\ny=0\r\n[a]\r\nx=3\r\n", "A", "x"},
      {"trimmed names and values", "[ A ]\r\n \t key \t=  va lue \t\r\n", "A", "key"},
      {"trimmed lookup names", "[A]\r\nkey=1\r\n", " A ", " key "},
      {"spaces around '='", "[CameraDefinition.001]\r\nTitle = Pan Rate Test\r\n", "CameraDefinition.001",
       "Title"},
      {"LF endings", "[A]\nx=1\ny=2\n", "A", "y"},
      {"lone CR endings", "[A]\rx=1\ry=2\r", "A", "y"},
      {"last line without ending", "[A]\r\nx=1\r\ny=-3", "A", "y"},
      {"empty value", "[A]\r\nx=\r\n", "A", "x"},
      {"blank value", "[A]\r\nx=   \r\n", "A", "x"},
      {"line without '='", "[A]\r\nnoequals\r\n", "A", "noequals", false},
      {"value holding '='", "[A]\r\nx=a=b\r\n", "A", "x"},
      {"text after ']'", "[A] junk\r\nx=1\r\n", "A", "x"},
      {"name to the last ']'", "[C]]\r\nz=3\r\n", "C]", "z"},
      {"'[' line without ']'", "[A]\r\n[B\r\ny=2\r\n", "A", "y"},
      {"indented lines", "  [A]\r\n   x=1\r\n", "A", "x"},
      {"double quotes", "[A]\r\nq=\"-12\"\r\n", "A", "q"},
      {"single quotes", "[A]\r\nq='hi'\r\n", "A", "q"},
      {"lone quote", "[A]\r\nq=\"un\r\n", "A", "q"},
      {"outer pair only", "[A]\r\nq=\"a\"b\"\r\n", "A", "q"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x"},
      {"Windows-1252 value", "[A]\r\nLatitude=N43\xB0 17'\r\n", "A", "Latitude"},
      {"non-ASCII names compare exactly", "[\xC9]\r\ny=1\r\n", "\xE9", "y", false},
      {"NUL ends a value", "[A]\r\nx=5\0b\r\ny=2\r\n"s, "A", "x"},
      {"line after a NUL", "[A]\r\nx=5\0b\r\ny=2\r\n"s, "A", "y"},
      {"missing key", "[A]\r\nx=1\r\n", "A", "y", false},
      {"missing section", "[A]\r\nx=1\r\n", "B", "x", false},
      {"integer forms", "[A]\r\nv= 12abc\r\n", "A", "v"},
      {"signed integer", "[A]\r\nv=-1000\r\n", "A", "v"},
      {"plus sign", "[A]\r\nv=+5\r\n", "A", "v"},
      {"no digits", "[A]\r\nv=abc\r\n", "A", "v"},
      {"long value cut at the buffer", "[A]\r\nx=" + std::string(5000, 'v') + "\r\n", "A", "x"},
      {"long line then a key", "[A]\r\nj=" + std::string(100 * 1024, 'j') + "\r\nx=8\r\n", "A", "x"},
      {"UTF-16 LE file", Utf16Bytes(u"[Sound]\r\nSoundConfig=S\u00E9ries.ini\r\n"), "Sound", "SoundConfig"},
      {"UTF-16 LE integer", Utf16Bytes(u"[Sound]\r\nMasterVolume=-600\r\n"), "Sound", "MasterVolume"},
      {"UTF-16 BE file", Utf16Bytes(u"[A]\nx=\u20AC5\n", false), "A", "x"},
      {"UTF-16 character the code page lacks", Utf16Bytes(u"[A]\r\nx=\u0416\u4E2D!\r\n"), "A", "x"},
      {"UTF-8 file with its mark, non-ASCII value", "\xEF\xBB\xBF[A]\r\nx=\xC3\xA9t\xC3\xA9\r\n", "A", "x"},
  };
  // Put overwrites the same file for every row, so a new CProfileFile is made after it. Strings,
  // integers and section names are all compared each time, so text values go through the integer
  // reading too.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Put(row.text);
    CProfileFile file(m_path.c_str());
    ASSERT_TRUE(file.IsUsable());
    const std::string windows = WindowsString(row.section, row.key);
    // Comparing the two strings alone would pass if both readers missed a key that should be
    // found, as both would give "<missing>".
    EXPECT_EQ(windows != "<missing>", row.present);
    EXPECT_EQ(std::string(ReadProfileString(&file, row.section, row.key, "<missing>")), windows);
    // Integers beyond int32 and hexadecimal are left out: see the next test.
    EXPECT_EQ(ReadProfileInt(&file, row.section, row.key, 77), WindowsInt(row.section, row.key));
    EXPECT_EQ(ReadProfileSectionNames(&file), WindowsSectionNames());
  }
}

TEST_F(ProfileVsWindowsTest, SectionNamesKeepRepeatsAndLeaveOutEmptyNames) {
  // Of the six lines that start with '[', four give a name: [] is empty and [B has no ']'. [main]
  // is listed beside [Main] although lookups ignore case, and [C]] runs to its last ']'.
  Put("x=0\r\n[Main]\r\n[ Window.1 ]\r\n[]\r\n[B\r\n[main]\r\n[C]]\r\n");
  CProfileFile file(m_path.c_str());
  const std::vector<std::string> expected = {"Main", "Window.1", "main", "C]"};
  EXPECT_EQ(ReadProfileSectionNames(&file), expected);
  EXPECT_EQ(WindowsSectionNames(), expected);
}

struct Divergence {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  std::string ours;
  std::string windows;  // what wine64's profile functions give
};

TEST_F(ProfileVsWindowsTest, DeliberateDifferencesAreAsDocumented) {
  const std::vector<Divergence> strings = {
      // A ';' line is a comment to us; wine takes it as a key named ";x".
      {"comment line", "[A]\r\n;x=1\r\n", "A", ";x", "<missing>", "1"},
      // Keys before the first section: wine files them under the empty name.
      {"key before any section", "x=0\r\n[A]\r\n", "", "x", "<missing>", "0"},
      // wine also trims Ctrl-Z and other white space; we trim spaces and tabs.
      {"trailing Ctrl-Z", "[A]\r\nx=1\x1A\r\n", "A", "x", "1\x1A", "1"},
  };
  for (const Divergence& row : strings) {
    SCOPED_TRACE(row.what);
    Put(row.text);
    CProfileFile file(m_path.c_str());
    EXPECT_EQ(std::string(ReadProfileString(&file, row.section, row.key, "<missing>")), row.ours);
    EXPECT_EQ(WindowsString(row.section, row.key), row.windows);
  }

  struct IntDivergence {
    const char* what;
    const char* value;
    int ours;
    int windows;
  };
  // For 0x10 our reader gives the 0 before the x. 99999999999 less 23 times 4294967296 leaves
  // 1215752191, which is below INT32_MAX and so stays positive in the cast.
  const IntDivergence ints[] = {
      // Decimal only: wine reads a 0x prefix as hexadecimal.
      {"hexadecimal", "0x10", 0, 16},
      // Out of range: we saturate, wine keeps the low 32 bits.
      {"beyond int32", "99999999999", INT32_MAX, 1215752191},
  };
  for (const IntDivergence& row : ints) {
    SCOPED_TRACE(row.what);
    Put(std::string("[A]\r\nv=") + row.value + "\r\n");
    CProfileFile file(m_path.c_str());
    EXPECT_EQ(ReadProfileInt(&file, "A", "v", 77), row.ours);
    EXPECT_EQ(WindowsInt("A", "v"), row.windows);
  }
}

TEST_F(ProfileVsWindowsTest, WhatWeWriteTheWindowsFunctionsReadBack) {
  // The text ends at x=1 with no line break, so a section added behind it has to begin on a new
  // line, or x would no longer read back as "1".
  Put("\r\n[Main]\r\nTitle=Test\r\n\r\n[Sim.0]\r\nSim=Zenta\r\n\r\n[a]\r\nx=1");
  CProfileFile file(m_path.c_str());
  // The first two writes must share one new section. MAIN, title and A must find the existing
  // names in spite of their case; a miss would show as an extra name in the section list checked
  // last.
  ASSERT_TRUE(WriteProfileString(&file, "Ralvi Zenta", "AP_BankH", "0.500000"));
  ASSERT_TRUE(WriteProfileInt(&file, "Ralvi Zenta", "APOAC", -3));
  ASSERT_TRUE(WriteProfileString(&file, "MAIN", "title", "Changed"));
  ASSERT_TRUE(WriteProfileString(&file, "A", "y", "2"));
  EXPECT_EQ(WindowsString("Ralvi Zenta", "AP_BankH"), "0.500000");
  EXPECT_EQ(WindowsInt("Ralvi Zenta", "APOAC"), -3);
  EXPECT_EQ(WindowsString("Main", "Title"), "Changed");
  EXPECT_EQ(WindowsString("Sim.0", "Sim"), "Zenta");
  EXPECT_EQ(WindowsString("a", "x"), "1");
  EXPECT_EQ(WindowsString("a", "y"), "2");
  EXPECT_EQ(WindowsSectionNames(), (std::vector<std::string>{"Main", "Sim.0", "a", "Ralvi Zenta"}));
}

TEST_F(ProfileVsWindowsTest, AReadOnlyFileIsNotWritten) {
  Put("[A]\r\nx=1\r\n");
  ASSERT_TRUE(SetFileAttributesA(m_path.c_str(), FILE_ATTRIBUTE_READONLY));
  CProfileFile file(m_path.c_str());
  EXPECT_FALSE(WriteProfileString(&file, "A", "x", "2"));
  EXPECT_EQ(WindowsString("A", "x"), "1");
  // DeleteFileA refuses a read-only file, so TearDown could not remove it with the attribute left
  // on.
  SetFileAttributesA(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ProfileVsWindows, WidePathIsTheAnsiCodePageText) {
  // The \x escape takes in every hex digit that follows; g is not one, so the byte is FC alone.
  // Its character depends on the machine's code page, so the expected text is computed below.
  const char* path = "C:\\Fl\xFCge\\x.flt";
  CProfileFile file(path);
  wchar_t expected[kPathChars] = {};
  ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, path, -1, expected, kPathChars), 0);
  EXPECT_EQ(std::wstring(file.widePath), std::wstring(expected));
  EXPECT_EQ(file.widePath[kPathChars - 1], L'\0');
}

}  // namespace
