// The module saving into flight files under the faults a user's disk and
// simulator can bring. Whatever happens, the simulator's flight is never
// truncated or corrupted, no temporary file is left beside it, the module
// keeps running (and saves again once it can), and its log says what
// happened.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "simhost/FlightFiles.h"
#include "support/FileBytes.h"
#include "support/FileFaults.h"
#include "tests/zentasys/HostedZentasys.h"

namespace {

const char kSimulatorFlight[] = "\r\n[Main]\r\nTitle=Stress\r\n\r\n[SimVars.0]\r\nLatitude=N55\xB0 58'\r\n";

using testfiles::ReadBytes;
using testfiles::WriteBytes;

class FlightFileStressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_template = m_module.Local("template.flt");
    WriteBytes(m_template, kSimulatorFlight);
    m_module.Load("start");
    m_module.SetNumber("AP_BankH", 12.5);
    m_module.Frames(3);
  }
  void TearDown() override { filefaults::Disarm(); }

  // The simulator saves "Saved" in place with `content`.
  void SimulatorSaves(const std::string& content) {
    WriteBytes(m_template, content);
    ASSERT_TRUE(simhost::SaveFlight(m_module.host, m_module.Flights(), "Saved", m_template));
  }
  std::string Saved() const { return ReadBytes(m_module.Local("Flights/Saved.flt")); }
  std::vector<std::string> FlightsFolder() const { return testfiles::FolderEntries(m_module.Flights()); }

  HostedZentasys m_module;
  std::string m_template;
};

TEST_F(FlightFileStressTest, AFullDiskLeavesTheFlightAsTheSimulatorWroteItUntilTheNextSave) {
  const filefaults::Fault faults[] = {filefaults::Fault::kNoSpaceOnWrite, filefaults::Fault::kNoSpaceOnRename};
  for (const filefaults::Fault fault : faults) {
    SCOPED_TRACE(fault == filefaults::Fault::kNoSpaceOnWrite ? "at write" : "at rename");
    filefaults::Arm(fault);
    SimulatorSaves(kSimulatorFlight);
    m_module.Frame();
    EXPECT_GE(filefaults::Hits(), 1);
    filefaults::Disarm();
    EXPECT_EQ(Saved(), kSimulatorFlight);
    EXPECT_EQ(FlightsFolder(), std::vector<std::string>{"Saved.flt"});
    EXPECT_EQ(m_module.LinesContaining("error: save failed: " + m_module.HostFlights() + "\\Saved.flt"), 1u);
    // The module runs on, and the simulator's next save lands.
    m_module.Frames(5);
    SimulatorSaves(kSimulatorFlight);
    m_module.Frame();
    EXPECT_EQ(m_module.SavedValue("Saved.flt", "AP_BankH"), "12.500000");
    m_module.Frames(2);
    std::filesystem::remove(m_module.Local("Flights/Saved.flt"));
    m_module.Frames(2);
    m_module.os.ClearModuleLog();
  }
}

// A disk that stays full: one try and one error line per save of the
// simulator's, however many frames pass; the module's own temporary file is
// no save. The first save that works again says the one before had failed.
TEST_F(FlightFileStressTest, ADiskThatStaysFullIsTriedOncePerSimulatorSave) {
  const filefaults::Fault faults[] = {filefaults::Fault::kNoSpaceOnWrite, filefaults::Fault::kNoSpaceOnRename};
  for (const filefaults::Fault fault : faults) {
    SCOPED_TRACE(fault == filefaults::Fault::kNoSpaceOnWrite ? "at write" : "at rename");
    m_module.os.ClearModuleLog();
    filefaults::Arm(fault);
    SimulatorSaves(kSimulatorFlight);
    m_module.Frame();
    const int hitsOfOneTry = filefaults::Hits();
    ASSERT_GE(hitsOfOneTry, 1);
    m_module.Frames(300);
    EXPECT_EQ(filefaults::Hits(), hitsOfOneTry);
    SimulatorSaves(kSimulatorFlight);  // the simulator saves again: one more try, still full
    m_module.Frames(300);
    EXPECT_EQ(filefaults::Hits(), 2 * hitsOfOneTry);
    EXPECT_EQ(m_module.LinesContaining("error: save failed: " + m_module.HostFlights() + "\\Saved.flt"), 2u);
    EXPECT_EQ(m_module.LinesContaining("flight folder changed"), 0u);
    EXPECT_EQ(Saved(), kSimulatorFlight);
    EXPECT_EQ(FlightsFolder(), std::vector<std::string>{"Saved.flt"});
    // Space again, but no save of the simulator's: nothing is written.
    filefaults::Disarm();
    m_module.Frames(10);
    EXPECT_EQ(Saved(), kSimulatorFlight);
    SimulatorSaves(kSimulatorFlight);
    m_module.Frames(10);
    EXPECT_EQ(m_module.SavedValue("Saved.flt", "AP_BankH"), "12.500000");
    EXPECT_EQ(m_module.LinesContaining("the systems' state saved into " + m_module.HostFlights() +
                                       "\\Saved.flt (the simulator saved this flight; the previous save had failed)"),
              1u);
    EXPECT_EQ(m_module.LinesContaining("the previous save had failed"), 1u);
    std::filesystem::remove(m_module.Local("Flights/Saved.flt"));
    m_module.Frames(2);
  }
}

