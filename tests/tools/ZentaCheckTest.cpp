// zenta-check as an aircraft author runs it: on the example aircraft, on a
// folder with one of each fault, with --json, and its name dictionaries; its
// panel check on the example panel and on a panel with one of each fault.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gaugekit/VariableUnits.h"
#include "host/GaugeFormats.h"
#include "simhost/NamedVariables.h"
#include "simhost/Units.h"
#include "support/TestLocations.h"
#include "tests/tools/CheckFixture.h"
#include "tests/tools/SoundTrapsFixture.h"
#include "zentasys/frame/Findings.h"

namespace {

// The status stays -1 until a command has exited by itself, so a pipe that failed to open or a
// process ended by a signal cannot pass for one of the exit codes 0, 2 or 3 that the tests expect.
struct Outcome {
  int status = -1;
  // Standard output only; what the command writes to stderr goes to the test's own stderr.
  std::string out;
};

Outcome RunCommand(const std::string& command) {
  Outcome run;
  // popen hands the text to the shell, so the quotes and redirections in a command take effect.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, got);
  // Closed only after the loop has read to the end: pclose waits for the command, which could
  // otherwise block on a full pipe.
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code itself, so the code has to be unpacked before it
  // is compared with 2 or 3.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The program and the folder stand in single quotes, so blanks in a path survive the shell; a path
// must not contain a single quote itself. The options are left unquoted because they may hold
// several words or a redirection, as the JSON test needs.
Outcome Check(const std::string& folder, const std::string& options = "") {
  return RunCommand(std::string("'") + test_locations::kZentaCheck + "' '" + folder + "' " + options);
}

// Python's json module parses a --json report; each finding is rebuilt as
// the text line, so the two forms can be compared whole.
Outcome RebuildFromJson(const std::string& json_path) {
  return RunCommand(
      "python3 -c 'import json,sys\n"
      "d=json.load(open(sys.argv[1]))\n"
      "for f in d[\"findings\"]:\n"
      "  at=f[\"file\"]+(\":%d\" % f[\"line\"] if f[\"line\"] else \"\")\n"
      "  s=(\"[%s] \" % f[\"section\"]) if f[\"section\"] else \"\"\n"
      "  g=(\" (did you mean \\\"%s\\\"?)\" % f[\"suggestion\"]) if f[\"suggestion\"] else \"\"\n"
      "  print(\"%s: %s: %s%s%s\" % (f[\"verdict\"],at,s,f[\"message\"],g))\n"
      "print(\"%d errors, %d warnings\" % (d[\"errors\"],d[\"warnings\"]))' '" +
      json_path + "'");
}

// The newline after the last line adds no empty entry: "a\nb\n" gives two lines. The comparison of
// line counts below relies on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ZentaCheckTest, TheExampleAircraftHasNoFinding) {
  const Outcome run = Check(test_locations::kExampleAircraft);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "no findings\n");
}

