// zenta-check: what the zentasys module will make of an aircraft folder (the
// folder holding Config/ and Sound/), before the simulator loads it.
//
//   zenta-check AIRCRAFT_FOLDER [--json]
//   zenta-check panel PANEL_FOLDER [--json]   (PanelCheck.h)
//   zenta-check names tokens|aircraft-vars|key-events [--markdown]
//   zenta-check names --write FOLDER   (the manual's tables, FOLDER/<kind>.md)
//
// Every finding comes from the module's own readers (config.ini's sections,
// the sound definitions, the wave checks): the module's log names the same
// ones when it loads the folder. Exit status: 0 nothing found, 1 warnings
// only, 2 at least one error, 3 a usage error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/HostNames.h"
#include "host/KeyEvents.h"
#include "platform/ConsoleText.h"
#include "platform/FileStore.h"
#include "platform/FolderList.h"
#include "platform/TextCodePage.h"
#include "tools/zenta-check/FolderHint.h"
#include "tools/zenta-check/NameTables.h"
#include "tools/zenta-check/PanelCheck.h"
#include "zentasys/frame/Configuration.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/sound/APIConfigSound.h"
#include "zentasys/sound/SndDefinitionFile.h"
#include "zentasys/sound/SndReview.h"

namespace {

// These values are the process exit status that scripts test. kExitUsage is also returned when the
// name tables cannot be written and when an exception reaches main.
constexpr int kExitClean = 0;
constexpr int kExitWarnings = 1;
constexpr int kExitErrors = 2;
constexpr int kExitUsage = 3;

void Usage() {
  std::fputs(
      "usage: zenta-check AIRCRAFT_FOLDER [--json]\n"
      "       zenta-check panel PANEL_FOLDER [--json]\n"
      "       zenta-check names tokens|aircraft-vars|key-events [--markdown]\n"
      "       zenta-check names --write FOLDER\n"
      "Checks the aircraft folder (the one holding Config\\config.ini and Sound\\) as the zentasys module\n"
      "reads it; with panel, the panel folder's panel.cfg and the XML gauges it places, as the simulator\n"
      "will load the modules' gauges and displays. Exit status: 0 nothing found, 1 warnings only, 2 errors, 3 the command line was not\n"
      "understood (an unknown option, a missing or extra folder). A folder whose name starts with '-'\n"
      "goes after --.\n",
      stderr);
}

int PrintNames(const std::string& which) {
  if (which == "tokens") {
    for (size_t i = 0; i < host::kTokenNameCount; ++i) {
      if (host::kTokenNames[i] != nullptr) std::printf("%s\t%zu\n", host::kTokenNames[i], i + 1);
    }
    return kExitClean;
  }
  if (which == "aircraft-vars") {
    for (size_t i = 0; i < host::kAircraftVarNameCount; ++i) {
      if (host::kAircraftVarNames[i] != nullptr) std::printf("%s\t%zu\n", host::kAircraftVarNames[i], i + 1);
    }
    return kExitClean;
  }
  if (which == "key-events") {
    std::string name;
    int32_t number = 0;
    // The event id, as docs/names gives it (0x10000 + the event's number).
    for (const char* entry : host::kKeyEventEntries) {
      if (host::ParseKeyEventEntry(entry, &name, &number)) {
        std::printf("%s\t0x%X\n", name.c_str(), static_cast<unsigned>(number) + host::kKeyEventBase);
      }
    }
    return kExitClean;
  }
  Usage();
  return kExitUsage;
}

// The folder in the host's form, ending in a backslash.
std::string HostFolder(std::string folder) {
  // Both "planes/zenta" and "planes/zenta/" become "planes\zenta\", so callers can append a name
  // directly. An empty name would become a lone backslash; main refuses it beforehand.
  std::replace(folder.begin(), folder.end(), '/', '\\');
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// The waves of the sound folder, as the audio back-ends list them (regular
// files ending ".wav" in any letter case), each with why it would be refused,
// in byte order of their names.
using FolderWaves = std::map<std::string, std::string, std::less<>>;
FolderWaves ScanWaves(const std::string& soundFolder) {
  FolderWaves shelf;
  // The platform's listing, in the ANSI code page as the module's own paths
  // are (mingw's std::filesystem would take those bytes for UTF-8).
  std::vector<std::string> names;
  platform::ListFolderFiles(soundFolder.c_str(), &names);
  for (const std::string& name : names) {
    if (name.size() < 4) continue;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension != ".wav") continue;
    std::string bytes;
    const bool read = platform::ReadWholeFile((soundFolder + name).c_str(), &bytes) == platform::FileReadStatus::kRead;
    shelf.emplace(name, read ? WaveProblem(bytes) : std::string("it cannot be read"));
  }
  return shelf;
}

// The file as the author knows it: below the aircraft folder, with slashes.
std::string Shown(const std::string& file, const std::string& folder) {
  // With the folder "planes\zenta\", the file "planes\zenta\Config\config.ini" is shown as
  // "Config/config.ini". A file outside the folder keeps its full path.
  std::string shown = file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

// A JSON string in UTF-8: the files' text is in the ANSI code page (on
// POSIX taken as Windows-1252), turned into characters first.
void JsonString(const std::string& text) {
  std::putchar('"');
  for (const char32_t c : platform::AnsiToCodePoints(text)) {
    if (c == '"' || c == '\\') {
      std::printf("\\%c", static_cast<char>(c));
    } else if (c < 0x20) {
      std::printf("\\u%04x", static_cast<unsigned>(c));
    } else {
      std::fputs(platform::Utf8Of(c).c_str(), stdout);
    }
  }
  std::putchar('"');
}

// Findings are printed in the order given, so the caller sorts them first. The counts are passed
// in and not worked out again here.
void PrintJson(const std::vector<Finding>& findings, const std::string& folder, size_t errors, size_t warnings) {
  std::printf("{\"findings\": [");
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    // The comma goes before each object but the first, so none is left hanging after the last. An
    // empty list prints as [].
    std::printf(i == 0 ? "\n  {" : ",\n  {");
    std::printf("\"kind\": ");
    JsonString(KindInfo(f.kind).name);
    std::printf(", \"verdict\": ");
    JsonString(VerdictName(f.verdict()));
    std::printf(", \"file\": ");
    JsonString(Shown(f.file, folder));
    std::printf(", \"line\": %u, \"section\": ", static_cast<unsigned>(f.line));
    JsonString(f.section);
    std::printf(", \"key\": ");
    JsonString(f.key);
    std::printf(", \"value\": ");
    JsonString(f.value);
    std::printf(", \"message\": ");
    JsonString(f.message);
    std::printf(", \"suggestion\": ");
    JsonString(f.suggestion);
    std::printf("}");
  }
  std::printf("%s],\n \"errors\": %zu, \"warnings\": %zu}\n", findings.empty() ? "" : "\n", errors, warnings);
}

// Prints the findings in file order, files shown below `folder`; the exit status.
int Finish(FindingList* found, const std::string& folder, bool json) {
  found->SortByPlace();
  size_t errors = 0;
  size_t warnings = 0;
  for (const Finding& f : found->findings) ++(f.verdict() == Verdict::kError ? errors : warnings);
  if (json) {
    PrintJson(found->findings, folder, errors, warnings);
  } else {
    // In a console, in its code page; redirected, the files' own (ANSI) bytes.
    for (const Finding& f : found->findings) platform::PutConsoleLine(FormatFinding(f, Shown(f.file, folder).c_str()));
    if (found->findings.empty()) {
      std::printf("no findings\n");
    } else {
      std::printf("%zu errors, %zu warnings\n", errors, warnings);
    }
  }
  std::fflush(stdout);
  return errors != 0 ? kExitErrors : warnings != 0 ? kExitWarnings : kExitClean;
}

int Check(const std::string& argument, bool json) {
  const std::string folder = HostFolder(argument);
  const std::string config = folder + "Config\\";
  const std::string sound = folder + "Sound\\";
  if (config.size() + std::strlen("config.ini") >= kPathChars) {
    std::fprintf(stderr, "zenta-check: %s is longer than the module's paths may be (%zu characters)\n",
                 argument.c_str(), kPathChars - 1);
    return kExitUsage;
  }
  std::snprintf(configFolder, sizeof configFolder, "%s", config.c_str());
  std::snprintf(configPath, sizeof configPath, "%sconfig.ini", config.c_str());

  FindingList found;
  Configuration configuration;
  LoadConfiguration(configuration, &found);
  std::string text;
  const platform::FileReadStatus configStatus = platform::ReadWholeFile(configPath, &text);
  if (configStatus != platform::FileReadStatus::kRead) {
    ReportSoundConfigMissing(configPath, configStatus, &found);
    found.findings.back().message =
        "there is no readable config.ini: the module uses its built-in settings and reads no sound definitions" +
        AircraftFolderHint(argument);
  }

  const APIConfigSound* soundConfig = &configuration.sound;
  ReadNamedSoundDefinitions(soundConfig->soundConfigFile, configFolder, &found,
                            [&](const SndDefinitionFile& file, const std::string&) {
                              const FolderWaves waves = ScanWaves(sound);
                              WaveShelf shelf;
                              shelf.reserve(waves.size());
                              for (const auto& [name, problem] : waves) shelf.push_back(ShelvedWave{name, problem});
                              SndNameReview names(configuration.common.tokenIds, configuration.common.aircraftVarIds,
                                                  configuration.common.keyEventIds);
                              ReadSoundDefinitions(file, names, &shelf, sound, &found, SndSectionHandler());
                            });

  return Finish(&found, folder, json);
}

int CheckPanelFolder(const std::string& folder, bool json) {
  FindingList found;
  CheckPanel(folder, &found);
  return Finish(&found, "", json);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "names") == 0) return PrintNames(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "names") == 0) {
      if (std::strcmp(argv[2], "--write") == 0) return WriteNameTables(argv[3]) ? kExitClean : kExitUsage;
      std::string table;
      if (std::strcmp(argv[3], "--markdown") == 0 && NameTable(argv[2], &table)) {
        std::fputs(table.c_str(), stdout);
        return kExitClean;
      }
      Usage();
      return kExitUsage;
    }
    std::vector<std::string> operands;
    bool json = false;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (optionsEnd || arg.empty() || arg[0] != '-') {
        operands.push_back(arg);
      } else if (arg == "--") {
        optionsEnd = true;  // a folder whose name starts with '-' follows
      } else if (arg == "--json") {
        json = true;
      } else if (arg == "--help" || arg == "-h") {
        Usage();
        return kExitClean;
      } else {
        std::fprintf(stderr, "zenta-check: unknown option %s\n", arg.c_str());
        Usage();
        return kExitUsage;
      }
    }
    if (operands.size() == 2 && operands[0] == "panel") return CheckPanelFolder(operands[1], json);
    if (operands.size() != 1) {
      Usage();
      return kExitUsage;
    }
    const std::string& folder = operands[0];
    return Check(folder, json);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zenta-check: %s\n", e.what());
    return kExitUsage;
  }
}
