/*
 * Keeps the module handle at process attach and turns off thread attach and detach calls.
 */
#include <windows.h>

#include "platform/win32/ModuleInstance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    platform::KeepModuleInstance(instance);
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