// Every fault of the broken folder: once, in file order, with its line, its
// verdict and the nearest name where one applies.
TEST(ZentaCheckTest, EachFaultOfTheBrokenFolderIsReportedOnceInFileOrder) {
  TempFolder folder;
  MakeBrokenAircraft(folder.Path("aircraft"));
  const Outcome run = Check(folder.Path("aircraft"));
  EXPECT_EQ(run.status, 2);
  const char* cfg = "Config/config.ini:";
  const char* snd = "Config/Sound Sets/my sounds.ini:";
  struct Expected {
    const char* verdict;
    const char* file;
    int line;
    const char* text;  // a part of the message
  };
  const Expected expected[] = {
      {"error", cfg, 5, "Enable=yes is neither true nor false; true is used"},
      {"error", cfg, 6, "BankLimit=thirty is not a number; 0 is used"},
      {"warning", cfg, 7, "key BankCoefP is not one of [Autopilot]; it is never read (did you mean \"BankCoeffP\"?)"},
      {"error", cfg, 8, "PitchCoeffP is empty; 0 is used"},
      {"warning", cfg, 13, "MasterVolume=-12000 is outside -10000"},
      {"error", cfg, 16, "[Autopilot] a section [Autopilot] stands above"},
      {"warning", cfg, 19, "[Sounds] section [Sounds] is not one the module reads; its keys are never read (did you "
                           "mean \"Sound\"?)"},
      {"warning", snd, 8, "[Good] \" Engine Running\" in checkflag has blanks around it"},
      {"error", snd, 10, "[No file] section skipped: it has no \"file\""},
      {"error", snd, 19, "[Misspelled token] no token pair names a known variable"},
      {"error", snd, 20, "token1=PANEL_LIGHT is not a token name the host lists; the pair is skipped (did you mean "
                         "\"PANEL_LIGHTS\"?)"},
      {"error", snd, 22, "logic=1 is neither true nor false; false is used"},
      {"error", snd, 27, "[Wrong type] no token pair names a known variable"},
      {"error", snd, 28, "token1=PANEL_LIGHTS is a token name, but type=1 reads aircraft variables"},
      {"error", snd, 34, "[Misspelled variable] no token pair"},
      {"error", snd, 35, "token1=XML_AIRSPEED_TRU is not an aircraft-variable name the host lists; the pair is skipped "
                         "(did you mean \"XML_AIRSPEED_TRUE\"?)"},
      {"error", snd, 44, "key=key_heading_bug_set is not a key-event name the host lists (wrong letter case); the "
                         "sound does not wait for it (did you mean \"KEY_HEADING_BUG_SET\"?)"},
      {"warning", snd, 49, "numoftokens=3 but the pairs written end at token1"},
      {"error", snd, 51, "expr1=&GT 0 has no &eq, &gt or &lt"},
      {"warning", snd, 52, "volume=5000 is outside -10000"},
      {"error", snd, 56, "type=2 is neither 0"},
      {"error", snd, 62, "file names Horn.wav, which is not a wave of the sound folder (it differs only in letter case "
                         "from one that is) (did you mean \"horn.wav\"?)"},
      {"error", snd, 69, "file names siren.wav, which is not a wave of the sound folder"},
      {"error", snd, 83, "[Good] a section of this name stands above"},
      {"error", "Sound/bad.wav: ", 0, "wave bad.wav cannot be played: it is not a RIFF WAVE file; named by [Unplayable "
                                      "wave]"},
      {"warning", "Sound/unused.wav: ", 0, "wave unused.wav is named by no section"},
  };
  const std::vector<std::string> lines = Lines(run.out);
  // One more line than rows, for the closing tally: 26 findings give 27 lines. It is an assertion
  // that stops the test, because the loop indexes lines by row and back() needs a line.
  ASSERT_EQ(lines.size(), std::size(expected) + 1) << run.out;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    // For the first row this builds "error: Config/config.ini:5: ".
    std::string start = std::string(e.verdict) + ": " + e.file;
    if (e.line != 0) start += std::to_string(e.line) + ": ";
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    EXPECT_EQ(lines[i].rfind(start, 0), 0u) << "line " << i << ": " << lines[i] << "\nexpected start: " << start;
    EXPECT_NE(lines[i].find(e.text), std::string::npos) << lines[i] << "\nexpected: " << e.text;
  }
  // The tally must agree with the verdicts in the table; a row added or removed there changes it
  // too.
  EXPECT_EQ(lines.back(), "19 errors, 7 warnings");
}

// Settings that load but do nothing as written: each named once, at its
// line, with what the module does instead.
TEST(ZentaCheckTest, SoundSettingsThatDoNothingAsWrittenAreNamedWithWhatHappensInstead) {
  TempFolder folder;
  MakeSoundTrapsAircraft(folder.Path("aircraft"));
  const Outcome run = Check(folder.Path("aircraft"));
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), std::size(kSoundTrapFindings) + 1) << run.out;
  for (size_t i = 0; i < std::size(kSoundTrapFindings); ++i) {
    const SoundTrapFinding& e = kSoundTrapFindings[i];
    const std::string start = std::string(e.verdict) + ": Config/traps.ini:" + std::to_string(e.line) + ": " + e.text;
    EXPECT_EQ(lines[i].rfind(start, 0), 0u) << lines[i] << "\nexpected start: " << start;
  }
  EXPECT_EQ(lines.back(), "7 errors, 2 warnings");
}

