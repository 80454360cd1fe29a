#include "platform/Registry.h"

#include <windows.h>

#include <climits>

namespace platform {

bool ReadLocalMachineString(const char* keyPath, const char* valueName, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  if (keyPath == nullptr || capacity > ULONG_MAX) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD bytes = static_cast<DWORD>(capacity);
  const LONG status =
      RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0) {
    out[0] = '\0';
    return false;
  }
  // The stored text need not carry its terminator; when it does not, there
  // must be room to add one, or the value does not fit.
  if (out[bytes - 1] != '\0') {
    if (bytes >= capacity) {
      out[0] = '\0';
      return false;
    }
    out[bytes] = '\0';
  }
  return out[0] != '\0';
}

}  // namespace platform
