// The sounder's definitions and triggers over the stand-in host, heard
// through a recording audio device: what was asked of the device, which
// named variables were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "host/OsTable.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"
#include "tests/sound/SoundRig.h"
#include "zentasys/sound/CSystemSounder.h"
#include "zentasys/sound/SndDefinitionFile.h"

namespace {

// Runs sounder definitions from their text to their effects: a test writes the definitions, starts
// the module, changes tokens, flags, the view or key events on the host, steps frames, and
// compares the lines the device recorded, the named variables and the log. The start already runs
// one update, so effects can be seen before the first frame. The device keeps its lines until Take
// empties it, so what a count covers depends on the last Take. The wave list and the open answer
// are static in the device and have to be set before the module starts. The player is also tested
// alone, and the trigger trace through its CSV file and its counts.
class SounderLogicTest : public ::testing::Test {
 protected:
  // The rig member is built before SetUp runs, so the list only has to be in place before Start. A
  // test that needs other waves overwrites it at the top of its body.
  void SetUp() override { RecordingSndDevice::s_waves = {"a.wav", "b.wav", "c.wav"}; }

  // Starts zentasys with `definitions`; the lines recorded by the start are dropped.
  void Start(const std::string& definitions, const std::string& soundSection = "") {
    // The definitions have to be written first: the start loads them and at once runs an update
    // over them.
    rig.Write(definitions, soundSection);
    rig.Start();
  }
  // Reads through the host's own table of named variables, so a test sees what the host holds and
  // not a copy kept by the sounder.
  double Number(const char* name) { return rig.module.host.NamedVars().GetByName(name, simhost::UnitsId("number")); }
  void SetToken(const char* name, double value) { rig.module.host.SetToken(TokenId(name), value); }
  // Empties the device first, so the count covers exactly one frame. The lines stay in the device
  // afterwards, and a test can count a second prefix for the same frame without stepping again.
  size_t PlaysAfterFrame(const std::string& prefix = "play ") {
    rig.Device().Take();
    rig.module.Frame();
    return rig.Device().Count(prefix);
  }