TEST(ZentaCheckTest, JsonParsesAndCarriesTheSameFindings) {
  TempFolder folder;
  MakeBrokenAircraft(folder.Path("aircraft"));
  const Outcome text = Check(folder.Path("aircraft"));
  const Outcome json = Check(folder.Path("aircraft"), "--json > '" + folder.Path("out.json") + "'");
  EXPECT_EQ(json.status, 2);
  const Outcome rebuilt = RebuildFromJson(folder.Path("out.json"));
  EXPECT_EQ(rebuilt.status, 0);
  EXPECT_EQ(rebuilt.out, text.out);
}

TEST(ZentaCheckTest, NamesPrintsTheHostDictionaries) {
  const Outcome tokens = RunCommand(std::string("'") + test_locations::kZentaCheck + "' names tokens");
  EXPECT_EQ(tokens.status, 0);
  EXPECT_NE(tokens.out.find("\nPANEL_LIGHTS\t"), std::string::npos);
  const Outcome vars = RunCommand(std::string("'") + test_locations::kZentaCheck + "' names aircraft-vars");
  EXPECT_NE(vars.out.find("\nXML_AIRSPEED_TRUE\t"), std::string::npos);
  const Outcome keys = RunCommand(std::string("'") + test_locations::kZentaCheck + "' names key-events");
  // The event id, as docs/names gives it, not the event's number (506).
  EXPECT_NE(keys.out.find("\nKEY_HEADING_BUG_SET\t0x101FA\n"), std::string::npos) << keys.out.substr(0, 200);
  EXPECT_EQ(RunCommand(std::string("'") + test_locations::kZentaCheck + "' names colours 2>/dev/null").status, 3);
}

// Limits of 0 or less: each named on its line, with what the autopilot does
// instead (the module's log says the same, tests/autopilot).
TEST(ZentaCheckTest, LimitsOfZeroOrLessAreNamedWithWhatTheAutopilotDoes) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path("aircraft/Config"));
  folder.Write("aircraft/Config/config.ini",
               "[Autopilot]\r\nBankLimit=-10\r\nAileronLimitPCT=-45\r\nElevatorLimitPCT=0\r\n"
               "BankCoeffP=-3\r\n");
  const Outcome run = Check(folder.Path("aircraft"));
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out,
            "warning: Config/config.ini:2: [Autopilot] BankLimit=-10 is 0 or less: the roll channel holds the wings "
            "level\n"
            "warning: Config/config.ini:3: [Autopilot] AileronLimitPCT=-45 is 0 or less: the roll channel keeps the "
            "ailerons neutral\n"
            "warning: Config/config.ini:4: [Autopilot] ElevatorLimitPCT=0 is 0 or less: the pitch channel keeps the "
            "elevator neutral\n"
            "0 errors, 3 warnings\n");
}

// What the author typed, not the folder, is the likely mistake: an unknown
// option is a usage error (it was once taken for a folder), and a folder
// that does not exist or is the Config folder itself gets a hint.
TEST(ZentaCheckTest, CommandLineMistakesAreNamed) {
  TempFolder folder;
  MakeBrokenAircraft(folder.Path("aircraft"));
  const std::string aircraft = folder.Path("aircraft");
  struct Case {
    std::string arguments;
    int status;
    std::string text;  // a part of what it prints
  } cases[] = {
      {"--bogus", 3, "zenta-check: unknown option --bogus\nusage: zenta-check"},
      {"'" + aircraft + "' --bogus", 3, "unknown option --bogus"},
      {"'" + aircraft + "' '" + aircraft + "'", 3, "usage: zenta-check"},
      {"", 3, "usage: zenta-check"},
      {"'" + folder.Path("nowhere") + "'", 2,
       "there is no readable config.ini: the module uses its built-in settings and reads no sound definitions "
       "(there is no folder " + folder.Path("nowhere") + ")"},
      {"'" + aircraft + "/Config'", 2, "(" + aircraft + "/Config looks like the Config folder itself: give the "
                                       "aircraft folder above it, the one holding Config and Sound)"},
      {"'" + aircraft + "/Sound'", 2, "(" + aircraft + "/Sound holds no Config folder: give the aircraft folder"},
      {"-- '" + aircraft + "'", 2, "19 errors, 7 warnings"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunCommand(std::string("'") + test_locations::kZentaCheck + "' " + c.arguments + " 2>&1");
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.out.find(c.text), std::string::npos) << c.arguments << "\n" << run.out;
  }
  // An aircraft folder whose config.ini is missing gets no hint about the folder.
  std::filesystem::remove(folder.Path("aircraft/Config/config.ini"));
  const Outcome missing = Check(aircraft);
  EXPECT_NE(missing.out.find("reads no sound definitions\n"), std::string::npos) << missing.out;
}

