/*
 * Checks how CSystemSaveLoad creates the handles of the panel's hundred named variables, publishes
 * the autopilot coefficients on Start, and moves the stored variables to and from the "[Ralvi
 * Zenta]" section of a flight file. A test sets values in the host fixture, runs one step of the
 * system and then examines the host's call record or the file text. Configuration has to be loaded
 * before the system is built, because its autopilot section is passed to the constructor. The
 * handles sit in the global g_namedVars, so only one system may be alive at a time.
 */
#include "zentasys/systems/CSystemSaveLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/HostFixture.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/Configuration.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

using namespace std::string_literals;

const char* const kCoefficientNames[] = {"PitchKD", "PitchKP", "PitchKI", "BankKD", "BankKP",
                                         "BankKI",  "AltKD",   "AltKP",   "AltKI"};

// The keys of one section, in file order ("name=value" lines only).
std::vector<std::pair<std::string, std::string>> SectionKeys(const std::string& text, const std::string& section) {
  // Reads the text itself instead of going through CProfileFile, so the saved bytes are judged
  // independently. Duplicate keys are kept, section names must match exactly, and a second section
  // of the same name would add its keys too.
  std::vector<std::pair<std::string, std::string>> keys;
  bool inside = false;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    // A last line without a line feed runs to the end of the text; begin then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    // Files written with CR LF would otherwise leave a carriage return at the end of each value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    begin = end + 1;
    if (!line.empty() && line[0] == '[') {
      // Any line that starts with a bracket ends the current section, even when its header is
      // malformed.
      inside = line == "[" + section + "]";
    } else if (inside) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) keys.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
  }
  return keys;
}

class CSystemSaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(configPath, kPathChars, "%s", m_folder.HostPath("config.ini").c_str());
  }
  void TearDown() override {
    // The system goes before the configuration because it was given a pointer into it.
    m_system.reset();
    m_configuration.reset();
    configPath[0] = '\0';
  }

  // Call this before building the system: until a configuration is loaded, Tuning gives null.
  void LoadConfig(const std::string& text) {
    m_folder.Write("config.ini", text);
    m_configuration = std::make_unique<Configuration>();
    LoadConfiguration(*m_configuration);
  }

  // The section the module hands the system: the loaded configuration's, or none.
  const APIConfigAutopilot* Tuning() const { return m_configuration ? &m_configuration->autopilot : nullptr; }

  std::unique_ptr<CProfileFile> Flight(const std::string& name) {
    return std::make_unique<CProfileFile>(m_folder.HostPath(name).c_str());
  }

  // The panel's values, in numbers as every flight variable is kept.
  void SetVar(const std::string& name, double value) { m_host.SetVar(name, value); }
  double Var(const std::string& name) { return m_host.Var(name); }
  size_t SetCalls() { return m_host.Asked().SetCount(); }

  // Declared first and therefore destroyed last, after the system and the files that the tests use
  // with it.
  testhost::HostFixture m_host{ImportTable};
  TempFolder m_folder;
  std::unique_ptr<Configuration> m_configuration;
  std::unique_ptr<CSystemSaveLoad> m_system;
};

TEST_F(CSystemSaveLoadTest, ConstructionRegistersTheHundredNamesInIndexOrderAndSharesExistingOnes) {
  // The name exists in the host before the system is built, so the system must take over its id
  // and leave its value alone. That is why 99 names are registered below and kApKv is left out of
  // the expected list.
  const int32_t shared = m_host.SetVar("AP KV", 1.0);  // another gauge came first
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());

  const auto& registered = m_host.Asked().registeredNames;
  ASSERT_EQ(registered.size(), 99u);
  std::vector<std::string> expected;
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    if (i != kApKv) expected.push_back(kPanelVariableNames[i]);
  }
  EXPECT_EQ(registered, expected);
  ASSERT_NE(g_namedVars[kApKv], nullptr);
  EXPECT_EQ(g_namedVars[kApKv]->id, shared);
  EXPECT_EQ(Var("AP KV"), 1.0);

  m_system.reset();
  for (CNamedVar* var : g_namedVars) EXPECT_EQ(var, nullptr);
  EXPECT_TRUE(m_host.Asked().unregisteredNames.empty()) << "the host keeps zentasys's variables";
}

