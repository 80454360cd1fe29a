/*
 * Opens a module's DLL with the Windows loader, finds its exported symbols, tells whether an
 * address lies inside it and frees it; the four share m_library, which is null while no library is
 * open.
 */
#include <windows.h>

#include "simhost/ModuleCall.h"
#include "simhost/ModuleLoader.h"

namespace simhost {

bool LoadedModule::OpenLibrary(const std::string& path) {
  m_library = CallModule([&path] { return LoadLibraryA(path.c_str()); });
  if (m_library == nullptr) {
    m_error = path + ": LoadLibrary failed with error " + std::to_string(GetLastError());
    return false;
  }
  return true;
}

void* LoadedModule::FindSymbol(const char* name) {
  if (m_library == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_library), name));
}

bool LoadedModule::LibraryContains(const void* address) const {
  if (m_library == nullptr) return false;
  HMODULE owner = nullptr;
  // The owner is looked up by an address inside it, and its reference count stays as it was, so
  // this query owes no FreeLibrary.
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &owner)) return false;
  return owner == static_cast<HMODULE>(m_library);
}

void LoadedModule::CloseLibrary() {
  if (m_library != nullptr) CallModule([this] { FreeLibrary(static_cast<HMODULE>(m_library)); });
  m_library = nullptr;
}

}  // namespace simhost
