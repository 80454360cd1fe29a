// The aircraft's configuration folder and config.ini's path, process-wide
// (the simulator, module and sound folders are CModuleData's). The folder
// ends in a backslash; each buffer holds 260 characters with its terminator
// and stays empty when the path would not fit.
#pragma once

#include "zentasys/frame/ProfileFile.h"

// Process-wide, set by CModuleData::DiscoverFolders.
extern char configFolder[kPathChars];
extern char configPath[kPathChars];
