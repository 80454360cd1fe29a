// The modules' log in the simulator and in the 32-bit stand-in host:
// zentasys.dll loaded the way the simulator loads it writes its log file
// beside itself (the previous load's kept), and the host takes the same lines
// from the DLL's debug output inside its own process, under the module's name.
// Then the file's rules through this program's own platform layer: its bound,
// and a file that cannot be written.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/LogFile.h"
#include "simhost/Simulation.h"
#include "support/FileBytes.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

// One load of zentasys.dll from this program's folder, flown for a few
// frames with a config.ini holding one fault; what the host's log book took.
std::vector<simhost::ModuleLogBook::Record> FlyOnce(const std::string& simFolder) {
  simhost::Simulation sim(simFolder);
  std::string error;
  EXPECT_TRUE(sim.Load(wintest::ProgramFolder() + "zentasys.dll", &error)) << error;
  sim.RunFor(0.5, 1.0 / 30.0);
  sim.UnloadAll();
  return sim.Log().Records();
}

TEST(ModuleLogUnderWine, TheDllsLinesReachTheHostAndItsLogFileAndTheLoadBeforeIsKept) {
  wintest::TempFolder sim;
  ASSERT_FALSE(sim.path().empty());
  fs::create_directories(fs::path(sim.path()) / "Ralvi" / "Zenta" / "Config");
  std::ofstream(fs::path(sim.path()) / "Ralvi" / "Zenta" / "Config" / "config.ini", std::ios::binary)
      << "[Autopilot]\r\nBankLimit=thirty\r\n";
  ASSERT_TRUE(wintest::SetSimulatorExePath(sim.path() + "\\"));
  const std::string file = wintest::ProgramFolder() + "zentasys.log";
  const std::string previous = wintest::ProgramFolder() + "zentasys.previous.log";
  DeleteFileA(file.c_str());
  DeleteFileA(previous.c_str());

  const auto first = FlyOnce(sim.path() + "\\");
  size_t found = 0;
  for (const auto& record : first) {
    EXPECT_EQ(record.module, "zentasys") << record.line;
    if (record.line.rfind("error: ", 0) == 0 && record.line.find("BankLimit=thirty") != std::string::npos) ++found;
  }
  EXPECT_EQ(found, 1u);
  const std::string firstFile = testfiles::ReadBytes(file);
  EXPECT_NE(firstFile.find("zentasys log opened: " + wintest::ProgramFolder() + "zentasys.dll"), std::string::npos);
  EXPECT_NE(firstFile.find("[Autopilot] BankLimit=thirty is not a number"), std::string::npos) << firstFile;
  EXPECT_NE(firstFile.find("\r\n"), std::string::npos);
  EXPECT_EQ(GetFileAttributesA(previous.c_str()), INVALID_FILE_ATTRIBUTES);  // nothing before the first load

  // The next load (an aircraft change, a restart after a crash) starts a new
  // file and keeps this one.
  std::ofstream(fs::path(sim.path()) / "Ralvi" / "Zenta" / "Config" / "config.ini", std::ios::binary)
      << "[Autopilot]\r\nBankLimit=twenty\r\n";
  FlyOnce(sim.path() + "\\");
  EXPECT_EQ(testfiles::ReadBytes(previous), firstFile);
  const std::string secondFile = testfiles::ReadBytes(file);
  EXPECT_NE(secondFile.find("BankLimit=twenty"), std::string::npos);
  EXPECT_EQ(secondFile.find("BankLimit=thirty"), std::string::npos);
}

// This program is the module here: its file is <program>.log beside it.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::CloseLogFile();
    char self[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    const std::string stem = std::string(self).substr(0, std::string(self).rfind('.'));
    m_file = stem + ".log";
    m_previous = stem + ".previous.log";
    DeleteFileA(m_file.c_str());
    DeleteFileA(m_previous.c_str());
  }
  void TearDown() override { platform::CloseLogFile(); }
  std::string m_file;
  std::string m_previous;
};

TEST_F(LogFileTest, AFileStopsAtItsBoundWithALineSayingSo) {
  ASSERT_TRUE(platform::OpenLogFile());
  const std::string text(400, 'x');
  for (int i = 0; i < 4000; ++i) platform::Log("line %d %s", i, text.c_str());  // about 1.7 MB
  platform::CloseLogFile();
  const std::string bytes = testfiles::ReadBytes(m_file);
  EXPECT_LE(bytes.size(), platform::kLogFileBytes);
  EXPECT_GT(bytes.size(), platform::kLogFileBytes - 1000);
  const std::string notice = "the log file is full; later lines go to the debug output only\r\n";
  ASSERT_GE(bytes.size(), notice.size());
  EXPECT_EQ(bytes.substr(bytes.size() - notice.size()), notice);
  EXPECT_EQ(bytes.find(notice), bytes.size() - notice.size());  // said once
  EXPECT_NE(bytes.find("line 0 x"), std::string::npos);
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenCostsTheFileOnly) {
  // Another process holding the file: it can be neither set aside nor written.
  HANDLE held = CreateFileA(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(platform::OpenLogFile());
  platform::Log("still logged to the debug output");
  platform::CloseLogFile();
  CloseHandle(held);
  EXPECT_EQ(testfiles::ReadBytes(m_file), "");
  EXPECT_EQ(GetFileAttributesA(m_previous.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(LogFileTest, APreviousFileThatCannotBeReplacedKeepsTheLoadBeforeIt) {
  ASSERT_TRUE(platform::OpenLogFile());
  platform::Log("first load");
  platform::CloseLogFile();
  ASSERT_TRUE(platform::OpenLogFile());
  platform::Log("second load");
  platform::CloseLogFile();
  // The copy of the load before the last one is open in a viewer that does
  // not let it go: it cannot be replaced.
  HANDLE viewer = CreateFileA(m_previous.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(platform::OpenLogFile());
  platform::Log("third load");
  platform::CloseLogFile();
  CloseHandle(viewer);
  const std::string current = testfiles::ReadBytes(m_file);
  EXPECT_NE(current.find("second load"), std::string::npos) << current;
  EXPECT_NE(current.find("third load"), std::string::npos) << current;
  EXPECT_LT(current.find("second load"), current.find("third load"));
  EXPECT_NE(testfiles::ReadBytes(m_previous).find("first load"), std::string::npos);
}

}  // namespace
