// docs/manual.md against the code. The manual's tables are found by their
// headings; a table's names are the backticked words of its first column.
// What the code knows is taken from the module's own tables where they are
// linkable (the panel variables, the autopilot keys, navcomplex's names) and
// otherwise from the source files that hold the names (the readers of
// config.ini and of the sound definitions, trafficscope's parameter and
// property tables): when a reader moves its names elsewhere, the pattern
// here must follow it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "navcomplex/NavNames.h"
#include "support/TestLocations.h"
#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/sound/SndDefinitionFile.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

using Names = std::set<std::string>;

std::string ReadText(const std::string& relativePath) {
  std::ifstream in(std::string(test_locations::kSourceDir) + "/" + relativePath, std::ios::binary);
  EXPECT_TRUE(in.good()) << relativePath;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first capture group of every match of `pattern` in the file.
Names Captures(const std::string& relativePath, const std::string& pattern) {
  const std::string text = ReadText(relativePath);
  const std::regex re(pattern);
  Names names;
  for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m) names.insert((*m)[1]);
  EXPECT_FALSE(names.empty()) << pattern << " finds nothing in " << relativePath;
  return names;
}

// The rows of the table below the heading `heading` (exact line), as cells.
std::vector<std::vector<std::string>> TableRows(const std::string& manual, const std::string& heading) {
  std::istringstream lines(manual);
  std::vector<std::vector<std::string>> rows;
  bool inside = false;
  bool header = true;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#", 0) == 0) {
      if (inside) break;
      inside = line == heading;
      continue;
    }
    if (!inside || line.rfind("|", 0) != 0) continue;
    if (line.rfind("|---", 0) == 0) continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream split(line.substr(1));
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
    rows.push_back(cells);
  }
  EXPECT_FALSE(rows.empty()) << "no table below " << heading;
  return rows;
}

// The backticked names of the first column of the table below `heading`.
Names TableNames(const std::string& manual, const std::string& heading) {
  Names names;
  const std::regex quoted("`([^`]+)`");
  for (const auto& cells : TableRows(manual, heading)) {
    for (std::sregex_iterator m(cells[0].begin(), cells[0].end(), quoted), end; m != end; ++m) names.insert((*m)[1]);
  }
  return names;
}

std::string Trim(const std::string& text) {
  const size_t from = text.find_first_not_of(' ');
  const size_t to = text.find_last_not_of(' ');
  return from == std::string::npos ? "" : text.substr(from, to - from + 1);
}

class ManualTest : public ::testing::Test {
 protected:
  std::string manual = ReadText("docs/manual.md");
};

TEST_F(ManualTest, EveryConfigKeyTheReadersKnowIsInTheManualAndNoOther) {
  // Each reader's file holds its key names as identifiers in quotes, and its section's name.
  const std::string keyLiteral = "\"([A-Z][A-Za-z]*)\"";
  Names autopilot = Captures("zentasys/autopilot/APIConfigAutopilot.cpp", keyLiteral);
  autopilot.erase("Autopilot");
  for (const AutopilotKey& key : kAutopilotKeys) autopilot.insert(key.key);
  Names sound = Captures("zentasys/sound/APIConfigSound.cpp", keyLiteral);
  sound.erase("Sound");
  EXPECT_EQ(TableNames(manual, "### [Autopilot]"), autopilot);
  EXPECT_EQ(TableNames(manual, "### [Sound]"), sound);
}

TEST_F(ManualTest, EverySoundDefinitionKeyIsInTheManualAndNoOther) {
  // The keys a section is read by, and the pair keys formed with a number.
  Names keys(std::begin(kSoundSectionKeys), std::end(kSoundSectionKeys));
  for (std::string_view prefix : kSoundPairPrefixes) keys.insert(std::string(prefix) + "<n>");
  EXPECT_EQ(keys.count("token<n>"), 1u);
  EXPECT_EQ(TableNames(manual, "### Keys of a sound definition"), keys);
}

