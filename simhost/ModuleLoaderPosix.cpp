#include <dlfcn.h>

#include "simhost/ModuleLoader.h"

namespace simhost {

bool LoadedModule::OpenLibrary(const std::string& path) {
  m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_library == nullptr) {
    const char* why = dlerror();
    m_error = why != nullptr ? why : (path + ": cannot be loaded");
    return false;
  }
  return true;
}

void* LoadedModule::FindSymbol(const char* name) { return m_library != nullptr ? dlsym(m_library, name) : nullptr; }

void LoadedModule::CloseLibrary() {
  if (m_library != nullptr) dlclose(m_library);
  m_library = nullptr;
}

}  // namespace simhost
