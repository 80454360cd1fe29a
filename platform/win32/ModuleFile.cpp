#include "platform/ModuleFile.h"

#include <windows.h>

#include "platform/win32/ModuleInstance.h"

namespace platform {

bool GetThisModuleFileName(char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  const DWORD length = GetModuleFileNameA(ThisModuleInstance(), out, static_cast<DWORD>(capacity));
  if (length == 0 || length >= capacity) {  // a cut name is no name
    out[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace platform