TEST_F(ManualTest, ThePanelVariablesStandWithTheirIndexAndWhetherTheyAreSaved) {
  const auto rows = TableRows(manual, "### The panel variables of zentasys");
  ASSERT_EQ(rows.size(), kPanelVariableCount);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(rows[i].size(), 4u) << i;
    EXPECT_EQ(Trim(rows[i][0]), "`" + std::string(kPanelVariableNames[i]) + "`") << i;
    EXPECT_EQ(Trim(rows[i][1]), std::to_string(i)) << kPanelVariableNames[i];
    EXPECT_EQ(Trim(rows[i][3]), IsStoredWithFlight(i) ? "saved" : "no") << kPanelVariableNames[i];
    // The unit the module reads and writes it in, where it has one.
    if (kPanelVariables[i].unit->kind != gaugekit::UnitKind::kNone) {
      EXPECT_EQ(Trim(rows[i][2]), kPanelVariables[i].unit->name) << kPanelVariableNames[i];
    }
  }
}

TEST_F(ManualTest, EveryNamedVariableOfNavcomplexIsInTheManualAndNoOther) {
  Names navcomplex(std::begin(navcomplex::kNamedVariableNames), std::end(navcomplex::kNamedVariableNames));
  EXPECT_EQ(TableNames(manual, "### The named variables of navcomplex"), navcomplex);
  // Each with the unit the module keeps it in, first in its unit column.
  for (const auto& row : TableRows(manual, "### The named variables of navcomplex")) {
    ASSERT_GE(row.size(), 2u);
    for (const gaugekit::VariableUnit* v : navcomplex::kNamedVariables) {
      if ("`" + std::string(v->name) + "`" != Trim(row[0])) continue;
      const std::string unit = Trim(row[1]);
      EXPECT_EQ(unit.substr(0, unit.find(" (")), v->unit->name) << v->name;
    }
  }
  // The instruments take every name from that table: none is written in place.
  for (const char* file : {"navcomplex/CSystemKS8.h", "navcomplex/CSystemDISS.h", "navcomplex/CSystemANU.h"}) {
    const std::string text = ReadText(file);
    EXPECT_FALSE(std::regex_search(text, std::regex(R"re(CNamedVar \w+\{")re"))) << file;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"re(CNamedVar \w+\{k\w+, )re"))) << file;
  }
}

TEST_F(ManualTest, TheSavedSectionsAutopilotKeysAreInTheManualAndNoOther) {
  EXPECT_EQ(TableNames(manual, "### Keys of the saved section"),
            Captures("zentasys/autopilot/CSystemAutopilot.cpp", R"re(\{"(AP[A-Z0-9]+)", KeyType::)re"));
}

TEST_F(ManualTest, EveryDisplayParameterAndPropertyIsInTheManualAndNoOther) {
  EXPECT_EQ(TableNames(manual, "### Display parameters"),
            Captures("trafficscope/DrawableParameters.cpp", R"re(\{"(\w+)", kParam)re"));
  Names properties = Captures("trafficscope/TrafficProperties.cpp", R"re(\{"(\w+)", (?:nullptr|"\w+")\})re");
  for (const std::string& alias : Captures("trafficscope/TrafficProperties.cpp", R"re(\{"\w+", "(\w+)"\})re")) {
    properties.insert(alias);
  }
  EXPECT_EQ(TableNames(manual, "### Display properties"), properties);
}

TEST_F(ManualTest, TheNameTablesAreWhatTheGeneratorPrintsNow) {
  for (const std::string kind : {"tokens", "aircraft-vars", "key-events"}) {
    FILE* pipe =
        popen((std::string("'") + test_locations::kZentaCheck + "' names " + kind + " --markdown").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) printed.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << kind;
    EXPECT_GT(printed.size(), 1000u) << kind;
    EXPECT_TRUE(printed == ReadText("docs/names/" + kind + ".md"))
        << "docs/names/" << kind << ".md is out of date: cmake --build --preset native --target update_manual_names";
    EXPECT_NE(manual.find("(names/" + kind + ".md)"), std::string::npos) << "the manual links " << kind;
  }
}

// Every token, aircraft variable and key event in use, by the example
// aircraft's sound definitions, the modules and the stand-in host (the ids
// they use by number, host/Tokens.h, AircraftVars.h, KeyEvents.h) and the
// scenarios, has a row of docs/names's "The names in use" with a unit (a
// key event: its value) and a source.
TEST_F(ManualTest, EveryNameInUseHasItsUnitAndSourceInDocsNames) {
  std::map<std::string, Names> used;  // by kind
  used["tokens"] = Captures("host/Tokens.h", R"re(\n  ([A-Z][A-Z0-9_]+) = \d+,)re");
  used["aircraft-vars"] = Captures("host/AircraftVars.h", R"re(\n  (XML_[A-Z0-9_]+) = \d+,)re");
  used["key-events"] = Captures("host/KeyEvents.h", R"re(constexpr uint32_t (KEY_[A-Z0-9_]+) =)re");
  for (const std::string& name : Captures("examples/aircraft/Config/sounds.ini", R"re(\ntoken\d+=([A-Z][A-Z0-9_]+))re")) {
    used[name.rfind("XML_", 0) == 0 ? "aircraft-vars" : "tokens"].insert(name);
  }
  for (const std::string& name : Captures("examples/aircraft/Config/sounds.ini", R"re(\nkey=(KEY_[A-Z0-9_]+))re")) {
    used["key-events"].insert(name);
  }
  const std::regex statement(R"re(\bat [0-9.]+ (token|aircraft-var|key) ([A-Z][A-Z0-9_]+))re");
  const char* const kinds[][2] = {{"token", "tokens"}, {"aircraft-var", "aircraft-vars"}, {"key", "key-events"}};
  size_t scenarios = 0;
  // The build trees are passed over, not walked: other tests make and remove
  // files there while this one runs.
  for (std::filesystem::recursive_directory_iterator it(test_locations::kSourceDir), end; it != end; ++it) {
    const std::filesystem::directory_entry& entry = *it;
    if (entry.is_directory() && (entry.path().filename() == "build" || entry.path().filename() == ".git")) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string path = entry.path().generic_string();
    if (entry.path().extension() != ".scenario") continue;
    ++scenarios;
    const std::string text = ReadText(path.substr(std::string(test_locations::kSourceDir).size() + 1));
    for (std::sregex_iterator m(text.begin(), text.end(), statement), end; m != end; ++m) {
      for (const auto& kind : kinds) {
        if ((*m)[1] == kind[0]) used[kind[1]].insert((*m)[2]);
      }
    }
  }
  EXPECT_GT(scenarios, 2u);
  for (const auto& [kind, names] : used) {
    std::map<std::string, std::vector<std::string>> rows;
    const std::regex quoted("`([^`]+)`");
    for (const auto& cells : TableRows(ReadText("docs/names/" + kind + ".md"), "## The names in use")) {
      std::smatch m;
      if (std::regex_search(cells[0], m, quoted)) rows[m[1]] = cells;
    }
    const size_t unitCell = kind == "aircraft-vars" ? 3 : 2;
    for (const std::string& name : names) {
      const auto row = rows.find(name);
      ASSERT_NE(row, rows.end()) << name << " is used but not in docs/names/" << kind << ".md's names in use";
      ASSERT_GT(row->second.size(), unitCell + 2) << name;
      EXPECT_EQ(row->second[unitCell - 1].find("not in the dictionary"), std::string::npos)
          << name << ": not a name the module knows";
      EXPECT_NE(row->second[unitCell], " – ") << name << " has no unit in docs/names/" << kind << ".md";
      EXPECT_NE(row->second[unitCell + 2], " – ") << name << " has no source in docs/names/" << kind << ".md";
    }
  }
}

}  // namespace
