#include <windows.h>

namespace platform {
namespace {
HINSTANCE g_instance = nullptr;
}
HINSTANCE ThisModuleInstance() { return g_instance; }
}  // namespace platform

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    platform::g_instance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