  SoundRig rig;
};

// A logic entry ignores expressions: it compares the watched value with that of the update before
// and fires on a difference.
TEST_F(SounderLogicTest, ChangeModeFiresOnTheFirstNonZeroValueAndWatchesOnlyTheFirstResolvablePair) {
  // token1 does not resolve; in byte order token10 comes before token2.
  SetToken("PANEL_LIGHTS", 1.0);
  // PANEL_LIGHTS is already 1 here, because the update inside the start is the one that has to see
  // the step from 0 to 1.
  Start(
      "[s]\nfile=b.wav\ntype=0\nlogic=true\nnumoftokens=10\n"
      "token1=NO_SUCH_TOKEN\ntoken10=PANEL_LIGHTS\ntoken2=STROBE_LIGHTS\n");
  EXPECT_EQ(rig.Device().Count("play b.wav"), 1u) << "previous values start at 0";
  // NO_SUCH_TOKEN, PANEL_LIGHTS, STROBE_LIGHTS and the seven empty names of token3 to token9.
  EXPECT_EQ(rig.Entry(0).currentValues.size(), 4u) << "a variable named twice is one value";
  EXPECT_EQ(PlaysAfterFrame(), 0u) << "no change";
  SetToken("STROBE_LIGHTS", 1.0);
  EXPECT_EQ(PlaysAfterFrame(), 0u) << "token2 is never tested";
  // A fall from 1 to 0 fires as well: any difference counts, not just a rise.
  SetToken("PANEL_LIGHTS", 0.0);
  EXPECT_EQ(PlaysAfterFrame(), 1u);
  // The step from 0 to a NaN is an ordinary change. From then on the comparison of NaN with NaN is
  // unequal, so the entry fires again with no new value set.
  SetToken("PANEL_LIGHTS", std::nan(""));
  EXPECT_EQ(PlaysAfterFrame(), 1u);
  EXPECT_EQ(PlaysAfterFrame(), 1u) << "a value that is not a number differs from itself";
}

TEST_F(SounderLogicTest, ChangeModeSharesValuesOfRepeatedVariablesInALongList) {
  // Twenty pairs over three names: a list this long is searched by name.
  const char* const names[] = {"PANEL_LIGHTS", "STROBE_LIGHTS", "NO_SUCH_TOKEN"};
  std::string section = "[s]\nfile=b.wav\ntype=0\nlogic=true\nnumoftokens=20\n";
  // n % 3 gives token1 STROBE_LIGHTS, token2 NO_SUCH_TOKEN and token3 PANEL_LIGHTS, and so on
  // round to token20, which is NO_SUCH_TOKEN again.
  for (int n = 1; n <= 20; ++n) section += "token" + std::to_string(n) + "=" + names[n % 3] + "\n";
  Start(section);
  const SndEntry& entry = rig.Entry(0);
  ASSERT_EQ(entry.pairs.size(), 20u);
  EXPECT_EQ(entry.currentValues.size(), 3u) << "a variable named again is one value";
  // Compares the pairs in both directions: the same variable must lead to the same value slot, and
  // different variables must not share one. A wrong share would make one variable's change look
  // like another's.
  for (const SndPair& pair : entry.pairs) {
    for (const SndPair& other : entry.pairs) {
      EXPECT_EQ(pair.variable == other.variable, pair.current == other.current) << pair.n << " " << other.n;
    }
  }
  // The first pair in byte order, token1 (STROBE_LIGHTS), is the one watched.
  SetToken("PANEL_LIGHTS", 1.0);
  EXPECT_EQ(PlaysAfterFrame(), 0u);
  SetToken("STROBE_LIGHTS", 1.0);
  EXPECT_EQ(PlaysAfterFrame(), 1u);
}

// All eight entries test the same token in each frame, so several can fire together: with 0.5, the
// row for "&eq 0.5" holds and so do "&gt -0.5" and both "&lt 3" rows. The check therefore has to
// pick out one entry's line, not just count lines.
TEST_F(SounderLogicTest, ConditionsCompareInSinglePrecisionAndReadNumbersWithoutBlanks) {
  struct Row {
    const char* expr;
    double value;
    bool fires;
  };
  const Row rows[] = {
      {"&eq 0.1", 0.1, false},               // 0.1 is held as 0.100000001490116
      {"&eq 0.5", 0.5, true},                // exact in a float
      {"&eq 1 2 5", 125.0, true},            // blanks inside the number vanish
      {"level &gt -0.5", 0.0, true},         // text before the operator is ignored
      {"&GT 0", 1.0, false},                 // capitals are no operator
      {"&lt 3", 2.0, true},
      {"&lt 3", 3.0, false},
      {"", 0.0, false},                      // no condition never holds
  };
  std::string definitions;
  // Entry i gets the volume -(i + 1), so the eight entries use -1 to -8 and no two share a level.
  for (size_t i = 0; i < std::size(rows); ++i) {
    definitions += "[s" + std::to_string(i) + "]\nfile=a.wav\ntype=0\nplay=3\nvolume=-" + std::to_string(i + 1) +
                   "\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=" + rows[i].expr + "\n";
  }
  Start(definitions);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SetToken("PANEL_LIGHTS", rows[i].value);
    rig.Device().Take();
    rig.module.Frame();
    // Play mode 3 sets only the level: the volume tells which entry fired.
    const std::string level = "level a.wav -" + std::to_string(i + 1) + " 0";
    // The closing 0 belongs to a level set by a trigger; the volume pass ends its lines in 200, so
    // a level it repeats from an earlier frame is not counted here.
    EXPECT_EQ(rig.Device().Count(level), rows[i].fires ? 1u : 0u) << rows[i].expr << " with " << rows[i].value;
  }
}

// An entry without one resolvable pair has nothing that could be false, and it does not wait for
// its key either: KEY_GEAR_UP is known here but no such event is sent.
TEST_F(SounderLogicTest, UnresolvableNamesLeaveNoResultsSoTheEntryFiresEveryUpdateWhateverItsKey) {
  Start(
      "[s]\nfile=b.wav\ntype=1\nnumoftokens=1\ntoken1=NO_SUCH_VARIABLE\nexpr1=&eq 1\n"
      "key=KEY_GEAR_UP\nnameofflag=Done\n"
      "[unknown key]\nfile=c.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nkey=NO_SUCH_KEY\n");
  // The wave is "secondary" because a.wav comes first in byte order, and "once" because the
  // section sets no loop.
  EXPECT_EQ(PlaysAfterFrame("play b.wav secondary once"), 1u);
  EXPECT_EQ(PlaysAfterFrame("play b.wav"), 1u);
  // This entry does have a resolved condition, which holds at 0. Just the key part is dropped, so
  // it plays without an event.
  EXPECT_EQ(PlaysAfterFrame("play c.wav"), 1u) << "an unknown key event leaves no key trigger";
  EXPECT_EQ(Number("Done"), 1.0);
  // Each unknown name is named once, with its section.
  EXPECT_EQ(rig.module.LinesContaining("[s] token1=NO_SUCH_VARIABLE is not an aircraft-variable name"), 1u);
  // Three frames have run since the start, so a message written in the update instead of at load
  // would be counted more than once.
  EXPECT_EQ(rig.module.LinesContaining("[unknown key] key=NO_SUCH_KEY is not a key-event name"), 1u);
}