TEST_F(FlightFileStressTest, AFlightTheSimulatorRewritesWhileOursIsWrittenKeepsTheSimulatorsContent) {
  const std::string rewritten = std::string(kSimulatorFlight) + "\r\n[Fuel.0]\r\nLeftMain=50.0\r\n";
  filefaults::DuringTemporaryWrite([&] { WriteBytes(m_module.Local("Flights/Saved.flt"), rewritten); });
  SimulatorSaves(kSimulatorFlight);
  m_module.Frame();
  EXPECT_EQ(filefaults::Hits(), 1);
  EXPECT_EQ(Saved(), rewritten);  // ours was dropped, theirs kept
  EXPECT_EQ(m_module.LinesContaining("save failed"), 1u);
  // Their write is a change the module has not stored into yet: the next poll does.
  m_module.Frame();
  EXPECT_EQ(Saved().substr(0, rewritten.size()), rewritten);
  EXPECT_EQ(m_module.SavedValue("Saved.flt", "AP_BankH"), "12.500000");
  EXPECT_EQ(FlightsFolder(), std::vector<std::string>{"Saved.flt"});
}

TEST_F(FlightFileStressTest, AFolderThatDisappearsBeforeTheSaveIsNotMadeAgain) {
  SimulatorSaves(kSimulatorFlight);
  std::filesystem::remove_all(m_module.Flights());
  m_module.Frames(3);
  EXPECT_FALSE(std::filesystem::exists(m_module.Flights()));
  EXPECT_EQ(m_module.LinesContaining("nothing saved into " + m_module.HostFlights() +
                                     "\\Saved.flt: no readable flight file there"),
            1u);
}

TEST_F(FlightFileStressTest, LargeFlightsAndNulBytesKeepEveryByteTheSimulatorWrote) {
  std::string large = kSimulatorFlight;
  for (int i = 0; large.size() < 10u * 1024u * 1024u; ++i) {
    large += "[Waypoint." + std::to_string(i) + "]\r\nData=" + std::string(200, static_cast<char>('a' + i % 26)) +
             "\r\n";
  }
  std::string withNul = std::string(kSimulatorFlight) + "[Odd]\r\nBinary=a";
  withNul += std::string("\0b\0\0c\r\n", 8);
  for (const std::string& original : {large, withNul}) {
    SimulatorSaves(original);
    m_module.Frame();
    const std::string saved = Saved();
    ASSERT_GT(saved.size(), original.size());
    EXPECT_TRUE(saved.compare(0, original.size(), original) == 0);
    EXPECT_EQ(m_module.SavedValue("Saved.flt", "AP_BankH"), "12.500000");
    EXPECT_EQ(FlightsFolder(), std::vector<std::string>{"Saved.flt"});
    m_module.Frames(2);
  }
}

// Root may write any file; the user the simulator runs as may not write a
// read-only one. The save runs in a child process that has given up root.
TEST_F(FlightFileStressTest, AReadOnlyFlightIsNotWritten) {
  ASSERT_EQ(chmod(m_module.Flights().c_str(), 0777), 0);
  SimulatorSaves(kSimulatorFlight);
  ASSERT_EQ(chmod(m_module.Local("Flights/Saved.flt").c_str(), 0444), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t nogroup = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)) _exit(10);
    m_module.Frame();
    int status = 0;
    if (Saved() != kSimulatorFlight) status |= 1;
    if (FlightsFolder() != std::vector<std::string>{"Saved.flt"}) status |= 2;
    if (m_module.LinesContaining("error: save failed: " + m_module.HostFlights() + "\\Saved.flt") != 1) status |= 4;
    m_module.Frames(3);  // and runs on
    _exit(status);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: file changed, 2: temporary left, 4: no log line, 10: could not drop root";
}

}  // namespace
