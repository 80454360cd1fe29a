/*
 * Implements the loader's library primitives with dlopen, dlsym and dladdr around one handle,
 * m_library, which is null while nothing is open.
 */
#include <dlfcn.h>

#include "simhost/ModuleLoader.h"

namespace simhost {

bool LoadedModule::OpenLibrary(const std::string& path) {
  m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_library == nullptr) {
    const char* why = dlerror();
    // dlerror may return null, and a std::string must not be built from null.
    m_error = why != nullptr ? why : (path + ": cannot be loaded");
    return false;
  }
  return true;
}

void* LoadedModule::FindSymbol(const char* name) { return m_library != nullptr ? dlsym(m_library, name) : nullptr; }

// Both addresses resolve to the base of the object that holds them.
bool LoadedModule::LibraryContains(const void* address) const {
  // m_linkage serves as the known address inside the module, so nothing counts as contained before
  // it is found.
  if (m_library == nullptr || m_linkage == nullptr) return false;
  Dl_info mine{};
  Dl_info theirs{};
  if (dladdr(m_linkage, &mine) == 0 || dladdr(address, &theirs) == 0) return false;
  return mine.dli_fbase != nullptr && mine.dli_fbase == theirs.dli_fbase;
}

void LoadedModule::CloseLibrary() {
  if (m_library != nullptr) dlclose(m_library);
  m_library = nullptr;
}

}  // namespace simhost
