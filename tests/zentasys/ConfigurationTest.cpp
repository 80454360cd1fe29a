/*
 * Checks how LoadConfiguration fills the common, autopilot and sound sections of a Configuration
 * from the file named by the global configPath. Each test writes its own config.ini into a
 * temporary folder, loads it and compares the fields. Defaults hold wherever a key, its section or
 * the whole file is absent, and they are applied anew on every load. Text that is present but
 * malformed follows rules of its own, which the case tables set out.
 */
#include "zentasys/frame/Configuration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/zentasys/TempFolder.h"
#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/sound/APIConfigSound.h"

namespace {

using namespace std::string_literals;

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override { std::snprintf(configPath, kPathChars, "%s", m_folder.HostPath("config.ini").c_str()); }
  // The path is global to the process, so without this the next test would begin with the path of
  // this one.
  void TearDown() override { configPath[0] = '\0'; }

  void WriteConfig(const std::string& text) { m_folder.Write("config.ini", text); }

  TempFolder m_folder;
};

const APIConfigAutopilot& Autopilot(const Configuration& c) { return c.autopilot; }
const APIConfigSound& Sound(const Configuration& c) { return c.sound; }

// The defaults of the manual's [Autopilot] table, written out by hand and
// compared field by field (not through the section's key table).
void ExpectAutopilotDefaults(const APIConfigAutopilot& a) {
  // The manual's numbers are whole and convert to double exactly, so the rows can be compared
  // without a tolerance.
  const struct {
    const char* key;
    double actual;
    double manual;
  } rows[] = {
      {"BankLimit", a.bankLimitDeg, 30},        {"AileronLimitPCT", a.aileronLimitPct, 45},
      {"BankCoeffP", a.bankCoeffP, 2000},       {"BankCoeffI", a.bankCoeffI, 1},
      {"BankCoeffD", a.bankCoeffD, 70},         {"ElevatorLimitPCT", a.elevatorLimitPct, 100},
      {"PitchCoeffP", a.pitchCoeffP, 40},       {"PitchCoeffI", a.pitchCoeffI, 10},
      {"PitchCoeffD", a.pitchCoeffD, 150},      {"AltholdCoeffP", a.altholdCoeffP, 50},
      {"AltholdCoeffI", a.altholdCoeffI, 200},  {"AltholdCoeffD", a.altholdCoeffD, 50},
      {"VorCoeffP", a.vorCoeffP, 20},           {"VorCoeffI", a.vorCoeffI, 1},
      {"VorCoeffD", a.vorCoeffD, 15},           {"ATCoeffP", a.atCoeffP, 310},
      {"ATCoeffI", a.atCoeffI, 1},              {"ATCoeffD", a.atCoeffD, 250},
      {"CrsCoeffP", a.crsCoeffP, 200},          {"CrsCoeffI", a.crsCoeffI, 10},
      {"CrsCoeffD", a.crsCoeffD, 30},
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.manual) << row.key;
}

TEST_F(ConfigurationTest, SectionsEnrolInContainerOrderAndLeaveWithIt) {
  {
    // The inner scope ends the configuration's life before the last check. The section list holds
    // plain pointers to its members, so any entry left behind would dangle.
    Configuration configuration;
    const std::vector<APIConfigBase*> expected = {&configuration.common, &configuration.autopilot,
                                                  &configuration.sound};
    EXPECT_EQ(std::vector<APIConfigBase*>(ConfigSections().begin(), ConfigSections().end()), expected);
    EXPECT_TRUE(Autopilot(configuration).enabled);
    EXPECT_TRUE(Sound(configuration).enabled);
  }
  EXPECT_TRUE(ConfigSections().empty());
}

TEST_F(ConfigurationTest, MissingFileLeavesEveryDefault) {
  Configuration configuration;
  // No config.ini has been written, so the path names a file that does not exist.
  LoadConfiguration(configuration);
  ExpectAutopilotDefaults(Autopilot(configuration));
  EXPECT_TRUE(Autopilot(configuration).enabled);
  EXPECT_TRUE(Sound(configuration).enabled);
  EXPECT_EQ(Sound(configuration).soundConfigFile, "");
  EXPECT_EQ(Sound(configuration).masterVolumeCb, 0);
  // The dictionaries are built without a file: two names with ids the host gives them.
  int32_t id = -1;
  EXPECT_TRUE(APIConfigCommon::Find(configuration.common.keyEventIds, "KEY_AUTOCOORD_SET", &id));
  EXPECT_EQ(id, 0x101A2);
  EXPECT_TRUE(APIConfigCommon::Find(configuration.common.tokenIds, "ELAPSED_SECONDS", &id));
  EXPECT_EQ(id, 604);
  EXPECT_EQ(configuration.common.tokenIds.size(), 908u);
}