Outcome CheckPanel(const std::string& folder, const std::string& options = "") {
  return RunCommand(std::string("'") + test_locations::kZentaCheck + "' panel '" + folder + "' " + options);
}

TEST(ZentaCheckPanelTest, TheExamplePanelHasNoFinding) {
  const Outcome run = CheckPanel(std::string(test_locations::kSourceDir) + "/examples/panel");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "no findings\n");
}

// Every fault of the broken panel: once, in file order, with its line and
// the nearest name; findings about assumed forms are warnings that say so.
TEST(ZentaCheckPanelTest, EachFaultOfTheBrokenPanelIsReportedOnceInFileOrder) {
  const Outcome run = CheckPanel(std::string(test_locations::kFixturesDir) + "/broken-panel");
  EXPECT_EQ(run.status, 2);
  const char* assumption = "(the CustomDraw form of the traffic displays is an assumption still to be confirmed in "
                           "the simulator)";
  struct Expected {
    const char* start;  // verdict, file and line
    std::string text;   // a part of the message
  };
  const Expected expected[] = {
      {"error: panel.cfg:8: ", "navcomplex!KS8 is not a gauge navcomplex lists (KS-8, DISS-013, ANU): the simulator "
                               "places nothing (did you mean \"KS-8\"?)"},
      {"error: panel.cfg:9: ", "navcomplex!anu is not a gauge navcomplex lists (KS-8, DISS-013, ANU; wrong letter "
                               "case)"},
      {"warning: panel.cfg:10: ", "trafficscope lists no gauges, so this places nothing; the manual loads it with a "
                                  "trafficscope!none line, a form that is an assumption"},
      {"warning: panel.cfg:12: ", "Packed!Gauge is packed in Packed.cab, which the check does not read"},
      {"error: panel.cfg:17: ", "[Window01] zentasys!logic is in [Window01], which is closed at load (visible=0 at "
                                "line 16): the module runs nothing until the window is opened"},
      {"error: panel.cfg:20: ", "[VCockpit01] zentasys!logic is placed again (first at line 17)"},
      {"error: panel.cfg:21: ", "zentasys!Logic is not a gauge zentasys lists (logic; wrong letter case)"},
      {"warning: Zenta/Bad.xml:5: ", "(L:AP_BankHH, degree) is not a variable of the modules, but a few letters "
                                     "from one: the host may keep it as a variable of its own that no module reads "
                                     "or writes (did you mean \"AP_BankH\"?)"},
      {"warning: Zenta/Bad.xml:5: ", "(L:ap bok on, number) differs from a variable of the modules only in letter "
                                     "case"},
      {"warning: Zenta/Bad.xml:9: ", std::string("TrafficMap has no display element \"tcass\": no display ") +
                                         assumption + " (did you mean \"tcas\"?)"},
      {"warning: Zenta/Bad.xml:10: ", std::string("<Ranges> is not a parameter the traffic display declares: it is "
                                                  "never read ") + assumption + " (did you mean \"Range\"?)"},
      {"warning: Zenta/Bad.xml:11: ", "<SymbolSize>six</SymbolSize> does not read as a decimal number"},
      {"warning: Zenta/Bad.xml:12: ", "<OthersColor>#F0F0F0</OthersColor> does not read as a whole number"},
      {"error: Zenta/Bad.xml:17: ", "(C:TrafficMap:rang, number) is not a property of TrafficMap: reading it gives "
                                    "nothing (did you mean \"range\"?)"},
      {"warning: Zenta/Bad.xml:18: ", "(&gt;L:KS8 Mode Selectr, number) is not a variable of the modules"},
      {"error: Zenta/Bad.xml:18: ", "(C:TraficMap:range, number) names no panel callback trafficscope registers"},
      {"error: Zenta/Bad.xml:19: ", "(&gt;L:AP Alt hold, feet per second): feet per second is a speed, but zentasys "
                                    "keeps AP Alt hold in meters, a length: the host converts only between units of "
                                    "one kind, so the value zentasys reads is nonsense"},
      {"error: Zenta/Bad.xml:20: ", "(L:DISS Wspeed, kilometer): kilometer is a length, but navcomplex keeps DISS "
                                    "Wspeed in feet per second, a speed"},
      {"warning: Zenta/Bad.xml:21: ", "(L:AP_BankH, degres): \"degres\" is not a unit the host lists: it has no "
                                      "units id, so the value is read unconverted, in the host's own unit of the "
                                      "kind (degree), whatever the gauge meant (zentasys keeps AP_BankH in degree) "
                                      "(did you mean \"degree\"?)"},
  };
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), std::size(expected) + 1) << run.out;
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(lines[i].rfind(expected[i].start, 0), 0u) << lines[i] << "\nexpected start: " << expected[i].start;
    EXPECT_NE(lines[i].find(expected[i].text), std::string::npos) << lines[i] << "\nexpected: " << expected[i].text;
  }
  EXPECT_EQ(lines.back(), "9 errors, 10 warnings");
  // Assumed forms are never errors.
  for (const std::string& line : lines) {
    if (line.find("assumption") == std::string::npos) continue;
    EXPECT_EQ(line.rfind("warning: ", 0), 0u) << line;
  }
}

