// The instance handle of the DLL this code is linked into, kept at process attach.
#pragma once

#include <windows.h>

namespace platform {
HINSTANCE ThisModuleInstance();
}
