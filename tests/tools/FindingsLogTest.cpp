// What the module's log says of the aircraft's files and of a restored
// flight, once at load; and that each file is read once however many keys
// are read from it. The broken folder comes from the fixtures (CheckFixture.h).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/sound/RecordingSndDevice.h"
#include "tests/tools/CheckFixture.h"
#include "tests/tools/SoundTrapsFixture.h"
#include "tests/zentasys/HostedZentasys.h"
#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/sound/SndDefinitionFile.h"

namespace {

// Opens of paths holding g_watched, counted through this program's open(2).
std::string g_watched = "\x01";
int g_opens = 0;

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static const auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  if (strstr(path, g_watched.c_str()) != nullptr) ++g_opens;
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return real(path, flags, mode);
}

namespace {

class FindingsLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingSndDevice::s_waves = {"engine.wav", "click.wav", "chime.wav", "horn.wav", "unused.wav"};
  }
  std::string Aircraft() const { return zenta.Local("sim/Ralvi/Zenta"); }
  void WriteSounds(const std::string& text) {
    std::filesystem::create_directories(Aircraft() + "/Config");
    std::ofstream(Aircraft() + "/Config/config.ini") << "[Sound]\nSoundConfig=sounds.ini\n";
    std::ofstream(Aircraft() + "/Config/sounds.ini") << text;
  }
  size_t LogLines() const { return zenta.Log().size(); }

  RecordingSndDevice::Install device;
  HostedZentasys zenta;
};

TEST_F(FindingsLogTest, TheLogOfTheBrokenFolderNamesEveryUnknownNameMissingWaveAndUnparsedValue) {
  MakeBrokenAircraft(Aircraft());
  RecordingSndDevice::s_waves.push_back("bad.wav");
  RecordingSndDevice::s_refused = {"bad.wav"};
  zenta.Load("none");
  RecordingSndDevice::s_refused.clear();
  // A wave the device refuses is said as zenta-check says it, once.
  EXPECT_EQ(zenta.LinesContaining("wave bad.wav cannot be played: it is not a RIFF WAVE file; named by "
                                  "[Unplayable wave]"),
            1u);
  for (const char* text : {"Enable=yes", "BankLimit=thirty", "PitchCoeffP is empty", "BankCoefP", "PANEL_LIGHT is",
                           "XML_AIRSPEED_TRU is", "key_heading_bug_set", "Horn.wav", "siren.wav", "logic=1",
                           "type=2", "&GT 0"}) {
    EXPECT_EQ(zenta.LinesContaining(text), 1u) << text;
  }
  // Finding lines start with their verdict.
  size_t errors = 0;
  for (const std::string& line : zenta.Log()) errors += line.rfind("error: ", 0) == 0 ? 1 : 0;
  EXPECT_GE(errors, 15u);
  // Nothing more is said per frame.
  const size_t atLoad = LogLines();
  zenta.Frames(30);
  EXPECT_EQ(LogLines(), atLoad);
}

// The module's log says of the settings that do nothing as written what
// zenta-check says (the same table), each once.
TEST_F(FindingsLogTest, TheLogNamesSoundSettingsThatDoNothingAsZentaCheckDoes) {
  RecordingSndDevice::s_waves = {"horn.wav", "click.wav", "chime.wav", "engine.wav", "bell.wav", "tick.wav"};
  MakeSoundTrapsAircraft(Aircraft());
  zenta.Load("none");
  for (const SoundTrapFinding& e : kSoundTrapFindings) {
    const std::string at = std::string(e.verdict) + ": ";
    size_t found = 0;
    for (const std::string& line : zenta.Log()) {
      if (line.find(e.text) == std::string::npos) continue;
      ++found;
      EXPECT_EQ(line.rfind(at, 0), 0u) << line;
      EXPECT_NE(line.find("traps.ini:" + std::to_string(e.line) + ": "), std::string::npos) << line;
    }
    EXPECT_EQ(found, 1u) << e.text;
  }
}