// The units the modules read and write their variables in are the host's
// units of the same kind: the kind check and the host's conversion agree.
TEST(ZentaCheckPanelTest, TheModulesUnitsAreTheHostsOfTheSameKind) {
  const struct {
    const gaugekit::Unit* unit;
    simhost::UnitKind kind;
  } units[] = {
      {&gaugekit::kBool, simhost::UnitKind::Ratio},          {&gaugekit::kNumber, simhost::UnitKind::Ratio},
      {&gaugekit::kPercent, simhost::UnitKind::Ratio},       {&gaugekit::kDegree, simhost::UnitKind::Angle},
      {&gaugekit::kRadian, simhost::UnitKind::Angle},        {&gaugekit::kMeters, simhost::UnitKind::Length},
      {&gaugekit::kKilometer, simhost::UnitKind::Length},    {&gaugekit::kFeetPerSecond, simhost::UnitKind::Speed},
      {&gaugekit::kMetersPerSecond, simhost::UnitKind::Speed}, {&gaugekit::kKilometerPerHour, simhost::UnitKind::Speed},
  };
  for (const auto& u : units) {
    const simhost::UnitInfo* host = simhost::FindUnit(simhost::UnitsId(u.unit->name));
    ASSERT_NE(host, nullptr) << u.unit->name;
    EXPECT_EQ(host->kind, u.kind) << u.unit->name;
    // The kinds the modules' reads are checked against at compile time.
    for (const auto& other : units) {
      EXPECT_EQ(other.unit->kind == u.unit->kind, other.kind == u.kind) << u.unit->name << " " << other.unit->name;
    }
  }
}

