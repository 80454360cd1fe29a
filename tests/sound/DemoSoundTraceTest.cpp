// The demo flight's sound trace, flown by the simhost command with the example
// aircraft: sounds.csv lists each trigger that changed something, as the
// scenario's timeline and the example's definitions make them; the summary
// counts the same; the cockpit sound starts where the trace says; and
// "MasterVolume" lowers the whole cockpit sound by its value.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestLocations.h"
#include "tests/sound/AudioWindows.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDemoSec = 70.0;
// A demo run that has not ended after this long (wall clock) is stopped.
constexpr int kDemoLimitSec = 240;

struct Row {
  double timeSec;
  std::string section;
  std::string wave;
  std::string action;
  std::string levelCb;
  std::string variables;
};

// One demo run into `out`: its summary (stdout) and exit status.
struct DemoRun {
  std::string summary;
  int status = -1;
};

DemoRun FlyDemo(const fs::path& out, const fs::path& aircraft, const std::string& options = "") {
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string command = "timeout -k 5 " + std::to_string(kDemoLimitSec) + " '" + test_locations::kSimhost +
                              "' run --module '" + test_locations::kZentasysModule + "' --module '" +
                              test_locations::kNavcomplexModule +
                              "' --module '" + test_locations::kTrafficscopeModule + "' --scenario '" +
                              test_locations::kSourceDir + "/examples/demo.scenario' --aircraft '" + aircraft.string() +
                              "' --seconds " + std::to_string(kDemoSec) + " --out '" + out.string() + "' " + options +
                              " 2>'" + (out / "stderr.txt").string() + "'";
  DemoRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) run.summary.append(buffer, n);
  run.status = pclose(pipe);
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 124) {
    run.summary += "\nsimhost had not ended after " + std::to_string(kDemoLimitSec) + " s and was stopped";
  }
  return run;
}

// The rows of sounds.csv; fields here hold no commas or quotes.
std::vector<Row> ReadTrace(const fs::path& csv, std::string* header) {
  std::ifstream in(csv);
  std::vector<Row> rows;
  std::getline(in, *header);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    EXPECT_EQ(fields.size(), 7u) << line;
    if (fields.size() != 7) continue;
    rows.push_back(Row{std::stod(fields[0]), fields[1], fields[2], fields[3], fields[4], fields[5]});
  }
  return rows;
}

// The demo flights are flown when a test first asks for one and kept for the
// rest of the process: ctest runs each test in a process of its own, which
// then flies only the runs it compares.
class DemoSoundTraceTest : public ::testing::Test {
 protected:
  // The example aircraft at full master volume.
  static const DemoRun& Full() { return Flown(&s_full, "full", test_locations::kExampleAircraft); }
  // A copy of it at -20 dB.
  static const DemoRun& Quiet() {
    if (s_quiet == nullptr) {
      const fs::path quiet = Work() / "aircraft-2000";
      fs::remove_all(quiet);
      fs::create_directories(Work());
      fs::copy(test_locations::kExampleAircraft, quiet, fs::copy_options::recursive);
      std::ifstream in(quiet / "Config" / "config.ini");
      std::stringstream text;
      text << in.rdbuf();
      in.close();
      std::ofstream(quiet / "Config" / "config.ini", std::ios::trunc)
          << std::regex_replace(text.str(), std::regex("MasterVolume=0"), "MasterVolume=-2000");
      Flown(&s_quiet, "quiet", quiet);
    }
    return *s_quiet;
  }
  // The example aircraft with --sound none.
  static const DemoRun& Timed() { return Flown(&s_timed, "timed", test_locations::kExampleAircraft, "--sound none"); }

  static void TearDownTestSuite() {
    delete s_full;
    delete s_quiet;
    delete s_timed;
    s_full = s_quiet = s_timed = nullptr;
    // A failed run keeps its outputs to look at.
    std::error_code ec;
    if (::testing::UnitTest::GetInstance()->Passed()) fs::remove_all(Work(), ec);
  }
  // One folder per process: ctest runs each test of the suite in its own, at once.
  static fs::path Work() { return fs::path(test_locations::kWorkDir) / std::to_string(getpid()); }
  static fs::path Out(const char* run) { return Work() / run; }

 private:
  static const DemoRun& Flown(DemoRun** run, const char* name, const fs::path& aircraft,
                              const std::string& options = "") {
    if (*run == nullptr) *run = new DemoRun(FlyDemo(Work() / name, aircraft, options));
    return **run;
  }

  static DemoRun* s_full;
  static DemoRun* s_quiet;
  static DemoRun* s_timed;
};

