/*
 * Gives the Windows tests their surroundings: the program's folder, the simulator path in the
 * registry, message dispatch and a temporary folder. The registry value is machine-wide and
 * outlives the process, so a test that sets it has to clear it afterwards. Waiting is built from
 * NowMs and PumpOnce, which the PumpMessagesFor template in the header calls in a loop until time
 * or its condition ends it.
 */
#include "windows/WinTestSupport.h"

#include <windows.h>

#include "host/SimulatorRegistry.h"

namespace wintest {

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  // Adding 1 keeps the backslash; with none in the path, npos + 1 is 0 and the result is empty.
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool SetSimulatorExePath(const std::string& folder) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, host::kSimulatorRegistryKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The size of REG_SZ data counts the closing NUL, hence the + 1.
  const LONG status = RegSetValueExA(key, host::kSimulatorExePathValue, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(folder.c_str()), static_cast<DWORD>(folder.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void ClearSimulatorExePath() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, host::kSimulatorRegistryKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, host::kSimulatorExePathValue);
  RegCloseKey(key);
}

namespace detail {

// The count wraps after about 49.7 days; callers subtract unsigned values, so a start of
// 0xFFFFFFFE and a now of 3 still give 5.
uint32_t NowMs() { return GetTickCount(); }

bool PumpOnce(uint32_t waitMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_ALLINPUT);
  MSG message;
  bool any = false;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageA(&message);
    any = true;
  }
  return any;
}

}  // namespace detail

void PumpMessagesFor(uint32_t durationMs) {
  PumpMessagesFor(durationMs, [] { return false; });
}

TempFolder::TempFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  // CreateDirectoryA fails on an existing name, so the folder is new; adding attempt changes the
  // name even while the tick stands still.
  for (unsigned attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
    std::string candidate = std::string(base) + "zenta-" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(GetTickCount() + attempt);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) m_path = candidate;
  }
}

TempFolder::~TempFolder() {
  // With an empty path the pattern below would be "\*", the root of the current drive.
  if (m_path.empty()) return;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((m_path + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((m_path + "\\" + entry.cFileName).c_str());
    } while (FindNextFileA(find, &entry));
    // An open search keeps the folder in use, so it is closed before the folder is removed.
    FindClose(find);
  }
  RemoveDirectoryA(m_path.c_str());
}

bool TempFolder::createFile(const char* name) const {
  HANDLE file = CreateFileA((m_path + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool TempFolder::renameFile(const char* from, const char* to) const {
  return MoveFileA((m_path + "\\" + from).c_str(), (m_path + "\\" + to).c_str()) != FALSE;
}

}  // namespace wintest