// A gauge's unit for a variable of the modules: its kind against the
// module's, an unknown name, and what the stand-in host really makes of a
// value crossing kinds, which the message quotes.
TEST(ZentaCheckPanelTest, UnitsOfTheModulesVariablesAgainstTheirKind) {
  struct Case {
    const char* reference;
    const char* verdict;     // "" for no finding
    const char* written;     // for a kind error: the unit the value is written in...
    const char* read;        // ...and the unit the other side reads it in
    const char* suggestion;  // for an unknown unit
  };
  const Case cases[] = {
      {"(&gt;L:AP Alt hold, feet per second)", "error", "feet per second", "meters", ""},
      {"(L:DISS Wspeed, kilometer)", "error", "feet per second", "kilometer", ""},
      {"(L:AP_BankH, percent)", "error", "degree", "percent", ""},
      {"(&gt;L:NAS1 Map Angle, meters)", "error", "meters", "degree", ""},
      {"(L:AP bok on, degrees)", "error", "number", "degrees", ""},
      {"(&gt;L:AP_PitcH, radian)", "", "", "", ""},
      {"(L:NAS1 LBU Controller, feet)", "", "", "", ""},
      {"(L:DISS Wspeed, knots)", "", "", "", ""},
      {"(L:AP KV, bool)", "", "", "", ""},
      {"(L:AP KV, Number)", "", "", "", ""},  // the letter case of a unit is not the kind's business
      {"(L:AP_BankH)", "", "", "", ""},       // no unit given
      {"(L:My own lamp, furlongs)", "", "", "", ""},  // the panel's own variable
      {"(L:AP_bokP, meters)", "", "", "", ""},        // registered by zentasys, read in no unit of its own
      {"(L:AP_BankH, degres)", "warning", "", "", "degree"},
      {"(&gt;L:DISS Wspeed, meters per secnd)", "warning", "", "", "meters per second"},
  };
  TempFolder folder;
  std::filesystem::create_directories(folder.Path("panel/Zenta"));
  folder.Write("panel/panel.cfg", "[Window00]\ngauge00=zentasys!logic\ngauge01=Zenta!Units\n");
  for (const Case& c : cases) {
    folder.Write("panel/Zenta/Units.xml", std::string("<Gauge>\n<Value>") + c.reference + "</Value>\n</Gauge>\n");
    const Outcome run = CheckPanel(folder.Path("panel"));
    const std::vector<std::string> lines = Lines(run.out);
    if (*c.verdict == '\0') {
      EXPECT_EQ(run.out, "no findings\n") << c.reference;
      continue;
    }
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].rfind(std::string(c.verdict) + ": Zenta/Units.xml:2: " + c.reference + ": ", 0), 0u)
        << lines[0];
    if (*c.suggestion != '\0') {
      EXPECT_NE(lines[0].find(std::string("(did you mean \"") + c.suggestion + "\"?)"), std::string::npos) << lines[0];
      continue;
    }
    simhost::NamedVariables host;
    host.SetByName("v", 1.0, simhost::UnitsId(c.written));
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.6g", host.GetByName("v", simhost::UnitsId(c.read)));
    const std::string quoted = std::string(" as ") + figure + " " + c.read + ";";
    EXPECT_NE(lines[0].find(quoted), std::string::npos) << lines[0] << "\nexpected: " << quoted;
  }
}

TEST(ZentaCheckPanelTest, JsonCarriesTheSameFindings) {
  TempFolder folder;
  const std::string panel = std::string(test_locations::kFixturesDir) + "/broken-panel";
  const Outcome text = CheckPanel(panel);
  const Outcome json = CheckPanel(panel, "--json > '" + folder.Path("out.json") + "'");
  EXPECT_EQ(json.status, 2);
  const Outcome rebuilt = RebuildFromJson(folder.Path("out.json"));
  EXPECT_EQ(rebuilt.status, 0);
  EXPECT_EQ(rebuilt.out, text.out);
}