DemoRun* DemoSoundTraceTest::s_full = nullptr;
DemoRun* DemoSoundTraceTest::s_quiet = nullptr;
DemoRun* DemoSoundTraceTest::s_timed = nullptr;

TEST_F(DemoSoundTraceTest, TheTraceListsEveryTriggerThatChangedSomethingAndTheSummaryCountsThem) {
  ASSERT_EQ(Full().status, 0) << Full().summary;
  std::string header;
  const std::vector<Row> rows = ReadTrace(Out("full") / "sounds.csv", &header);
  EXPECT_EQ(header, "time_s,section,wave,action,level_cb,variables,stopped");

  // The scenario's timeline through the example's sounds.ini; each trigger
  // comes in the first frame (1/30 s) after its cause.
  const Row expected[] = {
      {1.0, "Wind outside", "wind.wav", "play-unless-playing", "-800", ""},  // ELAPSED_SECONDS > 1; silent in the cockpit
      {5.0, "Engine hum", "engine.wav", "play-unless-playing", "-1400", "Engine Running=1"},  // battery on
      {8.0, "Panel lights switch", "click.wav", "play", "0", ""},   // PANEL_LIGHTS 0 -> 1 (logic)
      {12.0, "Panel lights switch", "click.wav", "play", "0", ""},  // and back
      {25.0, "Landing light horn", "horn.wav", "restart", "-300", "Horn Silenced=1"},
      {30.0, "Landing light horn reset", "horn.wav", "flag", "-300", "Horn Silenced=0"},  // level already -300
      {33.0, "Landing light horn", "horn.wav", "restart", "-300", "Horn Silenced=1"},
      // The sound switch off (50 s) and on (55 s) changes no trigger.
      {60.0, "Battery off", "click.wav", "play", "0", "Engine Running=0"},  // stops the hum and the wind
      {60.0, "Wind outside", "wind.wav", "play-unless-playing", "-800", ""},  // idle again: restarted
      {65.0, "Engine hum", "engine.wav", "play-unless-playing", "-1400", "Engine Running=1"},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    EXPECT_GT(row.timeSec, expected[i].timeSec) << i;
    EXPECT_LE(row.timeSec, expected[i].timeSec + 0.1) << i;
    EXPECT_EQ(row.section, expected[i].section) << i;
    EXPECT_EQ(row.wave, expected[i].wave) << i;
    EXPECT_EQ(row.action, expected[i].action) << row.section;
    EXPECT_EQ(row.levelCb, expected[i].levelCb) << row.section;
    EXPECT_EQ(row.variables, expected[i].variables) << row.section;
  }

  // The summary: per sound, the rows by action, and the triggers that changed nothing.
  std::map<std::string, std::map<std::string, int>> listed;
  for (const Row& row : rows) listed[row.section][row.action]++;
  const size_t from = Full().summary.find("  sound triggers: ");
  ASSERT_NE(from, std::string::npos) << Full().summary;
  std::istringstream lines(Full().summary.substr(from));
  std::string line;
  std::getline(lines, line);
  EXPECT_NE(line.find("sounds.csv"), std::string::npos) << line;
  std::map<std::string, std::map<std::string, int>> counted;
  std::map<std::string, long> unchanged;
  const std::regex count(R"(([a-z-]+) x([0-9]+))");
  size_t never = 0;
  while (std::getline(lines, line) && line.rfind("    ", 0) == 0) {
    std::string section = line.substr(4, line.find("  ", 4) - 4);
    // A section the run never triggered is listed too, and has no row.
    const std::string kNever = " never triggered";
    if (line.size() > kNever.size() && line.compare(line.size() - kNever.size(), kNever.size(), kNever) == 0) {
      ++never;
      EXPECT_EQ(listed.count(section), 0u) << line;
      continue;
    }
    const size_t comma = line.rfind(", unchanged x");
    ASSERT_NE(comma, std::string::npos) << line;
    unchanged[section] = std::stol(line.substr(comma + 13));
    const std::string actions = line.substr(0, comma);
    for (std::sregex_iterator m(actions.begin(), actions.end(), count), end; m != end; ++m) {
      counted[section][(*m)[1]] = std::stoi((*m)[2]);
    }
  }
  EXPECT_EQ(counted, listed);
  // Every section of the example's definitions is listed, and the heading names the count.
  size_t sections = 0;
  std::ifstream definitions(fs::path(test_locations::kExampleAircraft) / "Config" / "sounds.ini");
  for (std::string text; std::getline(definitions, text);) sections += text.rfind("[", 0) == 0 ? 1 : 0;
  EXPECT_EQ(unchanged.size() + never, sections);
  EXPECT_NE(Full().summary.find(" (" + std::to_string(sections) + " section(s), " + std::to_string(never) +
                                " never triggered)"),
            std::string::npos)
      << Full().summary;
  // The hum's condition holds in every frame with the battery on; only two of those triggers changed anything.
  EXPECT_GT(unchanged["Engine hum"], static_cast<long>((55 + 5) * 30 * 0.9));
  EXPECT_EQ(unchanged["Landing light horn"], 0);
}

