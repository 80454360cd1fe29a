// zentasys.dll in a code page 1251 Windows (run through in-cp1251.sh): a
// simulator folder with a Cyrillic name, config.ini and the sound definitions
// in CP1251 with Cyrillic comments and a Cyrillic wave name, and a flight
// "Полёт 1" saved and restored. All paths are ANSI (CP1251) bytes, as the
// simulator and Windows' ANSI functions hand them over.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "simhost/Simulation.h"
#include "simhost/Units.h"
#include "support/FileBytes.h"
#include "windows/WinTestSupport.h"

namespace {

// Code page 1251 bytes.
const std::string kSimulator = "\xD1\xE8\xEC\xF3\xEB\xFF\xF2\xEE\xF0";        // "Симулятор"
const std::string kFlight = "\xCF\xEE\xEB\xB8\xF2 1";                          // "Полёт 1"
const std::string kSounds = "\xC7\xE2\xF3\xEA\xE8";                            // "Звуки"
const std::string kHorn = "\xC3\xF3\xE4\xEE\xEA";                              // "Гудок"
const std::string kComment = "; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8\r\n";     // "; Настройки"

::testing::AssertionResult Logged(simhost::Simulation& sim, const std::string& text) {
  std::string all;
  for (const auto& record : sim.Log().Records()) {
    if (record.line.find(text) != std::string::npos) return ::testing::AssertionSuccess();
    all += record.module + ": " + record.line + "\n";
  }
  return ::testing::AssertionFailure() << "no line with \"" << text << "\" in:\n" << all;
}

TEST(AnsiFlightUnderWine, ACyrillicSimulatorFolderAndFlightAreReadSavedAndRestored) {
  ASSERT_EQ(GetACP(), 1251u) << "run through in-cp1251.sh";
  wintest::TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string root = temp.path() + "\\" + kSimulator + "\\";
  const std::string aircraft = root + "Ralvi\\Zenta\\";
  const std::string flights = root + "Flights\\";
  for (const std::string& folder : {root, root + "Ralvi", aircraft, aircraft + "Config", aircraft + "Config\\" + kSounds,
                                    aircraft + "Sound", flights}) {
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
  }
  testfiles::WriteBytes(aircraft + "Config\\config.ini",
                        kComment + "[Autopilot]\r\nBankCoeffP=1234.5\r\n" + kComment +
                            "[Sound]\r\nEnable=True\r\nSoundConfig=" + kSounds + "\\" + kSounds + ".ini\r\n");
  testfiles::WriteBytes(aircraft + "Config\\" + kSounds + "\\" + kSounds + ".ini",
                        kComment + "[" + kHorn + "]\r\nfile=" + kHorn +
                            ".wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=PANEL_LIGHTS\r\nexpr1=&gt 0\r\n");
  testfiles::WriteBytes(aircraft + "Sound\\" + kHorn + ".wav", "RIFF");
  // As the installer writes it, no closing backslash.
  ASSERT_TRUE(wintest::SetSimulatorExePath(root.substr(0, root.size() - 1)));
  const int32_t number = simhost::UnitsId("number");

  {
    simhost::Simulation sim(root);
    sim.Host().SetCurrentFlight(flights + kFlight);
    std::string error;
    ASSERT_TRUE(sim.Load(wintest::ProgramFolder() + "zentasys.dll", &error)) << error;
    // config.ini found below the Cyrillic folder, its sound definitions read.
    EXPECT_EQ(sim.Host().NamedVars().GetByName("BankKP", number), 1234.5);
    EXPECT_TRUE(Logged(sim, "configuration read from " + aircraft + "Config\\config.ini"));
    EXPECT_TRUE(Logged(sim, "sound: 1 sounds from " + aircraft + "Config\\" + kSounds + "\\" + kSounds + ".ini"));

    sim.Host().NamedVars().SetByName("AP_BankH", 12.5, number);
    for (int frame = 0; frame < 10; ++frame) sim.Step(1.0 / 30.0);
    // The simulator saves "Полёт 1": names it current, writes it whole.
    testfiles::WriteBytes(flights + kFlight + ".flt", "[Main]\r\nTitle=" + kFlight + "\r\n");
    wintest::PumpMessagesFor(5000, [&] {
      sim.Step(1.0 / 30.0);
      return testfiles::ReadBytes(flights + kFlight + ".flt").find("[Ralvi Zenta]") != std::string::npos;
    });
    sim.UnloadAll();
  }
  const std::string saved = testfiles::ReadBytes(flights + kFlight + ".flt");
  EXPECT_EQ(saved.rfind("[Main]\r\nTitle=" + kFlight + "\r\n", 0), 0u) << "the simulator's part, CP1251 bytes kept";
  EXPECT_NE(saved.find("AP_BankH=12.500000"), std::string::npos) << saved;

  // A new session starting from "Полёт 1" restores the panel's state.
  simhost::Simulation sim(root);
  sim.Host().SetCurrentFlight(flights + kFlight);
  std::string error;
  ASSERT_TRUE(sim.Load(wintest::ProgramFolder() + "zentasys.dll", &error)) << error;
  EXPECT_EQ(sim.Host().NamedVars().GetByName("AP_BankH", number), 12.5);
  EXPECT_TRUE(Logged(sim, "restoring the systems from " + flights + kFlight + ".flt"));
  sim.UnloadAll();
}

}  // namespace