// The panel as a whole: no logic gauge, traffic displays without
// trafficscope loaded, no panel.cfg, and the command line.
TEST(ZentaCheckPanelTest, WholePanelFindingsAndTheCommandLine) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path("panel/Zenta"));
  folder.Write("panel/PANEL.CFG", "[window00]\ngauge00=navcomplex!KS-8, 0, 0, 1, 1\ngauge01=zenta!tcas, 0, 0, 9, 9\n");
  folder.Write("panel/Zenta/TCAS.XML", "<Gauge><CustomDraw Name=\"TrafficMap:tcas\"/></Gauge>\n");
  const Outcome run = CheckPanel(folder.Path("panel"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "error: PANEL.CFG: zentasys!logic is placed in no window: the zentasys module never runs (no autopilot, "
            "sound or saved panel state)\n"
            "warning: PANEL.CFG: the panel uses the traffic displays (Zenta/TCAS.XML:1) but no gauge line loads "
            "trafficscope: add a trafficscope!none line (a form that is an assumption still to be confirmed in the "
            "simulator)\n"
            "1 errors, 1 warnings\n");
  const Outcome missing = CheckPanel(folder.Path("nowhere"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("error: panel.cfg: there is no readable panel.cfg in"), std::string::npos) << missing.out;
  const Outcome usage =
      RunCommand(std::string("'") + test_locations::kZentaCheck + "' panel '" + folder.Path("panel") + "' x 2>&1");
  EXPECT_EQ(usage.status, 3) << usage.out;
}

// The gauges the panel check accepts are those the built modules' Linkage
// lists, read from the module files as the simulator reads them.
TEST(ZentaCheckPanelTest, EveryGaugeTheModulesLinkageListsIsAccepted) {
  const struct {
    const char* module;
    const char* file;
  } modules[] = {{"zentasys", test_locations::kZentasysModule},
                 {"navcomplex", test_locations::kNavcomplexModule},
                 {"trafficscope", test_locations::kTrafficscopeModule}};
  std::string panel = "[Window00]\n";
  size_t gauges = 0;
  for (const auto& m : modules) {
    void* library = dlopen(m.file, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto* linkage = static_cast<const unsigned char*>(dlsym(library, "Linkage"));
    ASSERT_NE(linkage, nullptr) << m.module;
    // The null-ended list of gauge headers after the six fields.
    const auto* list = reinterpret_cast<const host::GAUGEHDR* const*>(
        linkage + offsetof(host::GAUGESLINKAGE, gauge_header_ptr));
    for (; *list != nullptr; ++list) {
      panel += "gauge" + std::to_string(gauges++) + "=" + m.module + "!" + (*list)->gauge_name + ", 0, 0, 1, 1\n";
    }
    // Left loaded: what its static objects hold stays theirs until the end.
  }
  EXPECT_EQ(gauges, 4u) << panel;  // logic, KS-8, DISS-013, ANU
  panel += "gauge9=trafficscope!none, 0, 0, 1, 1\n";
  TempFolder folder;
  folder.Write("panel.cfg", panel);
  const Outcome run = CheckPanel(folder.Path(""));
  EXPECT_EQ(run.status, 0) << panel << run.out;
  EXPECT_EQ(run.out, "no findings\n") << panel;
}

// panel.cfg as Windows editors save it: "Unicode" (UTF-16 with its mark, in
// either byte order), UTF-8 with its mark, CR-only line ends, comments.
TEST(ZentaCheckPanelTest, PanelFilesAsWindowsEditorsSaveThem) {
  const std::string text =
      "// comment\r\n[WINDOW00]\r\n; comment\r\nvisible=1 // open\r\ngauge00=ZENTASYS!logic, 0, 0, 1, 1\r\n";
  std::string utf16le("\xFF\xFE", 2);
  std::string utf16be("\xFE\xFF", 2);
  for (char c : text) {
    utf16le += c;
    utf16le += '\0';
    utf16be += '\0';
    utf16be += c;
  }
  std::string crOnly = text;
  crOnly.erase(std::remove(crOnly.begin(), crOnly.end(), '\n'), crOnly.end());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"ANSI, CRLF", text}, {"UTF-16 LE", utf16le}, {"UTF-16 BE", utf16be},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text}, {"CR only", crOnly},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("panel.cfg", c.bytes);
    const Outcome run = CheckPanel(folder.Path(""));
    EXPECT_EQ(run.status, 0) << c.what << "\n" << run.out;
    EXPECT_EQ(run.out, "no findings\n") << c.what;
  }
  // The same text with the gauge in a closed window is found in every form.
  TempFolder folder;
  std::string closed = utf16le;
  const size_t one = closed.find(std::string("=\0" "1\0", 4));
  ASSERT_NE(one, std::string::npos);
  closed[one + 2] = '0';
  folder.Write("panel.cfg", closed);
  EXPECT_NE(CheckPanel(folder.Path("")).out.find("error: panel.cfg:5: [WINDOW00] zentasys!logic is in [WINDOW00], "
                                                 "which is closed at load (visible=0 at line 4)"),
            std::string::npos);
}