// Both entries hold their token condition from the beginning, so the key event alone decides
// whether they play.
TEST_F(SounderLogicTest, AKeyEventArmsForOneUpdateAndItsValueIsComparedUnsigned) {
  Start(
      "[any]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nkey=KEY_GEAR_UP\n"
      "[minus one]\nfile=b.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\n"
      "key=KEY_GEAR_UP\nkeyparam=&gt 4000000000\n");
  const uint32_t gearUp = KeyEventId("KEY_GEAR_UP");
  EXPECT_EQ(PlaysAfterFrame(), 0u) << "no event yet";

  // The event is sent between two frames and is used up by the next update, whether or not the
  // entry's key condition accepts the value.
  rig.module.host.SendKeyEvent(gearUp, 7);
  EXPECT_EQ(PlaysAfterFrame("play a.wav"), 1u);
  EXPECT_EQ(rig.Device().Count("play b.wav"), 0u) << "7 is not above 4e9";
  EXPECT_EQ(PlaysAfterFrame(), 0u) << "an event counts for one update only";

  // As unsigned the value is 4294967295, which is above 4000000000; read as signed it would be -1
  // and the entry would stay quiet.
  rig.module.host.SendKeyEvent(gearUp, static_cast<uint32_t>(-1));
  EXPECT_EQ(PlaysAfterFrame("play b.wav"), 1u);

  // An event that arrives while the condition is false is forgotten.
  SetToken("PANEL_LIGHTS", 1.0);
  // The update with PANEL_LIGHTS at 1 clears the event although nothing plays. If it stayed armed,
  // the return to 0 below would play a sound for an old key press.
  rig.module.host.SendKeyEvent(gearUp, 1);
  EXPECT_EQ(PlaysAfterFrame(), 0u);
  SetToken("PANEL_LIGHTS", 0.0);
  EXPECT_EQ(PlaysAfterFrame(), 0u);
}

// The entry needs "Armed" set and "Inhibit" clear. When it fires it sets its own flags and then
// clears "Armed", so it disarms itself.
TEST_F(SounderLogicTest, ChecksTruncateTowardZeroAndGateTheSetAndResetWrites) {
  Start(
      "[s]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\n"
      "checkflag=Armed\ncheckflaginv=Inhibit\nnameofflag=Played,Also\nresetflag=Armed\n");
  struct Row {
    double armed;
    double inhibit;
    bool fires;
  };
  const Row rows[] = {
      {0.5, 0.0, false},   // 0.5 truncates to 0
      {-0.9, 0.0, false},  // so does -0.9
      {1.0, 0.9, true},    // an inhibit of 0.9 is clear
      {-1.0, 0.0, true},   // any non-zero whole part is set
      {2.0, -1.5, false},  // -1.5 is set: inhibited
  };
  // All three flags are written anew for each row, because a firing row leaves "Armed" at 0 and
  // "Played" at 1. For {1.0, 0.9} the checks see 1 and 0, the entry fires, "Played" becomes 1 and
  // "Armed" 0.
  for (const Row& row : rows) {
    rig.module.SetNumber("Armed", row.armed);
    rig.module.SetNumber("Inhibit", row.inhibit);
    rig.module.SetNumber("Played", 0.0);
    EXPECT_EQ(PlaysAfterFrame(), row.fires ? 1u : 0u) << row.armed << ", " << row.inhibit;
    EXPECT_EQ(Number("Played"), row.fires ? 1.0 : 0.0);
    // A row that does not fire must leave the value with its fraction, for example 0.5: truncation
    // is for the check and is not written back.
    EXPECT_EQ(Number("Armed"), row.fires ? 0.0 : row.armed) << "reset follows the set";
  }
  // No row clears "Also", so this shows that the second name of the set list was written too.
  EXPECT_EQ(Number("Also"), 1.0);
}

