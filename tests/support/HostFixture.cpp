#include "tests/support/HostFixture.h"

#include "host/OsTable.h"
#include "platform/OsBinding.h"
#include "simhost/Units.h"
#if !defined(_WIN32)
#include "simhost/SimOs.h"
#endif

namespace testhost {

HostFixture::HostFixture(host::ImportEntry* imports, const std::string& moduleFile)
    : m_imports(imports), m_host(std::make_unique<simhost::PanelHost>()) {
  m_host->SetRecording(true);
#if !defined(_WIN32)
  m_os = std::make_unique<simhost::SimOs>();
  // Must be set before Install runs, which copies m_osTable into the operating-system entry.
  m_osTable = m_os->TableFor(moduleFile);
#else
  (void)moduleFile;
#endif
  Install();
}

HostFixture::~HostFixture() {
  Uninstall();
  // The module may have bound its platform layer to this host's table.
  platform::BindOsTable(nullptr);
}

#if !defined(_WIN32)
simhost::SimOs& HostFixture::FreshOs(const std::string& moduleFile) {
  platform::BindOsTable(nullptr);  // before the old table goes
  m_os = std::make_unique<simhost::SimOs>();
  const host::OsTable* table = m_os->TableFor(moduleFile);
  m_osTable = table;
  // Only the operating-system entry is rewritten, so another table taken away with Withhold stays
  // null; calling Install here would bring it back.
  for (host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) {
    if (e->moduleId == host::kOsTableModuleId) e->table = const_cast<host::OsTable*>(table);
  }
  platform::BindOsTable(table);
  return *m_os;
}
#endif

void HostFixture::Install() {
  for (host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) {
#if !defined(_WIN32)
    if (e->moduleId == host::kOsTableModuleId) {
      e->table = const_cast<void*>(m_osTable);
      continue;
    }
#endif
    e->table = m_host->Table(e->moduleId);
  }
}

void HostFixture::Withhold(int32_t moduleId) {
  for (host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) {
    if (e->moduleId == moduleId) e->table = nullptr;
  }
}

void HostFixture::Uninstall() {
  for (host::ImportEntry* e = m_imports; e->moduleId != 0; ++e) e->table = nullptr;
}

int32_t HostFixture::Units(const char* unitName) { return simhost::UnitsId(unitName); }

int32_t HostFixture::SetVar(const std::string& name, double value, const char* unitName) {
  const int32_t id = m_host->NamedVars().Register(name);
  m_host->NamedVars().Set(id, value, Units(unitName));
  return id;
}

double HostFixture::Var(const std::string& name, const char* unitName) const {
  return m_host->NamedVars().GetByName(name, Units(unitName));
}

int32_t HostFixture::VarId(const std::string& name) const { return m_host->NamedVars().Check(name); }

// The first gap clears the module's import entry; the other three change the host and leave that
// entry pointing at its table. Nothing here undoes a gap, but a new fixture starts without it,
// since it makes its own PanelHost and runs Install.
const HostGap kAircraftDataOutOfReach[4] = {
    {"no aircraft table", [](HostFixture& f) { f.Withhold(host::kUserAircraftModule); }},
    {"no aircraft function", [](HostFixture& f) { f.Host().UserAircraft().get_user_aircraft_data = nullptr; }},
    {"function gives null", [](HostFixture& f) { f.Host().SetAircraftDataGap(simhost::AircraftDataGap::NullAnswer); }},
    {"no aircraft block", [](HostFixture& f) { f.Host().SetAircraftDataGap(simhost::AircraftDataGap::NoBlock); }},
};

}  // namespace testhost