// Files saved as "Unicode" are read, and every text the rules read otherwise
// than it looks is named once, with its line and what the module does.
TEST(ZentaCheckTest, MisreadTextsOfAUnicodeFolderAreNamedWithTheirLines) {
  TempFolder folder;
  MakeMisreadAircraft(folder.Path("Zenta"));
  const Outcome run = Check(folder.Path("Zenta"));
  EXPECT_EQ(run.status, 2) << run.out;  // errors among them
  const std::vector<std::string> lines = Lines(run.out);
  const size_t expected = sizeof kMisreadFindings / sizeof kMisreadFindings[0];
  ASSERT_EQ(lines.size(), expected + 1) << run.out;
  for (size_t i = 0; i < expected; ++i) EXPECT_EQ(lines[i].rfind(kMisreadFindings[i], 0), 0u) << lines[i];
  EXPECT_EQ(lines.back(), "8 errors, 10 warnings");
}

// A definition file without sections, and a sound folder without waves, are
// each said once (as the module's log says them), not once per wave.
TEST(ZentaCheckTest, NoDefinitionsAndNoWavesAreSaidOnce) {
  struct Case {
    const char* what;
    const char* definitions;
    int waves;  // -1: no Sound folder
    const char* said;
  };
  const std::string section = "[Click]\r\nfile=click.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=ELAPSED_SECONDS\r\nexpr1=&gt 1\r\n";
  const Case cases[] = {
      {"an empty definition file", "", 1,
       "error: Config/sounds.ini: the sound definition file defines no sound (it holds no section): no sound plays"},
      {"comments only", "; sounds to come\r\n\r\n", 1,
       "error: Config/sounds.ini: the sound definition file defines no sound (it holds no section): no sound plays"},
      {"no Sound folder", section.c_str(), -1,
       "error: Sound/: there is no wave in the sound folder (it is empty or not there): no sound plays"},
      {"an empty Sound folder", section.c_str(), 0,
       "error: Sound/: there is no wave in the sound folder (it is empty or not there): no sound plays"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string aircraft = folder.Path("Zenta");
    std::filesystem::create_directories(aircraft + "/Config");
    std::ofstream(aircraft + "/Config/config.ini") << "[Sound]\r\nSoundConfig=sounds.ini\r\n";
    std::ofstream(aircraft + "/Config/sounds.ini") << c.definitions;
    if (c.waves >= 0) std::filesystem::create_directories(aircraft + "/Sound");
    if (c.waves > 0) {
      std::ofstream(aircraft + "/Sound/click.wav", std::ios::binary) << soundtest::RiffWave(soundtest::Saw(441, 7));
    }
    const Outcome run = Check(aircraft);
    EXPECT_EQ(run.out, std::string(c.said) + "\n1 errors, 0 warnings\n") << c.what;
    EXPECT_EQ(run.status, 2) << c.what;
  }
}

// docs/checker.md lists every kind of finding with the verdict the code gives it.
TEST(ZentaCheckTest, TheCheckerDocumentListsEveryKindWithItsVerdict) {
  std::ifstream in(std::string(test_locations::kSourceDir) + "/docs/checker.md");
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A document that cannot be opened also reads as empty; stopping here gives one failure instead
  // of one for each kind.
  ASSERT_FALSE(doc.empty());
  for (size_t i = 0; i < kFindingKindCount; ++i) {
    // The row must match to the blank, in the form "| `name` | verdict |", so padding the columns
    // of the document would break it.
    const std::string row =
        std::string("| `") + kFindingKinds[i].name + "` | " + VerdictName(kFindingKinds[i].verdict) + " |";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
    // Position i must hold the kind of value i, so that the table can be indexed by kind.
    EXPECT_EQ(static_cast<size_t>(kFindingKinds[i].kind), i) << "the table is in the order of the enumeration";
  }
}

}  // namespace