TEST_F(DemoSoundTraceTest, TheCockpitSoundStartsWhereTheTraceSaysTheHumStarted) {
  ASSERT_EQ(Full().status, 0) << Full().summary;
  std::string header;
  const std::vector<Row> rows = ReadTrace(Out("full") / "sounds.csv", &header);
  double humSec = -1.0;
  for (const Row& row : rows) {
    if (row.section == "Engine hum" && humSec < 0) humSec = row.timeSec;
  }
  ASSERT_GT(humSec, 1.0);
  const soundtest::WaveSamples wav = soundtest::ReadWave((Out("full") / "cockpit.wav").string());
  ASSERT_EQ(wav.channels, 1);
  auto level = [&](double from, double to) { return soundtest::MeasureWindow(wav.samples, 1, wav.rateHz, from, to); };
  // Before: nothing (the wind plays, but outside views only); from the row's time on: the hum.
  EXPECT_LT(level(humSec - 0.5, humSec - 0.01).Rms(), 2.0);
  EXPECT_GT(level(humSec + 0.01, humSec + 0.05).Rms(), 300.0);
  EXPECT_GT(level(humSec + 0.05, humSec + 2.0).Rms(), 300.0);
}

TEST_F(DemoSoundTraceTest, MasterVolumeMinus2000Is20DecibelsBelowFullVolume) {
  ASSERT_EQ(Full().status, 0) << Full().summary;
  ASSERT_EQ(Quiet().status, 0) << Quiet().summary;
  const soundtest::WaveSamples full = soundtest::ReadWave((Out("full") / "cockpit.wav").string());
  const soundtest::WaveSamples quiet = soundtest::ReadWave((Out("quiet") / "cockpit.wav").string());
  ASSERT_EQ(full.samples.size(), quiet.samples.size());
  // The hum alone (5.5 to 7.5 s), then the hum, the clicks, the horn and the wind (8 to 45 s):
  // windows where the full run does not clip.
  const double windows[][2] = {{5.5, 7.5}, {8.0, 45.0}};
  for (const auto& window : windows) {
    const size_t from = static_cast<size_t>(window[0] * full.rateHz);
    const size_t to = static_cast<size_t>(window[1] * full.rateHz);
    ASSERT_LE(to, full.samples.size()) << "cockpit.wav ends before " << window[1] << " s";
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(full.samples[i])));
    ASSERT_LT(peak, 32000) << window[0];
    const double fullRms = soundtest::MeasureWindow(full.samples, 1, full.rateHz, window[0], window[1]).Rms();
    const double quietRms = soundtest::MeasureWindow(quiet.samples, 1, quiet.rateHz, window[0], window[1]).Rms();
    const double db = 20.0 * std::log10(quietRms / fullRms);
    std::printf("window %.1f-%.1f s: RMS %.1f at 0, %.1f at -2000: %.2f dB\n", window[0], window[1], fullRms, quietRms,
                db);
    EXPECT_NEAR(db, -20.0, 1.0) << window[0];
  }
}

TEST_F(DemoSoundTraceTest, WithSoundNoneTheModulesDecideAsWithSoundAndNoWaveIsWritten) {
  ASSERT_EQ(Full().status, 0) << Full().summary;
  ASSERT_EQ(Timed().status, 0) << Timed().summary;
  std::ifstream full(Out("full") / "sounds.csv", std::ios::binary);
  std::ifstream timed(Out("timed") / "sounds.csv", std::ios::binary);
  const std::string fullTrace((std::istreambuf_iterator<char>(full)), std::istreambuf_iterator<char>());
  const std::string timedTrace((std::istreambuf_iterator<char>(timed)), std::istreambuf_iterator<char>());
  EXPECT_GT(fullTrace.size(), 100u);
  EXPECT_EQ(timedTrace, fullTrace);
  EXPECT_FALSE(fs::exists(Out("timed") / "cockpit.wav"));
  EXPECT_NE(Timed().summary.find("cockpit sound: (--sound none: timed, not mixed)"), std::string::npos)
      << Timed().summary;
}

}  // namespace
