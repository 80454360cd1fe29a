#include "platform/FileStore.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/WinTestSupport.h"

namespace {

class FileStoreTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return m_folder.path() + "\\" + name; }

  std::string Read(const char* name) const {
    std::string contents;
    EXPECT_EQ(platform::ReadWholeFile(Path(name).c_str(), &contents), platform::FileReadStatus::kRead);
    return contents;
  }

  void Write(const char* name, const std::string& contents) const {
    ASSERT_TRUE(platform::ReplaceWholeFile(Path(name).c_str(), contents.data(), contents.size()));
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_folder.path() + "\\*").c_str(), &found);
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
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  Write("flight.flt", "[Main]\r\n[Ralvi Zenta]\r\nAP_BankH=1.000000\r\n");

  EXPECT_EQ(Read("flight.flt"), "[Main]\r\n[Ralvi Zenta]\r\nAP_BankH=1.000000\r\n");
  const DWORD attributes = GetFileAttributesA(path.c_str());
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"flight.flt"});  // no temporary file left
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

  CloseHandle(holder);
  EXPECT_EQ(Read("busy.flt"), "[Main]\r\nTitle=busy\r\n");
  SetFileAttributesA(Path("readonly.flt").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Read("readonly.flt"), "[Main]\r\nTitle=kept\r\n");
  EXPECT_EQ(Entries().size(), 2u);  // no temporary file left
}

}  // namespace