// What those findings say the sounder does, it does (the recording device
// lists each request).
TEST_F(FindingsLogTest, TheSounderDoesWhatTheSoundTrapFindingsSay) {
  RecordingSndDevice::s_waves = {"horn.wav", "click.wav", "chime.wav", "engine.wav", "bell.wav", "tick.wav"};
  MakeSoundTrapsAircraft(Aircraft());
  zenta.Load("none");
  ASSERT_NE(RecordingSndDevice::s_last, nullptr);
  RecordingSndDevice& device = *RecordingSndDevice::s_last;
  APIConfigCommon common;
  common.BuildTokenIds();
  int32_t panelLights = -1;
  ASSERT_TRUE(APIConfigCommon::Find(common.tokenIds, "PANEL_LIGHTS", &panelLights));
  const auto panel = [&](double value) { zenta.host.SetToken(panelLights, value); };
  device.Take();

  // [Hum] (a condition that holds for any value, play=0) and [Bug click] (no
  // known token: its key holds nothing back, play=2): a start on every frame.
  zenta.Frames(30);
  EXPECT_EQ(device.Count("play engine.wav"), 30u);
  EXPECT_EQ(device.Count("play tick.wav"), 30u);
  device.Take();
  // [Horn] starts its loop; [Horn mute] (play=3) sets its own level and stops nothing.
  panel(1);
  zenta.Frame();
  EXPECT_EQ(device.Count("play horn.wav"), 1u);
  panel(2);
  zenta.Frames(5);
  EXPECT_EQ(device.Count("level click.wav -10000 0"), 5u);
  EXPECT_EQ(device.Count("stop horn.wav"), 0u);
  // [Strobe chime] plays with STROBE_LIGHTS at 0 (token2 is never read);
  // [Pitot chime] plays on token1 alone (token2 is skipped, its condition untested).
  panel(3);
  zenta.Frame();
  EXPECT_EQ(device.Count("play chime.wav"), 1u);
  panel(4);
  zenta.Frame();
  EXPECT_EQ(device.Count("play bell.wav"), 1u);
}

// A config.ini and sound definitions saved as UTF-16 are honoured, and the
// log names each misread text as zenta-check does.
TEST_F(FindingsLogTest, AUnicodeFolderIsReadAndItsMisreadTextsAreLoggedAsTheCheckerSaysThem) {
  RecordingSndDevice::s_waves = {"engine.wav", "chime.wav", "click.wav", "horn.wav"};
  MakeMisreadAircraft(Aircraft());
  zenta.Load("none");
  EXPECT_EQ(zenta.LinesContaining("sound: 3 sounds from"), 1u) << "SoundConfig of the UTF-16 config.ini";
  for (const char* expected : kMisreadFindings) {
    // "VERDICT: FOLDER/FILE:LINE: MESSAGE": the log names the file by its full path.
    const std::string line = expected;
    const size_t folder = line.find(' ') + 1;
    const size_t file = line.find('/', folder) + 1;
    const std::string verdict = line.substr(0, folder);
    size_t count = 0;
    for (const std::string& logged : zenta.Log()) {
      count += logged.find(verdict) != std::string::npos && logged.find(line.substr(file)) != std::string::npos;
    }
    EXPECT_EQ(count, 1u) << expected;
  }
  zenta.Frames(45);
  // The engine (pair ELAPSED_SECONDS &gt 1) plays once the time is past 1 s;
  // its "play 1" line is not read, so it plays on every update (mode 0).
  ASSERT_NE(RecordingSndDevice::s_last, nullptr);
  EXPECT_GT(RecordingSndDevice::s_last->Count("play engine.wav"), 5u);
  // &eq one compares with 0: the chime played in the first update only.
  EXPECT_EQ(RecordingSndDevice::s_last->Count("play chime.wav"), 1u);
}

