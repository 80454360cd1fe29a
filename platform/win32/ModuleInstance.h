// The instance handle of the module (DLL or program) this code is linked into.
#pragma once

#include <windows.h>

namespace platform {

// Kept by DllMain at process attach. Before that, or in a program, where no
// DllMain of ours runs, the module that holds this code is asked for instead.
HINSTANCE ThisModuleInstance();
void KeepModuleInstance(HINSTANCE instance);

}  // namespace platform
