// Where the simulator, this module, and the aircraft's sound and
// configuration files live. Every folder ends in a backslash; every buffer
// holds 260 characters with its terminator and stays empty when the folder
// would not fit.
#pragma once

#include "zentasys/frame/ProfileFile.h"

// Process-wide, set by CModuleData::DiscoverFolders.
extern char configFolder[kPathChars];
extern char configPath[kPathChars];