// The start's update has already played b.wav and c.wav and then stopped b.wav through the stop
// list, and the frame compared here begins from that state.
TEST_F(SounderLogicTest, PlayModesStopListAndLevels) {
  // Everything fires every update (the condition always holds).
  Start(
      "[restart]\nfile=b.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nplay=2\nvolume=-700\n"
      "[if idle]\nfile=c.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nplay=1\nloop=TRUE\n"
      "stopfile=b.wav,,x.wav\n"
      "[level only]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nplay=3\n"
      "stopfile=c.wav\nvolume=-100\n");
  // In view 1 an external wave keeps its own level, so the levels expected below do not depend on
  // the waves' external flag.
  rig.module.host.SetViewState(1.0);
  rig.Device().Take();
  rig.module.Frame();
  // The whole list is compared, so order counts: the volume pass in byte order of the waves, then
  // the sections as written, each setting its level first. The empty name and x.wav in the stop
  // list leave no line.
  const std::vector<std::string> expected = {
      // The volume pass: each wave its own level, as its last trigger set it.
      "level a.wav -100 200", "level b.wav -700 200", "level c.wav 0 200",
      // [restart]: b.wav was stopped by [if idle] in the update before.
      "level b.wav -700 0", "play b.wav secondary once",
      // [if idle] stops b.wav (its stop list), leaves c.wav playing.
      "level c.wav 0 0", "stop b.wav",
      // [level only] sets a.wav's level and neither stops c.wav nor plays.
      "level a.wav -100 0"};
  EXPECT_EQ(rig.Device().Take(), expected);
}

// The flag belongs to the wave and is taken at load: [later] makes c.wav internal although its own
// condition, a value below 0, does not hold in this test.
TEST_F(SounderLogicTest, ExternalWavesAreSilencedOnTheirOwnUnlessTheViewIsOneOrTwo) {
  Start(
      "[out]\nfile=b.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt 0\nexternal=true\nvolume=-200\n"
      "[in]\nfile=c.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&gt 0\nvolume=-400\n"
      "[later]\nfile=c.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&lt 0\nexternal=false\n");
  // Set after the start, so neither [out] nor [in] has fired yet and their levels are first set
  // inside the loop.
  SetToken("PANEL_LIGHTS", 1.0);
  struct Row {
    double view;
    const char* outside;
  };
  for (const Row& row : {Row{0.0, "-10000"}, Row{1.0, "-200"}, Row{2.0, "-200"}, Row{3.0, "-10000"}}) {
    rig.module.host.SetViewState(row.view);
    // The volume pass runs before the triggers of the same update. In the first frame it would
    // still use the level from before [out] and [in] fired, so the second frame is the one
    // examined.
    rig.module.Frame();  // the levels of the last trigger are in force
    rig.Device().Take();
    rig.module.Frame();
    const std::vector<std::string> lines = rig.Device().Take();
    // The three lines read below must exist before they are indexed; the lines of the triggers
    // follow them.
    ASSERT_GE(lines.size(), 3u) << row.view;
    const bool outside = row.view == 1.0 || row.view == 2.0;
    EXPECT_EQ(lines[0], outside ? "level a.wav 0 200" : "level a.wav -10000 200") << "named by nobody: external";
    EXPECT_EQ(lines[1], std::string("level b.wav ") + row.outside + " 200") << row.view;
    EXPECT_EQ(lines[2], "level c.wav -400 200") << row.view;
  }
}

// The condition asks for a value below 0 while the token stays at 0, so no trigger adds lines and
// what is recorded comes from the volume handling alone.
TEST_F(SounderLogicTest, MasterVolumeHoldsWhileTheSoundSwitchIsOnAndComesBackWithIt) {
  Start("[s]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&lt 0\n", "MasterVolume=-1500");
  // Setup applied "MasterVolume"; the first update with the switch on keeps it.
  std::vector<std::string> start = rig.Device().Take();
  // Exactly one line: a second one would mean that the first update set the master volume again.
  EXPECT_EQ(std::count(start.begin(), start.end(), "master -1500"), 1);
  ASSERT_FALSE(start.empty());
  // rfind with position 0 tests whether the line begins with "level". The last thing recorded is
  // thus the volume pass, with no master change after it.
  EXPECT_EQ(start.back().rfind("level", 0), 0u);
  EXPECT_EQ(rig.Device().MasterCb(), -1500);
  rig.module.Frame();
  EXPECT_EQ(rig.Device().MasterCb(), -1500) << "after the first frame too";
  rig.Device().Take();

  rig.module.host.SetSoundOn(false);
  rig.module.Frame();
  EXPECT_EQ(rig.Device().Take(), std::vector<std::string>{"master -10000"}) << "no wave level touched";
  rig.module.Frame();
  // Silencing happens at the change of the switch and is not repeated in later frames while it
  // stays off.
  EXPECT_TRUE(rig.Device().Take().empty());
  rig.module.host.SetSoundOn(true);
  rig.module.Frame();
  const std::vector<std::string> back = rig.Device().Take();
  ASSERT_FALSE(back.empty());
  // The master volume comes back before any wave level is set in that frame, hence the check of
  // the front line.
  EXPECT_EQ(back.front(), "master -1500") << "the configured volume again, not full level";
}

