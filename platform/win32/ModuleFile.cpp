/*
 * Finds the module that holds this code and its file name. A handle stored by KeepModuleInstance
 * is used first; without one, Windows is asked.
 */
#include "platform/ModuleFile.h"

#include <windows.h>

#include "platform/win32/ModuleInstance.h"

namespace platform {
namespace {
HINSTANCE g_instance = nullptr;
}

void KeepModuleInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE ThisModuleInstance() {
  if (g_instance != nullptr) return g_instance;
  HMODULE self = nullptr;
  // The refcount stays unchanged, so no FreeLibrary is owed.
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModuleInstance), &self)) {
    return self;
  }
  return nullptr;
}

bool GetThisModuleFileName(char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  if (capacity > MAXDWORD) capacity = MAXDWORD;
  const DWORD length = GetModuleFileNameA(ThisModuleInstance(), out, static_cast<DWORD>(capacity));
  // With capacity 10, a 12-character path returns 10 and fails here.
  if (length == 0 || length >= capacity) {  // a cut name is no name
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace platform
