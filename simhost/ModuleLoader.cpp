#include "simhost/ModuleLoader.h"

#include <cstddef>

#include "simhost/ModuleCall.h"

namespace simhost {

namespace {
constexpr size_t kMaxGauges = 64;
}

bool LoadedModule::Open(const std::string& path) {
  Close();
  m_path = path;
  if (!OpenLibrary(path)) return false;
  m_linkage = static_cast<host::GAUGESLINKAGE*>(FindSymbol("Linkage"));
  m_imports = static_cast<host::ImportEntry*>(FindSymbol("ImportTable"));
  if (m_linkage == nullptr || m_imports == nullptr) {
    m_error = path + ": no Linkage or ImportTable export";
    Close();
    return false;
  }
  // The module's linkage is a GaugesLinkage<N> of its own N; the header list
  // runs from offset 0x18 (32-bit) to its null entry. It is read through a
  // pointer to its first element, not through GAUGESLINKAGE's one-entry
  // array, which indexing past 0 would overrun.
  const auto* linkageBytes = reinterpret_cast<const unsigned char*>(m_linkage);
  const auto* list =
      reinterpret_cast<host::GAUGEHDR* const*>(linkageBytes + offsetof(host::GAUGESLINKAGE, gauge_header_ptr));
  for (size_t i = 0; i < kMaxGauges && list[i] != nullptr; ++i) m_gauges.push_back(list[i]);
  return true;
}

bool LoadedModule::Contains(const void* address) const { return address != nullptr && LibraryContains(address); }

void LoadedModule::FillImports(const std::function<void*(int32_t)>& tableFor) {
  if (m_imports == nullptr) return;
  for (host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) e->table = tableFor(e->moduleId);
}

std::vector<int32_t> LoadedModule::RequestedIds() const {
  std::vector<int32_t> ids;
  if (m_imports == nullptr) return ids;
  for (const host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) ids.push_back(e->moduleId);
  return ids;
}

void LoadedModule::Init() {
  if (m_linkage == nullptr || m_linkage->ModuleInit == nullptr) return;
  CallModule([this] { m_linkage->ModuleInit(); });
  m_initialised = true;
}

void LoadedModule::Deinit() {
  if (!m_initialised || m_linkage == nullptr || m_linkage->ModuleDeinit == nullptr) return;
  m_initialised = false;
  CallModule([this] { m_linkage->ModuleDeinit(); });
}

LoadedModule::~LoadedModule() { Close(); }

void LoadedModule::Close() {
  Deinit();
  CloseLibrary();
  m_linkage = nullptr;
  m_imports = nullptr;
  m_gauges.clear();
}

}  // namespace simhost