// "Enable" false opens no audio device and loads no wave: the definitions
// still run and write their flags, and the log names the key that said so.
TEST(SounderEnableTest, DisabledSoundOpensNoDeviceButLoadsDefinitionsAndWritesFlags) {
  const struct {
    const char* soundSection;
    int opens;
  } rows[] = {{"Enable=FALSE", 0}, {"Enable=true", 1}, {"Enable=no", 1}};  // "no" keeps the default, true
  for (const auto& row : rows) {
    SoundRig fresh;
    // This is a plain TEST without the fixture's SetUp, so it sets its own wave list.
    RecordingSndDevice::s_waves = {"a.wav"};
    fresh.Write("[s]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nnameofflag=Heard\n",
                row.soundSection);
    fresh.Start();
    // The expected number is 1 in both the second and the third row, so it counts the opens of
    // that row's rig and not a running total.
    EXPECT_EQ(RecordingSndDevice::s_openCalls, row.opens) << row.soundSection;
    EXPECT_EQ(fresh.Sounder().entries.size(), 1u) << row.soundSection;
    // The flag is already 1 without a frame, because the start's update fired the entry.
    EXPECT_EQ(fresh.module.host.NamedVars().GetByName("Heard", simhost::UnitsId("number")), 1.0) << row.soundSection;
    const size_t said = fresh.module.LinesContaining("sound: disabled by [Sound] Enable=FALSE of ");
    EXPECT_EQ(said, row.opens == 0 ? 1u : 0u) << row.soundSection;
    if (row.opens == 0) {
      EXPECT_EQ(fresh.module.LinesContaining("config.ini: no audio device is opened, no wave loaded"), 1u);
      fresh.module.Frame();
      EXPECT_EQ(RecordingSndDevice::s_last, nullptr) << "no device was made";
    }
  }
}

TEST_F(SounderLogicTest, ADeviceThatCannotOpenLeavesTheEngineSilentButRunning) {
  // Has to be set before Start, which is where the device is opened.
  RecordingSndDevice::s_opens = false;
  Start("[s]\nfile=a.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nnameofflag=Heard\n");
  // Not even the levels of the volume pass are recorded. The entry still loads and fires, as its
  // flag shows.
  EXPECT_TRUE(rig.Device().Take().empty());
  EXPECT_EQ(rig.Sounder().entries.size(), 1u);
  EXPECT_EQ(Number("Heard"), 1.0);
}

TEST_F(SounderLogicTest, DefinitionsLoadAsWrittenSkippingIncompleteSections) {
  Start(
      "[no file]\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\n"
      "[no type]\nfile=a.wav\nnumoftokens=1\ntoken1=PANEL_LIGHTS\n"
      "[no tokens]\nfile=a.wav\ntype=0\n"
      "[type five]\nfile=a.wav\ntype=5\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nnameofflag=Five\n"
      "[Pairs]\nfile=b.wav\ntype=0\nnumoftokens=12\nexpr12=\nexternal=true\n"
      "checkflag=A, B,,C\nstopfile=a.wav, c.wav\nloop=1\n"
      "[later]\nfile=b.wav\ntype=0\nnumoftokens=1\nexternal=false\nloop=yes\n");
  CSystemSounder& sounder = rig.Sounder();
  // The first three sections each lack one required key and are dropped. An unsupported type is no
  // reason to drop a section, so "type five" stays and is entry 0.
  ASSERT_EQ(sounder.entries.size(), 3u);
  EXPECT_EQ(sounder.entries[0]->sectionName, "type five");

  const SndEntry& pairs = *sounder.entries[1];
  std::vector<std::string> order;
  // The section gives a number of tokens but no token names, so there are twelve pairs with empty
  // names, ordered as text: token10 to token12 come before token2.
  for (const SndPair& pair : pairs.pairs) order.push_back(SndPairKey(pair.n));
  const std::vector<std::string> byteOrder = {"token1", "token10", "token11", "token12", "token2", "token3",
                                              "token4", "token5",  "token6",  "token7",  "token8", "token9"};
  EXPECT_EQ(order, byteOrder);
  EXPECT_TRUE(pairs.currentValues.empty()) << "only a logic entry keeps values";
  // "A, B,,C" is cut at the commas alone, which gives "A", " B", an empty name and "C".
  ASSERT_EQ(pairs.checkList.size(), 4u);
  EXPECT_STREQ(pairs.checkList[1]->name, " B") << "blanks after commas stay";
  EXPECT_STREQ(pairs.checkList[2]->name, "");
  // The name is known to the host with its leading blank, so " B" and "B" are two different
  // variables.
  EXPECT_NE(rig.module.host.NamedVars().Check(" B"), -1);
  EXPECT_EQ(std::vector<std::string_view>(pairs.stopList.begin(), pairs.stopList.end()),
            (std::vector<std::string_view>{"a.wav", " c.wav"}));
  EXPECT_FALSE(pairs.loop) << "only true counts as true";
  // [Pairs] says true and [later] says false for the same wave, and the wave holds one flag for
  // both.
  EXPECT_FALSE(rig.Sounder().player->Find("b.wav")->external) << "the later section's flag";

  rig.module.Frame();
  EXPECT_EQ(Number("Five"), 0.0) << "type 5 never fires";
}

