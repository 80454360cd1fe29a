// A save into a flight file under the faults a user's disk and simulator can
// bring: whatever happens, the flight is never truncated or corrupted and no
// temporary file is left beside it.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FileFaults.h"
#include "zentasys/frame/ProfileFile.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

class FlightFileStressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zenta-stress-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_flight = m_folder + "/stress.flt";
  }
  void TearDown() override {
    filefaults::Disarm();
    for (const std::string& name : Entries(m_folder)) unlink((m_folder + "/" + name).c_str());
    rmdir(m_folder.c_str());
  }

  // Stores two keys into the flight as the module does: one batch.
  bool Save() {
    CProfileFile file(m_flight.c_str());
    ProfileWriteBatch batch(&file);
    WriteProfileString(&file, "Ralvi Zenta", "AP_BankH", "1.000000");
    WriteProfileString(&file, "Ralvi Zenta", "DragChute", "0.000000");
    return batch.Commit();
  }

  std::string m_folder;
  std::string m_flight;
};

const char kFlight[] = "\r\n[Main]\r\nTitle=Stress\r\n\r\n[SimVars.0]\r\nLatitude=N55\xB0 58'\r\n";

TEST_F(FlightFileStressTest, AFullDiskLeavesTheFlightAsItWas) {
  const filefaults::Fault faults[] = {filefaults::Fault::kNoSpaceOnWrite, filefaults::Fault::kNoSpaceOnRename};
  for (const filefaults::Fault fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    WriteBytes(m_flight, kFlight);
    filefaults::Arm(fault);
    EXPECT_FALSE(Save());
    EXPECT_GE(filefaults::Hits(), 1);
    filefaults::Disarm();
    EXPECT_EQ(ReadBytes(m_flight), kFlight);
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"stress.flt"});
  }
}

TEST_F(FlightFileStressTest, AFlightTheSimulatorRewritesWhileOursIsWrittenKeepsTheSimulatorsContent) {
  WriteBytes(m_flight, kFlight);
  const std::string rewritten = std::string(kFlight) + "\r\n[Fuel.0]\r\nLeftMain=50.0\r\n";
  filefaults::DuringTemporaryWrite([&] { WriteBytes(m_flight, rewritten); });
  EXPECT_FALSE(Save());
  EXPECT_EQ(filefaults::Hits(), 1);
  EXPECT_EQ(ReadBytes(m_flight), rewritten);
  EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"stress.flt"});
  // The next save, once the simulator is done, lands.
  EXPECT_TRUE(Save());
  EXPECT_EQ(ReadBytes(m_flight).substr(0, rewritten.size()), rewritten);
}

TEST_F(FlightFileStressTest, LargeFilesAndNulBytesKeepEveryOtherByte) {
  std::string large = kFlight;
  large.reserve(10u * 1024u * 1024u + 64u);
  for (int i = 0; large.size() < 10u * 1024u * 1024u; ++i) {
    large += "[Waypoint." + std::to_string(i) + "]\r\nData=" + std::string(200, static_cast<char>('a' + i % 26)) +
             "\r\n";
  }
  std::string withNul = std::string(kFlight) + "[Odd]\r\nBinary=a\0b\0c\r\n";
  withNul.insert(withNul.size() - 2, std::string("\0\0", 2));
  for (const std::string& original : {large, withNul}) {
    WriteBytes(m_flight, original);
    ASSERT_TRUE(Save());
    const std::string saved = ReadBytes(m_flight);
    const std::string joint = original.compare(original.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\r\n\r\n";
    EXPECT_EQ(saved, original + joint + "[Ralvi Zenta]\r\nAP_BankH=1.000000\r\nDragChute=0.000000\r\n");
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"stress.flt"});
  }
}

}  // namespace
