// Loads a gauge module as the simulator does: open the library, find its
// Linkage and ImportTable, write the host's table pointers into the import
// table, and list its gauge headers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/GaugeFormats.h"
#include "host/ImportTable.h"

namespace simhost {

class LoadedModule {
 public:
  LoadedModule() = default;
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // False with a message in Error() when the library or an export is missing.
  bool Open(const std::string& path);
  // Writes the table of every listed host module id (null when `tableFor`
  // has none), as the host does before init.
  void FillImports(const std::function<void*(int32_t moduleId)>& tableFor);
  std::vector<int32_t> RequestedIds() const;
  void Init();
  void Deinit();
  void Close();

  const std::string& Path() const { return m_path; }
  const std::string& Error() const { return m_error; }
  const host::GAUGESLINKAGE* Linkage() const { return m_linkage; }
  const std::vector<host::GAUGEHDR*>& Gauges() const { return m_gauges; }
  // True when `address` (a function, say) lies in this open module's image.
  bool Contains(const void* address) const;

 private:
  // Provided by the platform's loader (ModuleLoaderPosix.cpp / ModuleLoaderWin32.cpp).
  bool OpenLibrary(const std::string& path);
  void* FindSymbol(const char* name);
  void CloseLibrary();
  bool LibraryContains(const void* address) const;

  std::string m_path;
  std::string m_error;
  void* m_library = nullptr;
  host::GAUGESLINKAGE* m_linkage = nullptr;
  host::ImportEntry* m_imports = nullptr;
  std::vector<host::GAUGEHDR*> m_gauges;
  bool m_initialised = false;
};

}  // namespace simhost