TEST_F(ConfigurationTest, EveryAutopilotKeyIsReadIntoItsOwnField) {
  std::string text = "[Autopilot]\r\n";
  for (size_t i = 0; i < kAutopilotKeyCount; ++i) {
    // Each key gets a number of its own, 1.25 for index 0, 2.25 for index 1 and so on, so two
    // swapped fields are noticed. Quarters are exact in binary, which allows an exact comparison.
    text += kAutopilotKeys[i].key + "="s + std::to_string(i + 1) + ".25\r\n";
  }
  WriteConfig(text);
  Configuration configuration;
  LoadConfiguration(configuration);
  for (size_t i = 0; i < kAutopilotKeyCount; ++i) {
    EXPECT_EQ(Autopilot(configuration).*kAutopilotKeys[i].field, static_cast<double>(i + 1) + 0.25)
        << kAutopilotKeys[i].key;
  }
}

TEST_F(ConfigurationTest, EnableIsTrueOrFalseInAnyCaseAndOtherwiseKeepsTrue) {
  struct Case {
    const char* line;  // the Enable line of both sections; empty: no such key
    bool enabled;
  };
  // Only the words true and false count. "0" and "no" do not switch a section off, because any
  // other text keeps the default of true. Spaces around the key and the value are ignored.
  const Case cases[] = {
      {"Enable=TRUE", true},   {"Enable=False", false}, {"Enable=fAlSe", false}, {"Enable = false ", false},
      {"Enable=1", true},      {"Enable=0", true},      {"Enable=no", true},     {"Enable=", true},
      {"", true},              {"enable=false", false},  // key names match without regard to case
  };
  for (const Case& c : cases) {
    // Both sections get the same line, so one table covers both readers.
    WriteConfig("[Autopilot]\n"s + c.line + "\n[Sound]\n" + c.line + "\n");
    Configuration configuration;
    LoadConfiguration(configuration);
    EXPECT_EQ(Autopilot(configuration).enabled, c.enabled) << c.line;
    EXPECT_EQ(Sound(configuration).enabled, c.enabled) << c.line;
  }
}

TEST_F(ConfigurationTest, NumbersTakeTheirLeadingDecimalPart) {
  struct Case {
    const char* value;
    double bankLimitDeg;
  };
  // The default of 30 survives only when the key is missing or its value equals the marker text.
  // Any other value replaces it with the number it starts with, so "12abc" gives 12 and "abc"
  // gives 0.
  const Case cases[] = {
      {"Not found", 30.0},  // the read's own marker for a missing key keeps the default
      {"NOT FOUND", 30.0},
      {"not Found", 30.0},
      {"12abc", 12.0},
      {"-7.5", -7.5},
      {"  2.5e1  ", 25.0},
      {"1,5", 1.0},   // a comma is not a decimal point
      {"abc", 0.0},   // present but not a number
  };
  for (const Case& c : cases) {
    WriteConfig("[Autopilot]\nBankLimit="s + c.value + "\n");
    Configuration configuration;
    LoadConfiguration(configuration);
    EXPECT_EQ(Autopilot(configuration).bankLimitDeg, c.bankLimitDeg) << c.value;
    // The file never sets this key, so a change here would mean that a value had reached the wrong
    // field.
    EXPECT_EQ(Autopilot(configuration).pitchCoeffP, 40.0) << "other keys keep their defaults";
  }
}