TEST_F(SounderLogicTest, PrimaryIsTheFirstWaveInByteOrderAndLetterCaseMatters) {
  // The listing is deliberately out of byte order: if the primary wave were the first one listed,
  // it would be b.wav.
  RecordingSndDevice::s_waves = {"b.wav", "B.wav", "a.wav"};
  Start(
      "[s]\nfile=B.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\nloop=true\n"
      "[t]\nfile=A.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 0\n");
  EXPECT_EQ(PlaysAfterFrame("play B.wav primary loop"), 1u) << "'B' sorts before 'a' and 'b'";
  // Counts the same frame as the line above, so the play of B.wav is the single one.
  EXPECT_EQ(rig.Device().Count("play "), 1u) << "A.wav is no wave of the folder";
  EXPECT_EQ(rig.module.LinesContaining("A.wav, which is not a wave"), 1u);
}

// A device whose folder listing, wave handles and voice-limit answer a test
// sets; it records the loads.
class HandleDevice final : public platform::SndDevice {
 public:
  std::vector<std::string> listed;
  std::map<std::string, int32_t> handles;
  int32_t stoppedForRoom = -1;  // what Play answers
  std::vector<std::string> loads;

  bool Open(const char*, void*) override { return true; }
  bool Initialised() const override { return true; }
  void ScanWaves(std::vector<std::string>* names) override { *names = listed; }
  int32_t LoadWave(const char* name) override {
    loads.push_back(name);
    // The map's at throws for a missing name, so a row has to give a handle to every wave it
    // lists.
    return handles.at(name);
  }
  // The device never reports a wave as playing, so the repeated plays in the test below look alike
  // to the player.
  bool IsPlaying(int32_t) override { return false; }
  void Stop(int32_t) override {}
  int32_t Play(int32_t, bool, bool) override { return stoppedForRoom; }
  void SetLevel(int32_t, int32_t, uint32_t) override {}
  int32_t MasterVolume() override { return 0; }
  void SetMasterVolume(int32_t) override {}
  void Advance() override {}
  void Close() override {}
};

// Waves are loaded once each in the order the folder lists them, kept in
// byte order of their names, and a handle the device stopped for room names
// the first wave by name that has it (once, however often it is stopped).
TEST(SndPlayerTest, WavesLoadInListingOrderAndAStoppedHandleNamesTheFirstWaveByNameWithIt) {
  // Listing, handles and the stopped handle go into the device; the loads and the noted name are
  // what must come out.
  struct Row {
    std::vector<std::string> listed;
    std::map<std::string, int32_t> handles;
    int32_t stopped;
    std::vector<std::string> loads;
    const char* noted;  // null: none
  };
  // In the third row a.wav and b.wav both have handle 5, and a.wav is noted because its name comes
  // first, though b.wav was loaded first. Handle 0 is an ordinary handle. An answer of -1 means
  // that nothing was stopped, even where a.wav itself has the handle -1, and 7 belongs to no wave.
  const Row rows[] = {
      {{"c.wav", "a.wav", "b.wav"}, {{"a.wav", 1}, {"b.wav", 2}, {"c.wav", 0}}, 0, {"c.wav", "a.wav", "b.wav"},
       "c.wav"},
      {{"b.wav", "a.wav", "b.wav"}, {{"a.wav", 1}, {"b.wav", 0}}, 1, {"b.wav", "a.wav"}, "a.wav"},
      {{"b.wav", "a.wav", "c.wav"}, {{"a.wav", 5}, {"b.wav", 5}, {"c.wav", 2}}, 5, {"b.wav", "a.wav", "c.wav"},
       "a.wav"},
      // A handle given to every wave, equal to the place of the last of them.
      {{"c.wav", "b.wav", "a.wav"}, {{"a.wav", 2}, {"b.wav", 2}, {"c.wav", 2}}, 2, {"c.wav", "b.wav", "a.wav"},
       "a.wav"},
      {{"a.wav", "b.wav"}, {{"a.wav", -1}, {"b.wav", 0}}, 0, {"a.wav", "b.wav"}, "b.wav"},
      {{"a.wav", "b.wav"}, {{"a.wav", -1}, {"b.wav", 0}}, -1, {"a.wav", "b.wav"}, nullptr},
      {{"a.wav", "b.wav"}, {{"a.wav", 0}, {"b.wav", 1}}, 7, {"a.wav", "b.wav"}, nullptr},
  };
  for (const Row& row : rows) {
    // The pointer is kept so that the loads can be read back while the player is alive. The fields
    // must be filled before Setup, which lists and loads the waves.
    auto* device = new HandleDevice;
    device->listed = row.listed;
    device->handles = row.handles;
    device->stoppedForRoom = row.stopped;
    SndPlayer player(device, "folder\\", nullptr);
    player.Setup(nullptr);
    const std::string label = row.listed[0] + row.listed[1] + " stopped " + std::to_string(row.stopped);
    EXPECT_EQ(device->loads, row.loads) << label;
    std::vector<std::string> names;
    for (const auto& [name, wave] : player.Waves()) names.push_back(name);
    // The equal sizes show that a name listed twice, such as b.wav in the second row, ends as one
    // wave with one load.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()) && names.size() == row.loads.size()) << label;
    EXPECT_TRUE(player.Waves().begin()->second.primary) << label;
    SndWave* played = player.Find("b.wav");
    ASSERT_NE(played, nullptr) << label;
    // Two plays get the same answer from the device twice, while the checks below expect at most
    // one note.
    for (int i = 0; i < 2; ++i) player.PlayWave(played, false);
    if (row.noted == nullptr) {
      EXPECT_EQ(player.StoppedForRoomCount(), 0u) << label;
    } else {
      ASSERT_EQ(player.StoppedForRoomCount(), 1u) << label;
      EXPECT_EQ(player.StoppedForRoom(0), player.Find(row.noted)) << label;
    }
  }
}

