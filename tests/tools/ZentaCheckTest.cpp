// zenta-check as an aircraft author runs it: on the example aircraft, on a
// folder with one of each fault, with --json, and its name dictionaries.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestLocations.h"
#include "tests/tools/CheckFixture.h"
#include "zentasys/frame/Findings.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome RunCommand(const std::string& command) {
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

Outcome Check(const std::string& folder, const std::string& options = "") {
  return RunCommand(std::string("'") + test_locations::kZentaCheck + "' '" + folder + "' " + options);
}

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
  ASSERT_EQ(lines.size(), std::size(expected) + 1) << run.out;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    std::string start = std::string(e.verdict) + ": " + e.file;
    if (e.line != 0) start += std::to_string(e.line) + ": ";
    EXPECT_EQ(lines[i].rfind(start, 0), 0u) << "line " << i << ": " << lines[i] << "\nexpected start: " << start;
    EXPECT_NE(lines[i].find(e.text), std::string::npos) << lines[i] << "\nexpected: " << e.text;
  }
  EXPECT_EQ(lines.back(), "19 errors, 7 warnings");
}

TEST(ZentaCheckTest, JsonParsesAndCarriesTheSameFindings) {
  TempFolder folder;
  MakeBrokenAircraft(folder.Path("aircraft"));
  const Outcome text = Check(folder.Path("aircraft"));
  const Outcome json = Check(folder.Path("aircraft"), "--json > '" + folder.Path("out.json") + "'");
  EXPECT_EQ(json.status, 2);
  // Python's json module parses it; each finding is rebuilt as the text line.
  const Outcome rebuilt = RunCommand(
      "python3 -c 'import json,sys\n"
      "d=json.load(open(sys.argv[1]))\n"
      "for f in d[\"findings\"]:\n"
      "  at=f[\"file\"]+(\":%d\" % f[\"line\"] if f[\"line\"] else \"\")\n"
      "  s=(\"[%s] \" % f[\"section\"]) if f[\"section\"] else \"\"\n"
      "  g=(\" (did you mean \\\"%s\\\"?)\" % f[\"suggestion\"]) if f[\"suggestion\"] else \"\"\n"
      "  print(\"%s: %s: %s%s%s\" % (f[\"verdict\"],at,s,f[\"message\"],g))\n"
      "print(\"%d errors, %d warnings\" % (d[\"errors\"],d[\"warnings\"]))' '" +
      folder.Path("out.json") + "'");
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

// docs/checker.md lists every kind of finding with the verdict the code gives it.
TEST(ZentaCheckTest, TheCheckerDocumentListsEveryKindWithItsVerdict) {
  std::ifstream in(std::string(test_locations::kSourceDir) + "/docs/checker.md");
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(doc.empty());
  for (size_t i = 0; i < kFindingKindCount; ++i) {
    const std::string row =
        std::string("| `") + kFindingKinds[i].name + "` | " + VerdictName(kFindingKinds[i].verdict) + " |";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
    EXPECT_EQ(static_cast<size_t>(kFindingKinds[i].kind), i) << "the table is in the order of the enumeration";
  }
}

}  // namespace