TEST_F(ConfigurationTest, SoundSectionGivesFileNameAndMasterVolume) {
  struct Case {
    const char* text;
    const char* soundConfigFile;
    int32_t masterVolumeCb;
  };
  // The volume is read like the other numbers, by its leading part: "12abc" gives 12 and an empty
  // value gives 0. The file name loses its outer spaces but keeps its backslash, and section and
  // key names match in any case.
  const Case cases[] = {
      {"[Sound]\nSoundConfig=  zenta\\sounds.ini  \nMasterVolume=-1000\n", "zenta\\sounds.ini", -1000},
      {"[Sound]\nMasterVolume=12abc\n", "", 12},
      {"[Sound]\nMasterVolume=\nSoundConfig=\n", "", 0},
      {"[sound]\nsoundconfig=a.ini\n", "a.ini", 0},
      {"[Autopilot]\nSoundConfig=wrong.ini\nMasterVolume=-5\n", "", 0},  // only its own section counts
  };
  for (const Case& c : cases) {
    WriteConfig(c.text);
    Configuration configuration;
    LoadConfiguration(configuration);
    EXPECT_EQ(Sound(configuration).soundConfigFile, c.soundConfigFile) << c.text;
    EXPECT_EQ(Sound(configuration).masterVolumeCb, c.masterVolumeCb) << c.text;
  }
}

TEST_F(ConfigurationTest, OnlyTheFirstOfDuplicateSectionsIsRead) {
  // The second [Autopilot] section is ignored as a whole, not merged: BankLimit stays 10 instead
  // of 20, and PitchCoeffP stays at its default of 40 although only the second section names it.
  WriteConfig("[Autopilot]\nBankLimit=10\n[Sound]\nMasterVolume=-100\n[Autopilot]\nBankLimit=20\nPitchCoeffP=5\n");
  Configuration configuration;
  LoadConfiguration(configuration);
  EXPECT_EQ(Autopilot(configuration).bankLimitDeg, 10.0);
  EXPECT_EQ(Autopilot(configuration).pitchCoeffP, 40.0);
  EXPECT_EQ(Sound(configuration).masterVolumeCb, -100);
}

TEST_F(ConfigurationTest, GarbageFilesLeaveTheDefaults) {
  // The first text needs the s suffix because it contains null characters; built from a plain
  // literal, the string would end at the first one and be empty. The second is a single line of
  // 5000 bytes with no line end.
  const std::string files[] = {
      "\x00\x01\x02\xff\xfe[Autopilot\x00]BankLimit=3\n"s,
      std::string(5000, '\xAB'),
      "BankLimit=3\nMasterVolume=-3\n",  // keys before any section belong to none
      "[Autopilot\nBankLimit=3\n",       // a header without ']' starts nothing
  };
  for (const std::string& bytes : files) {
    WriteConfig(bytes);
    Configuration configuration;
    LoadConfiguration(configuration);
    ExpectAutopilotDefaults(Autopilot(configuration));
    EXPECT_EQ(Sound(configuration).masterVolumeCb, 0);
    EXPECT_EQ(Sound(configuration).soundConfigFile, "");
  }
}

TEST_F(ConfigurationTest, ReloadingAppliesDefaultsBeforeReadingAgain) {
  WriteConfig("[Autopilot]\nBankLimit=10\n[Sound]\nSoundConfig=a.ini\nMasterVolume=-9\n");
  Configuration configuration;
  LoadConfiguration(configuration);
  // Kept to compare after the second load, which must use the same profile file object and still
  // see the new contents on disk.
  CProfileFile* file = configuration.file;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Autopilot(configuration).bankLimitDeg, 10.0);

  WriteConfig("[Autopilot]\nPitchCoeffP=1\n");
  LoadConfiguration(configuration);
  EXPECT_EQ(configuration.file, file) << "the profile file is made once";
  // The new file no longer names this key, so the value returns to its default and does not stay
  // at the 10 of the first load.
  EXPECT_EQ(Autopilot(configuration).bankLimitDeg, 30.0);
  EXPECT_EQ(Autopilot(configuration).pitchCoeffP, 1.0);
  EXPECT_EQ(Sound(configuration).soundConfigFile, "");
  EXPECT_EQ(Sound(configuration).masterVolumeCb, 0);
}

TEST_F(ConfigurationTest, AnUnusableConfigPathKeepsTheDefaults) {
  // Replaces the path set by SetUp; loading with an empty one has to leave the defaults in place.
  configPath[0] = '\0';  // the folder did not fit its buffer
  Configuration configuration;
  LoadConfiguration(configuration);
  ExpectAutopilotDefaults(Autopilot(configuration));
  EXPECT_TRUE(Sound(configuration).enabled);
}

}  // namespace
