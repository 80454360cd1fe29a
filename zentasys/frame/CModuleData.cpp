/*
 * Works out where the simulator is installed, derives the aircraft's configuration and sound paths
 * from it, then loads the configuration and binds the token table. An empty string stands for an
 * unknown path, and later steps test for it instead of a separate flag. The two configuration
 * paths are globals; the other folders live in the object.
 */
#include "zentasys/frame/CModuleData.h"

#include <cstdio>
#include <cstring>

#include "host/SimulatorRegistry.h"
#include "platform/Log.h"
#include "platform/ModuleFile.h"
#include "platform/Registry.h"
#include "zentasys/frame/FlightPaths.h"
#include "zentasys/frame/Folders.h"

char configFolder[kPathChars];
char configPath[kPathChars];

namespace {
const char kUpPath[] = "..\\..\\..\\";
const char kAircraftDataFolder[] = "Ralvi\\Zenta\\";
const char kSoundFolderName[] = "Sound";
const char kConfigFolderName[] = "Config";
const char kConfigFileName[] = "config.ini";
constexpr unsigned kPathLimit = kPathChars - 1;

bool AircraftFolder(const char* root, const char* name, char (&out)[kPathChars]) {
  const int written = std::snprintf(out, kPathChars, "%s%s%s\\", root, kAircraftDataFolder, name);
  if (written < 0 || static_cast<size_t>(written) >= kPathChars) {
    out[0] = '\0';
    return false;
  }
  return true;
}
}  // namespace

CModuleData::CModuleData() {
  rootFolder[0] = moduleFolder[0] = soundFolder[0] = '\0';
}

void CModuleData::DiscoverFolders() {
  char exePath[kPathChars];
  const bool haveExePath =
      platform::ReadLocalMachineString(host::kSimulatorRegistryKey, host::kSimulatorExePathValue, exePath,
                                       sizeof(exePath));

  char moduleFile[kPathChars];
  // Emptied first, so that a failed lookup leaves the empty string that the fallback below tests
  // for.
  moduleFolder[0] = '\0';
  if (platform::GetThisModuleFileName(moduleFile, sizeof(moduleFile))) FolderOf(moduleFile, moduleFolder);

  if (haveExePath) {
    // The backslash is needed because AircraftFolder puts the next folder name straight after the
    // root.
    JoinPath(exePath, "\\", rootFolder);
  } else if (moduleFolder[0] != '\0') {
    JoinPath(moduleFolder, kUpPath, rootFolder);
  } else {
    rootFolder[0] = '\0';
  }
  if (rootFolder[0] == '\0') {
    platform::Log("simulator folder unknown (no \"%s\" in the registry and no usable module file name); "
                  "no configuration or sound folder",
                  host::kSimulatorExePathValue);
  } else {
    platform::Log("simulator folder %s (%s)", rootFolder,
                  haveExePath ? "the registry's \"EXE Path\"" : "three folders above the module; no \"EXE Path\"");
  }

  // Emptied first, so a second run that finds no root keeps no path from the first.
  configFolder[0] = configPath[0] = soundFolder[0] = '\0';
  if (rootFolder[0] != '\0') {
    if (AircraftFolder(rootFolder, kConfigFolderName, configFolder)) JoinPath(configFolder, kConfigFileName, configPath);
    AircraftFolder(rootFolder, kSoundFolderName, soundFolder);
    if (configPath[0] == '\0') platform::Log("configuration path does not fit in %u characters", kPathLimit);
    if (soundFolder[0] != '\0') {
      platform::Log("sound folder %s", soundFolder);
    } else {
      platform::Log("sound folder does not fit in %u characters; no sounds", kPathLimit);
    }
  }

  LoadConfiguration(configuration);
  // Binds once only: a second DiscoverFolders looks for the folders again but leaves the tokens as
  // they are.
  simVars.InitTokens();
}