TEST_F(CSystemSaveLoadTest, StartOverwritesTheNineCoefficientsFromTheConfiguration) {
  // Only two of the nine coefficients are in the file; the other seven must come from the
  // configuration's defaults.
  LoadConfig("[Autopilot]\nBankCoeffP=1234.5\nAltholdCoeffI=-2\n");
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  for (const char* name : kCoefficientNames) SetVar(name, 999.0);
  // Drops the record so far, so that the nine calls counted below are those made by Start.
  m_host.Asked().typedCalls.clear();

  m_system->Start();

  // Parallel to kCoefficientNames: BankKP at index 4 takes 1234.5 and AltKI at index 8 takes -2
  // from the file, while PitchKD at index 0 is the default 150.
  const double expected[] = {150.0, 40.0, 10.0, 70.0, 1234.5, 1.0, 50.0, 50.0, -2.0};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Var(kCoefficientNames[i]), expected[i]) << i;
  const auto& calls = m_host.Asked().typedCalls;
  ASSERT_EQ(calls.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_TRUE(calls[i].isSet);
    EXPECT_EQ(calls[i].id, m_host.VarId(kCoefficientNames[i])) << "publication order";
    EXPECT_EQ(calls[i].units, testhost::HostFixture::Units("number"));
  }
}

TEST_F(CSystemSaveLoadTest, SaveStateWritesTheEightyNineStoredVariablesAsSixDecimals) {
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    // Ties each value to its index, so a value saved under the wrong name is noticed: index 1
    // gives 1.5 and index 99 gives 99.5.
    SetVar(kPanelVariableNames[i], static_cast<double>(i) + 0.5);
  }
  // Replaces the 0.5 of index 0, so that a negative number is written as well.
  SetVar("AP_BankH", -12.0);
  m_folder.Write("saved.flt", "[Main]\r\nTitle=My flight\r\n\r\n[Ralvi Zenta]\r\nAP_Mode=3\r\n");
  auto flight = Flight("saved.flt");

  m_system->SaveState(flight.get());

  const std::string text = m_folder.Read("saved.flt");
  EXPECT_EQ(text.rfind("[Main]\r\nTitle=My flight\r\n", 0), 0u) << "other sections stay as they were";
  const auto keys = SectionKeys(text, "Ralvi Zenta");
  ASSERT_EQ(keys.size(), 90u);  // the autopilot's key that was there, then 89
  EXPECT_EQ(keys[0].first, "AP_Mode");
  std::vector<std::string> expectedNames;
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    if (IsStoredWithFlight(i)) expectedNames.push_back(kPanelVariableNames[i]);
  }
  // A hundred variables less the two chute variables and the nine coefficients.
  ASSERT_EQ(expectedNames.size(), 89u);
  // Starts at 1 to pass over the AP_Mode key that was in the file before, which shifts the saved
  // names by one.
  for (size_t k = 1; k < keys.size(); ++k) {
    EXPECT_EQ(keys[k].first, expectedNames[k - 1]);
    for (const char* excluded : {"DragChute", "ChuteReady", "PitchKD", "PitchKP", "PitchKI", "BankKD", "BankKP",
                                 "BankKI", "AltKD", "AltKP", "AltKI"}) {
      EXPECT_NE(keys[k].first, excluded);
    }
  }
  EXPECT_EQ(keys[1].second, "-12.000000");
  EXPECT_EQ(keys[2].second, "1.500000");  // "AP bok on", index 1
  EXPECT_EQ(keys.back().second, "99.500000");
}

TEST_F(CSystemSaveLoadTest, ValuesWrittenBySaveStateComeBackWithSixDecimals) {
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    // A third has no exact six-decimal form: index 0 comes back as 0.333333, about 3.3e-7 off, far
    // outside the 1e-9 tolerance used below. The test therefore sees the rounding itself.
    SetVar(kPanelVariableNames[i], 1.0 / 3.0 + static_cast<double>(i) * 1000.0);
  }
  auto flight = Flight("round.flt");
  m_system->SaveState(flight.get());
  // Wipes the host's values, so a stored one can only return from the file, and an unstored one
  // has to stay at -1.
  for (size_t i = 0; i < kPanelVariableCount; ++i) SetVar(kPanelVariableNames[i], -1.0);

  m_system->LoadState(flight.get());

  for (size_t i = 0; i < kPanelVariableCount; ++i) {
    const double expected = IsStoredWithFlight(i) ? std::round((1.0 / 3.0 + i * 1000.0) * 1e6) / 1e6 : -1.0;
    EXPECT_NEAR(Var(kPanelVariableNames[i]), expected, 1e-9) << kPanelVariableNames[i];
  }
}

