#include "platform/Registry.h"

#include <windows.h>

namespace platform {

bool ReadLocalMachineString(const char* keyPath, const char* valueName, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD bytes = static_cast<DWORD>(capacity);
  const LONG status =
      RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes);
  RegCloseKey(key);
  // The stored value need not be NUL-ended; demand room for the terminator.
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || bytes >= capacity) {
    out[0] = '\0';
    return false;
  }
  out[bytes] = '\0';
  return out[0] != '\0';
}

}  // namespace platform