// The log says a definition file without sections, and a sound folder
// without waves, once each, in zenta-check's words.
TEST_F(FindingsLogTest, NoDefinitionsAndNoWavesAreSaidOnceAsTheCheckerSaysThem) {
  RecordingSndDevice::s_waves = {"click.wav"};
  WriteSounds("; sounds to come\r\n");
  zenta.Load("none");
  EXPECT_EQ(zenta.LinesContaining("error: "), 1u);
  EXPECT_EQ(zenta.LinesContaining("sounds.ini: the sound definition file defines no sound (it holds no section): "
                                  "no sound plays"),
            1u);
  zenta.Unload();

  RecordingSndDevice::s_waves = {};
  WriteSounds("[Click]\r\nfile=click.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=ELAPSED_SECONDS\r\nexpr1=&gt 1\r\n");
  const size_t before = LogLines();
  zenta.Load("none");
  size_t errors = 0;
  size_t said = 0;
  const std::vector<std::string> log = zenta.Log();
  for (size_t i = before; i < log.size(); ++i) {
    errors += log[i].find("error: ") != std::string::npos;
    said += log[i].find("\\Sound\\: there is no wave in the sound folder (it is empty or not there): no sound "
                        "plays") != std::string::npos;
  }
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(said, 1u);
}

TEST_F(FindingsLogTest, TenThousandBadSectionsGiveABoundedLogAndACount) {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += "[bad " + std::to_string(i) + "]\nfile=engine.wav\ntype=0\nnumoftokens=1\ntoken1=NO_SUCH_" +
            std::to_string(i) + "\nexpr1=&GT 1\n";
  }
  WriteSounds(text);
  zenta.Load("none");
  std::printf("module log of 10000 bad sections: %zu lines\n", LogLines());
  EXPECT_LT(LogLines(), 300u);
  EXPECT_EQ(zenta.LinesContaining("more findings not listed"), 1u);
}

// A huge "numoftokens" reads only the pairs the section writes; with none,
// one empty pair remains and the section still loads.
TEST(SoundPairsTest, AHugeNumoftokensReadsOnlyThePairsWritten) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "[s" + std::to_string(i) + "]\nfile=a.wav\ntype=0\nnumoftokens=2000000000\n";
    if (i % 2 == 0) text += "token1=PANEL_LIGHTS\nexpr3=&eq 1\n";
  }
  const auto begin = std::chrono::steady_clock::now();
  const SndDefinitionFile file(text);
  size_t pairs = 0;
  size_t loaded = 0;
  SndSectionText section;
  for (std::string_view name : file.SectionNames()) {
    loaded += ReadSoundSection(file, name, &section) ? 1 : 0;
    pairs += section.pairs.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("200 sections with numoftokens=2000000000: %.4f s\n", seconds);
  EXPECT_EQ(loaded, 200u);
  EXPECT_EQ(pairs, 100u * 3 + 100u * 1);
}

TEST_F(FindingsLogTest, ConfigIniIsReadOnceAtLoad) {
  MakeBrokenAircraft(Aircraft());
  g_watched = "/Config/config.ini";
  g_opens = 0;
  zenta.Load("none");
  EXPECT_EQ(g_opens, 1) << "a read per key opens the file once per key";
  g_watched = "\x01";
}

TEST_F(FindingsLogTest, ARestoreReadsTheFlightOnceAndSaysWhatItFound) {
  std::filesystem::create_directories(zenta.Flights());
  std::ofstream(zenta.Local("Flights/other.flt")) << "[Main]\nTitle=x\n";
  std::ofstream(zenta.Local("Flights/cut.flt")) << "[Ralvi Zenta]\nAP_BankH=7\nAP_PitcH=fast\n";

  g_watched = "/Flights/cut.flt";
  g_opens = 0;
  zenta.Load("cut");
  // One read for the restore, one for the save watcher's record of the
  // current flight (FlightFileRecord); a read per key made it over a hundred.
  EXPECT_EQ(g_opens, 2);
  g_watched = "\x01";
  EXPECT_EQ(zenta.LinesContaining("restored 1 of the "), 1u);
  EXPECT_EQ(zenta.LinesContaining("saved keys missing, their values"), 1u);
  EXPECT_EQ(zenta.LinesContaining("saved keys are not numbers, their values stay as they are or read 0: AP_PitcH"), 1u);
  zenta.Unload();

  zenta.Load("other");
  EXPECT_EQ(zenta.LinesContaining("the flight holds no section [Ralvi Zenta]: nothing restored"), 1u);
}

}  // namespace