TEST_F(CSystemSaveLoadTest, LoadStateKeepsTheHostValueForMissingKeysAndReadsTheLeadingNumber) {
  struct Case {
    const char* flight;  // file text; null: no file at all
    double apBankH;      // the value held before: 4
  };
  // An absent key keeps the 4, but a key that is present without a number gives 0. A number too
  // large for a double, such as 1e400, stops at the largest finite double and does not become
  // infinity.
  const Case cases[] = {
      {nullptr, 4.0},
      {"[Main]\nTitle=x\n", 4.0},                       // no section
      {"[Ralvi Zenta]\nAP bok on=1\n", 4.0},            // no key
      {"[Ralvi Zenta]\nAP_BankH=not FOUND\n", 4.0},     // the missing-key marker, any case
      {"[Ralvi Zenta]\nAP_BankH=abc\n", 0.0},           // not a number
      {"[Ralvi Zenta]\nAP_BankH=\n", 0.0},
      {"[Ralvi Zenta]\nAP_BankH=12abc\n", 12.0},
      {"[ralvi zenta]\nap_bankh= -3.250000 \n", -3.25},
      {"[Ralvi Zenta]\nAP_BankH=1e400\n", 1.7976931348623157e308},
  };
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  for (const Case& c : cases) {
    if (c.flight != nullptr) m_folder.Write("case.flt", c.flight);
    auto flight = Flight(c.flight != nullptr ? "case.flt" : "missing.flt");
    SetVar("AP_BankH", 4.0);
    // Taken after SetVar, so the difference below counts only the sets made by LoadState.
    const size_t setsBefore = SetCalls();

    m_system->LoadState(flight.get());

    EXPECT_EQ(Var("AP_BankH"), c.apBankH) << (c.flight ? c.flight : "(no file)");
    // Every stored variable is read and set again, changed or not.
    EXPECT_EQ(SetCalls() - setsBefore, 89u);
  }
}

TEST_F(CSystemSaveLoadTest, LoadStateLeavesTheUnstoredVariablesAlone) {
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  SetVar("DragChute", 7.0);
  SetVar("BankKP", 2000.0);
  // The file offers values for three variables that are not stored with a flight, as a hand-edited
  // file might; none may reach the host.
  m_folder.Write("edited.flt", "[Ralvi Zenta]\nDragChute=1\nBankKP=5\nChuteReady=1\n");
  auto flight = Flight("edited.flt");
  m_system->LoadState(flight.get());
  EXPECT_EQ(Var("DragChute"), 7.0);
  EXPECT_EQ(Var("BankKP"), 2000.0);
  EXPECT_EQ(Var("ChuteReady"), 0.0);
}

TEST_F(CSystemSaveLoadTest, WithoutHostTablesOrHandlesNothingBreaks) {
  // With no host tables, the test for these calls is that they return. SaveState and LoadState
  // must also accept a null flight.
  m_host.Uninstall();
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  m_system->Start();
  auto flight = Flight("nohost.flt");
  m_system->LoadState(flight.get());
  m_system->SaveState(nullptr);
  m_system->LoadState(nullptr);
  m_system->Update();

  // A handle that could not be allocated is a null entry; its users skip it.
  m_host.Install();
  m_system.reset();  // the handles belong to one system at a time
  // Assigning without the reset would build the new system first and then destroy the old one,
  // which sets the entries of g_namedVars to null.
  m_system = std::make_unique<CSystemSaveLoad>(Tuning());
  delete g_namedVars[kApBankH];
  g_namedVars[kApBankH] = nullptr;
  m_system->SaveState(flight.get());
  const auto keys = SectionKeys(m_folder.Read("nohost.flt"), "Ralvi Zenta");
  // One fewer than the usual 89, because the variable without a handle is left out and the others
  // are still saved.
  EXPECT_EQ(keys.size(), 88u);
  m_system->LoadState(flight.get());
  EXPECT_TRUE(m_host.Asked().unregisteredNames.empty());
}

}  // namespace
