#include <windows.h>

#include "platform/win32/ModuleInstance.h"

namespace platform {
namespace {
HINSTANCE g_instance = nullptr;
}

HINSTANCE ThisModuleInstance() {
  if (g_instance != nullptr) return g_instance;
  // Linked into a program rather than a DLL, DllMain never runs: ask which
  // module holds this very code instead.
  HMODULE self = nullptr;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModuleInstance), &self)) {
    return self;
  }
  return nullptr;
}
}  // namespace platform

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    platform::g_instance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
