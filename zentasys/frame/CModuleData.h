// zentasys's process-wide data: the live token table, the folders and the
// configuration. Created at module init, destroyed at module deinit.
#pragma once

#include "zentasys/frame/CSimVars.h"
#include "zentasys/frame/Configuration.h"
#include "zentasys/frame/ProfileFile.h"

class CModuleData {
 public:
  CModuleData();
  CModuleData(const CModuleData&) = delete;
  CModuleData& operator=(const CModuleData&) = delete;

  // Finds the simulator folder ("EXE Path", else three folders above this
  // module), derives the aircraft folders, loads the configuration and binds
  // the token table.
  void DiscoverFolders();

  CSimVars simVars;
  char rootFolder[kPathChars];
  char moduleFolder[kPathChars];
  char soundFolder[kPathChars];
  Configuration configuration;
};

// The module's data, or null before ModuleInit and after ModuleDeinit.
CModuleData* ModuleData();
