#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "host/SimulatorRegistry.h"
#include "simhost/HostOs.h"
#include "simhost/ModuleCall.h"

namespace simhost {
namespace {

// The modules use Windows itself: its registry (set up by whoever runs the
// host), its change notifications, its message loop. Their thread timers and
// high-resolution counter run on the host clock, as the POSIX modules' do: a
// module's imports of SetTimer, KillTimer, QueryPerformanceCounter and
// QueryPerformanceFrequency are pointed at this host before its init, so a
// run is as deterministic as on Linux and not bound to the wall clock (under
// an emulator, frames run far slower than real time; on a fast machine, far
// faster). Their log lines, which a DLL sends to OutputDebugStringA as
// "<module>: <text>\n", are taken the same way: the import is pointed at this
// host, which keeps each line in its log book (modules.log, the summary's
// findings) and sends nothing on to the debug output, so no debug-output
// monitor of another program is needed or waited for. Lines a DLL writes in
// its DllMain or static constructors, before the redirection, are not seen.
// The module's code is not touched, only its import table.
class HostOsWin32 : public HostOs {
 public:
  HostOsWin32() { s_current = this; }
  ~HostOsWin32() override {
    if (s_current == this) s_current = nullptr;
  }

  const host::OsTable* TableFor(const std::string& modulePath) override {
    if (HMODULE module = GetModuleHandleA(modulePath.c_str())) RedirectImports(module);
    return nullptr;
  }

  // Timers that fell due fire once each (Windows coalesces a late timer's
  // messages into one); then this thread's messages are dispatched, as the
  // simulator's message loop does between frames.
  void AdvanceTo(uint64_t nowMs) override {
    m_nowMs = nowMs;
    std::map<UINT_PTR, Timer> due;
    for (auto& entry : m_timers) {
      if (entry.second.dueMs > nowMs) continue;
      entry.second.dueMs += entry.second.periodMs;
      if (entry.second.dueMs <= nowMs) entry.second.dueMs = nowMs + entry.second.periodMs;
      due.insert(entry);
    }
    for (const auto& entry : due) {
      // Killed by an earlier callback, or its module is gone.
      if (m_timers.count(entry.first) == 0 || !InLoadedImage(reinterpret_cast<const void*>(entry.second.proc))) continue;
      CallModule([&] { entry.second.proc(nullptr, WM_TIMER, entry.first, static_cast<DWORD>(nowMs)); });
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      CallModule([&message] { DispatchMessageA(&message); });
    }
  }
  std::vector<uint32_t> WithdrawTimers(const host::OsTable*) override { return {}; }
  SimOs* Sim() override { return nullptr; }
  ModuleLogBook& Log() override { return m_log; }

 private:
  struct Timer {
    uint32_t periodMs;
    TIMERPROC proc;
    uint64_t dueMs;
  };

  static bool InLoadedImage(const void* address) {
    HMODULE owner = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    return GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &owner) != FALSE;
  }

  // A module's thread timers without a window: the only kind the modules ask for.
  static UINT_PTR WINAPI HostSetTimer(HWND window, UINT_PTR, UINT periodMs, TIMERPROC proc) {
    if (s_current == nullptr || window != nullptr || proc == nullptr) return 0;
    // Windows raises periods below 10 ms to 10 ms.
    const uint32_t period = periodMs < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : periodMs;
    const UINT_PTR id = s_current->m_nextTimerId++;
    s_current->m_timers[id] = Timer{period, proc, s_current->m_nowMs + period};
    return id;
  }
  static BOOL WINAPI HostKillTimer(HWND, UINT_PTR id) {
    return s_current != nullptr && s_current->m_timers.erase(id) != 0 ? TRUE : FALSE;
  }
  // Counter ticks are microseconds of the host clock.
  static BOOL WINAPI HostCounter(LARGE_INTEGER* value) {
    if (value == nullptr) return FALSE;
    value->QuadPart = s_current != nullptr ? static_cast<LONGLONG>(s_current->m_nowMs) * 1000 : 0;
    return TRUE;
  }
  static BOOL WINAPI HostFrequency(LARGE_INTEGER* value) {
    if (value == nullptr) return FALSE;
    value->QuadPart = 1000000;
    return TRUE;
  }

  // "zentasys: text\n" as the modules' log back-end sends it: the module
  // before the first ": ", the text without the line break. A string
  // without the prefix is kept whole, under no module.
  static void WINAPI HostDebugString(LPCSTR text) {
    if (s_current == nullptr || text == nullptr) return;
    try {
      std::string line(text);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      std::string module;
      const size_t colon = line.find(": ");
      if (colon != std::string::npos && colon > 0 && line.find_first_of(" \\/", 0) >= colon) {
        module = line.substr(0, colon);
        line.erase(0, colon + 2);
      }
      s_current->m_log.Write(module, line.c_str(), s_current->m_nowMs);
    } catch (...) {
      // Called from module code: nothing may unwind back into it.
    }
  }

  // Walks the module's import descriptors and rewrites the address of each
  // function named above, whichever system library it comes from.
  static void RedirectImports(HMODULE module) {
    const struct {
      const char* name;
      void* replacement;
    } redirected[] = {
        {"SetTimer", reinterpret_cast<void*>(&HostSetTimer)},
        {"KillTimer", reinterpret_cast<void*>(&HostKillTimer)},
        {"QueryPerformanceCounter", reinterpret_cast<void*>(&HostCounter)},
        {"QueryPerformanceFrequency", reinterpret_cast<void*>(&HostFrequency)},
        {"OutputDebugStringA", reinterpret_cast<void*>(&HostDebugString)},
    };
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return;
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
      if (import->OriginalFirstThunk == 0) continue;  // no names to go by
      auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
      auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        for (const auto& r : redirected) {
          if (std::strcmp(reinterpret_cast<const char*>(byName->Name), r.name) != 0) continue;
          DWORD protection = 0;
          if (!VirtualProtect(&addresses->u1.Function, sizeof(addresses->u1.Function), PAGE_READWRITE, &protection)) {
            break;
          }
          addresses->u1.Function = reinterpret_cast<ULONG_PTR>(r.replacement);
          VirtualProtect(&addresses->u1.Function, sizeof(addresses->u1.Function), protection, &protection);
        }
      }
    }
  }

  static HostOsWin32* s_current;
  std::map<UINT_PTR, Timer> m_timers;
  ModuleLogBook m_log;
  UINT_PTR m_nextTimerId = 1;
  uint64_t m_nowMs = 0;
};

HostOsWin32* HostOsWin32::s_current = nullptr;

}  // namespace

std::unique_ptr<HostOs> MakeHostOs(const std::string&) { return std::make_unique<HostOsWin32>(); }

bool PublishSimulatorFolder(const std::string& simFolder) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, host::kSimulatorRegistryKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG status = RegSetValueExA(key, host::kSimulatorExePathValue, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(simFolder.c_str()),
                                     static_cast<DWORD>(simFolder.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace simhost