TEST_F(SounderLogicTest, TheExampleAircraftsDefinitionsAllLoadWithTheirKeysAndNames) {
  RecordingSndDevice::s_waves = {"chime.wav", "chime_low.wav", "click.wav", "engine.wav", "horn.wav", "wind.wav"};
  // Read in binary, so the definitions reach the module with the file's own line ends. If the file
  // cannot be read the text is empty and the check for nine entries fails.
  std::ifstream in(std::string(test_locations::kSourceDir) + "/examples/aircraft/Config/sounds.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Start(text.str());
  const CSystemSounder& sounder = rig.Sounder();
  ASSERT_EQ(sounder.entries.size(), 9u);
  for (const auto& entry : sounder.entries) {
    EXPECT_NE(entry->wave, nullptr) << entry->sectionName;
    for (const SndPair& pair : entry->pairs) EXPECT_NE(pair.variableId, -1) << entry->sectionName;
    // A heading entry must have its key trigger even when it states no condition on the key's
    // value.
    if (!entry->keyCondition.empty() || entry->sectionName.find("Heading") != std::string::npos) {
      EXPECT_NE(entry->keyTrigger, nullptr) << entry->sectionName;
    }
  }
  EXPECT_EQ(rig.module.LinesContaining("not known to the host"), 0u);
  EXPECT_EQ(rig.module.LinesContaining("which is not a wave"), 0u);
}

TEST_F(SounderLogicTest, ManySectionsAndOverlongTextsLoadCutAtTheirLimits) {
  // 300 characters are longer than the 255 kept of a section name or a token name.
  const std::string longText(300, 'x');
  std::string definitions;
  for (int i = 0; i < 10000; ++i) {
    // The number stands after the 300 characters and is cut away, so all the section names end up
    // equal. They must still give 10000 separate entries.
    definitions += "[" + longText + std::to_string(i) + "]\nfile=a.wav\ntype=0\nnumoftokens=3\ntoken1=" + longText +
                   "\nexpr1=&eq " + longText + "\ntoken2=PANEL_LIGHTS\nexpr2=&eq 0\n";
    // One section in a thousand also gets overlong lists and an overlong key, the first of them
    // being entry 0, which is examined below.
    if (i % 1000 == 0) {
      definitions += "nameofflag=" + std::string(200, 'n') + "," + std::string(200, 'm') + "\nkey=" + longText + "\n";
    }
  }
  Start(definitions);
  const CSystemSounder& sounder = rig.Sounder();
  ASSERT_EQ(sounder.entries.size(), 10000u);
  const SndEntry& first = *sounder.entries[0];
  EXPECT_EQ(first.sectionName.size(), 255u);
  ASSERT_FALSE(first.pairs.empty());
  EXPECT_EQ(first.pairs[0].variable.size(), 255u);
  ASSERT_EQ(first.setList.size(), 2u) << "the list is cut at 263 characters, in its second name";
  EXPECT_EQ(std::string(first.setList[0]->name), std::string(200, 'n'));
  // 263 characters hold the 200 of the first name, the comma and 62 of the second.
  EXPECT_EQ(std::string(first.setList[1]->name), std::string(62, 'm'));
  // The overlong token resolves to nothing and is passed over, token2 holds at 0, and an overlong
  // key leaves no key trigger, so no entry stays quiet.
  EXPECT_EQ(PlaysAfterFrame(), 10000u);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty list, which the size check of the caller then
// reports.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(SounderLogicTest, EachTriggerIsTracedWithWhatItChangedAndStoppedAndUnchangedOnesAreOnlyCounted) {
  // The trace and its file are set up before the start, so the definitions are loaded and run with
  // tracing already on.
  rig.module.os.TraceSounds(true);
  const std::string csv = rig.module.Local("sounds.csv");
  ASSERT_TRUE(rig.module.os.SetSoundTraceFile(csv));
  const std::string when = "type=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 1\n";
  Start("[stopper]\nfile=none.wav\nstopfile=b.wav\n" + when +              // no wave of its own
        "[idle, \"quoted\"]\nfile=b.wav\nplay=1\n" + when +               // a name the CSV must quote
        "[level]\nfile=c.wav\nplay=3\nvolume=-500\n" + when +
        "[flag]\nfile=none.wav\nplay=3\nnameofflag=F,G\nresetflag=H\n" + when +
        "[restart]\nfile=a.wav\nplay=2\nvolume=-100\n" + when +
        "[never]\nfile=c.wav\ntype=0\nnumoftokens=1\ntoken1=PANEL_LIGHTS\nexpr1=&eq 7\n");
  rig.module.Frame();  // nothing holds
  SetToken("PANEL_LIGHTS", 1.0);
  rig.module.Frame();
  rig.module.Frame();

  const std::vector<std::string> lines = Lines(csv);
  // The header, four lines from the first frame in which the condition holds and three from the
  // second. The lines are indexed up to 7 below, so a shorter file must end the test here.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "time_s,section,wave,action,level_cb,variables,stopped");
  // The first frame with the condition: b.wav is not yet playing, so the stop
  // list stops nothing and the stopper changes nothing.
  const std::string first = lines[1].substr(0, lines[1].find(','));
  const std::string expected[] = {
      first + ",\"idle, \"\"quoted\"\"\",b.wav,play-unless-playing,0,,",
      first + ",level,c.wav,level,-500,,",
      first + ",flag,none.wav,flag,0,F=1;G=1;H=0,",
      first + ",restart,a.wav,restart,-100,,",
  };
  // The first entry shows the quoting: a name with a comma is put in quotes and the quotes inside
  // it are doubled.
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(lines[1 + i], expected[i]);
  // The next frame: the stopper stops b.wav, which the idle sound then starts
  // again; the level and the flags are as they were.
  const std::string second = lines[5].substr(0, lines[5].find(','));
  EXPECT_NEAR(std::stod(second) - std::stod(first), HostedZentasys::kFrameSec, 0.002);
  // The stopper has no wave to play, yet its stop list works. It comes before the idle section, so
  // b.wav is silent again by the time that one asks.
  EXPECT_EQ(lines[5], second + ",stopper,none.wav,stop,0,,b.wav");
  EXPECT_EQ(lines[6], second + ",\"idle, \"\"quoted\"\"\",b.wav,play-unless-playing,0,,");
  EXPECT_EQ(lines[7], second + ",restart,a.wav,restart,-100,,");

  const auto& counts = rig.module.os.SoundTriggers();
  // The stopper fired twice: once with nothing to stop, which is counted but not written to the
  // file, and once with b.wav playing.
  EXPECT_EQ(counts.at("stopper")[host::kSoundTraceUnchanged], 1u);
  EXPECT_EQ(counts.at("stopper")[host::kSoundTraceStop], 1u);
  EXPECT_EQ(counts.at("level")[host::kSoundTraceUnchanged], 1u);
  EXPECT_EQ(counts.at("flag")[host::kSoundTraceUnchanged], 1u);
  // Play mode 2 starts the wave again at each trigger, so both frames count as a change, unlike
  // the level and the flags that were already in place.
  EXPECT_EQ(counts.at("restart")[host::kSoundTraceRestart], 2u);
  // A section whose condition never held is known, with nothing counted.
  ASSERT_EQ(counts.count("never"), 1u);
  for (const uint64_t n : counts.at("never")) EXPECT_EQ(n, 0u);
}

}  // namespace
