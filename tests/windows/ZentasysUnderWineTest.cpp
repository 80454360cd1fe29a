// zentasys.dll loaded by the stand-in host the way the simulator loads it,
// with Windows itself behind the module's platform layer: the registry gives
// the simulator folder and so config.ini, a change notification sees the
// flight save, the profile writer adds the module's section to the flight.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "simhost/FlightFiles.h"
#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "support/FileBytes.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSec = 1.0 / 30.0;
class ZentasysUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("zentasys-wine-" + std::to_string(GetCurrentProcessId()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    m_flights = m_root / "Flights";
    fs::create_directories(m_flights);
    fs::create_directories(m_root / "Ralvi" / "Zenta" / "Config");
    std::ofstream(m_root / "Ralvi" / "Zenta" / "Config" / "config.ini", std::ios::binary)
        << "[Autopilot]\r\nBankCoeffP=1234.5\r\n";
    ASSERT_TRUE(wintest::SetSimulatorExePath(m_root.string()));
    m_sim = std::make_unique<simhost::Simulation>(m_root.string());
    selectFlight("start");
    std::string error;
    ASSERT_TRUE(m_sim->Load(wintest::ProgramFolder() + "zentasys.dll", &error)) << error;
  }
  void TearDown() override {
    m_sim.reset();
    wintest::ClearSimulatorExePath();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  // The host names flights in its own form: backslashes, no extension.
  void selectFlight(const std::string& name) { m_sim->Host().SetCurrentFlight((m_flights / name).string()); }

  // Saves a flight as the simulator does: names it current, then writes it whole.
  bool saveFlight(const std::string& name) {
    selectFlight(name);
    std::ofstream out(m_flights / (name + ".flt"), std::ios::binary | std::ios::trunc);
    out << "[Main]\r\nTitle=Zenta test flight\r\n";
    return static_cast<bool>(out);
  }

  // Frames on simulated time, with this thread's messages (the module's
  // timers) dispatched between them and real time passing for the change
  // notification, until `done` holds or `realMs` have passed.
  template <typename Done>
  void runFramesUntil(uint32_t realMs, Done done) {
    wintest::PumpMessagesFor(realMs, [&] {
      m_sim->Step(kFrameSec);
      return done();
    });
  }

  fs::path m_root;
  fs::path m_flights;
  std::unique_ptr<simhost::Simulation> m_sim;
};

TEST_F(ZentasysUnderWine, FindsConfigIniBelowTheRegistrysSimulatorFolder) {
  // The panel's copy of the roll gain comes from config.ini (default 2000).
  EXPECT_EQ(m_sim->Host().NamedVars().GetByName("BankKP", simhost::UnitsId("number")), 1234.5);
}

TEST_F(ZentasysUnderWine, RunsFramesLookingUpEveryTokenInOrderAndUnloadsCleanly) {
  EXPECT_EQ(m_sim->Host().KeyHandlerCount(), 1u);
  EXPECT_EQ(m_sim->Host().NamedVars().Entries().size(), 100u);
  const uint64_t before = m_sim->Host().Count().lookupVarCalls;
  for (int frame = 0; frame < 30; ++frame) m_sim->Step(kFrameSec);
  EXPECT_EQ(m_sim->Host().Count().lookupVarCalls - before, 30u * 908u);
  EXPECT_EQ(m_sim->Host().Count().lookupVarOutOfOrder, 0u);
  m_sim->UnloadAll();
  EXPECT_TRUE(m_sim->Leaks().empty());
  EXPECT_EQ(m_sim->Host().KeyHandlerCount(), 0u);
  EXPECT_EQ(m_sim->Host().EventHookCount(), 0u);
}

TEST_F(ZentasysUnderWine, FlightSaveSeenByTheFolderWatchGetsThePanelSection) {
  m_sim->Host().NamedVars().SetByName("AP_BankH", 12.5, simhost::UnitsId("number"));
  for (int frame = 0; frame < 10; ++frame) m_sim->Step(kFrameSec);
  ASSERT_TRUE(saveFlight("Saved"));

  const fs::path saved = m_flights / "Saved.flt";
  runFramesUntil(5000,
                 [&] { return testfiles::ReadBytes(saved.string()).find("[Ralvi Zenta]") != std::string::npos; });
  const std::string text = testfiles::ReadBytes(saved.string());
  EXPECT_EQ(text.rfind("[Main]\r\nTitle=Zenta test flight\r\n", 0), 0u) << "the simulator's part changed";
  EXPECT_NE(text.find("[Ralvi Zenta]"), std::string::npos);
  EXPECT_NE(text.find("AP_BankH=12.500000"), std::string::npos);

  // The exit save the simulator writes at the end of the session gets the
  // section too; it lies in the current flight's folder under the fallback
  // name, as there is no language.dll in this simulator folder.
  ASSERT_TRUE(simhost::SaveExitFlight(m_sim->Host(), ""));
  m_sim->UnloadAll();
  EXPECT_NE(testfiles::ReadBytes((m_flights / "previous flight.flt").string()).find("AP_BankH=12.500000"), std::string::npos);
}

}  // namespace
