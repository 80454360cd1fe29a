#include "platform/FileStore.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/ReplaceFileSeam.h"
#include "windows/WinTestSupport.h"

namespace {

class FileStoreTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return m_folder.path() + "\\" + name; }

  std::string Read(const char* name) const {
    std::string contents;
    // EXPECT rather than ASSERT: a gtest ASSERT returns void and won't compile in a function that
    // returns a string.
    EXPECT_EQ(platform::ReadWholeFile(Path(name).c_str(), &contents), platform::FileReadStatus::kRead);
    return contents;
  }

  void Write(const char* name, const std::string& contents) const {
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(platform::ReplaceWholeFile(Path(name).c_str(), contents.data(), contents.size()));
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_folder.path() + "\\*").c_str(), &found);
    // A failed search gives an empty list, which the callers' comparisons then report, since they
    // expect at least one name.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }

  wintest::TempFolder m_folder;
};

TEST_F(FileStoreTest, ReplacingKeepsTheAttributesOfTheOriginal) {
  Write("flight.flt", "[Main]\r\n");
  const std::string path = Path("flight.flt");
  // The archive bit proves little, as Windows sets it on newly written files anyway. That is why
  // only the hidden bit is checked below.
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  Write("flight.flt", "[Main]\r\n[Ralvi Zenta]\r\nAP_BankH=1.000000\r\n");

  EXPECT_EQ(Read("flight.flt"), "[Main]\r\n[Ralvi Zenta]\r\nAP_BankH=1.000000\r\n");
  const DWORD attributes = GetFileAttributesA(path.c_str());
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"flight.flt"});  // no temporary file left
}

// The save watcher compares a flight's last write with this clock: a file
// written now must stamp within a second of it, in the same units.
TEST_F(FileStoreTest, AFileJustWrittenCarriesTheFileClocksTimeOfTheWrite) {
  const uint64_t before = platform::FileClockNow();
  Write("flight.flt", "[Main]\r\n");
  const uint64_t after = platform::FileClockNow();
  platform::FileStamp stamp;
  ASSERT_EQ(platform::ReadFileStamp(Path("flight.flt").c_str(), &stamp), platform::FileReadStatus::kRead);
  const uint64_t second = platform::FileClockTicksPerSecond();
  EXPECT_EQ(second, 10000000u);
  EXPECT_GE(stamp.lastWrite + second, before);
  EXPECT_LE(stamp.lastWrite, after + second);
}

TEST_F(FileStoreTest, AFileThatCannotBeReplacedStaysAsItWas) {
  Write("readonly.flt", "[Main]\r\nTitle=kept\r\n");
  ASSERT_TRUE(SetFileAttributesA(Path("readonly.flt").c_str(), FILE_ATTRIBUTE_READONLY));
  Write("busy.flt", "[Main]\r\nTitle=busy\r\n");
  // Another program holds the file open without sharing it.
  HANDLE holder = CreateFileA(Path("busy.flt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  EXPECT_FALSE(platform::ReplaceWholeFile(Path("readonly.flt").c_str(), "x", 1));
  EXPECT_FALSE(platform::ReplaceWholeFile(Path("busy.flt").c_str(), "x", 1));

  // The holder shares nothing, so reading the file back would fail while this handle is open.
  CloseHandle(holder);
  EXPECT_EQ(Read("busy.flt"), "[Main]\r\nTitle=busy\r\n");
  // Windows refuses to delete a read-only file, so the attribute is cleared before the test ends.
  SetFileAttributesA(Path("readonly.flt").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Read("readonly.flt"), "[Main]\r\nTitle=kept\r\n");
  EXPECT_EQ(Entries().size(), 2u);  // no temporary file left
}

// ReplaceFile failing half-way, as the system reports it. With
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the original has already gone to the
// backup name (when none is given, to a name of the system's choosing), and
// ours could not take its place; with ERROR_UNABLE_TO_MOVE_REPLACEMENT both
// kept their names.
DWORD g_injected = 0;
// Numbers the made-up backup names, so that repeated failures don't land on the same name.
int g_lost = 0;

// Without a backup name, the first moved original becomes "flight.flt.lost1"; such a file would
// show up in Entries().
BOOL WINAPI FailingReplaceFile(LPCSTR replaced, LPCSTR, LPCSTR backup, DWORD, LPVOID, LPVOID) {
  if (g_injected == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    const std::string away = backup != nullptr ? std::string(backup)
                                               : std::string(replaced) + ".lost" + std::to_string(++g_lost);
    if (!MoveFileExA(replaced, away.c_str(), MOVEFILE_REPLACE_EXISTING)) return TRUE;  // the test then fails
  }
  // Set last, because the move above may change the thread's last error.
  SetLastError(g_injected);
  return FALSE;
}

TEST_F(FileStoreTest, AReplacementThatFailsHalfWayLeavesAFlightUnderItsName) {
  struct Case {
    DWORD error;
    bool replaced;         // ReplaceWholeFile's answer
    const char* contents;  // the flight's afterwards
  };
  const Case cases[] = {
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, "[Main]\r\nTitle=simulator's\r\n"},  // the original restored
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT, true, "[Main]\r\nTitle=ours\r\n"},  // ours renamed over it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Puts the starting contents back for each row, while the failing function is not installed.
    Write("flight.flt", "[Main]\r\nTitle=simulator's\r\n");
    g_injected = c.error;
    platform::win32::SetReplaceFileFunction(FailingReplaceFile);
    const std::string ours = "[Main]\r\nTitle=ours\r\n";
    const bool replaced = platform::ReplaceWholeFile(Path("flight.flt").c_str(), ours.data(), ours.size());
    // Must come before the next row's Write, which needs a replace that works.
    platform::win32::SetReplaceFileFunction(nullptr);
    EXPECT_EQ(replaced, c.replaced);
    std::string contents;
    EXPECT_EQ(platform::ReadWholeFile(Path("flight.flt").c_str(), &contents), platform::FileReadStatus::kRead);
    EXPECT_EQ(contents, c.contents);
    EXPECT_EQ(Entries(), std::vector<std::string>{"flight.flt"});  // no temporary or backup file left
    // Removes leftovers, so that one failing row doesn't spoil the listing of the next.
    for (const std::string& name : Entries()) {
      if (name != "flight.flt") DeleteFileA(Path(name.c_str()).c_str());
    }
  }
}

}  // namespace
