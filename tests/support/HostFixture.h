// The stand-in host's core around one module's ImportTable, for tests that
// link the module's code: one simhost::PanelHost, recording what the module
// asks of it, and on POSIX one simhost::SimOs for the operating-system entry.
// Construction writes the tables into every entry the module lists, as the
// host does before init; destruction nulls every entry and unbinds the
// platform layer from the operating-system table. One fixture at a time.
//
// Named variables go through the host's units (simhost/Units.h): values are
// kept in one base unit per kind and converted on every typed read and write,
// so a test sets and reads them in whichever unit suits it.
//
// A test takes a slot away through the host's tables
// (Host().Panels().lookup_var = nullptr) or a whole table with Withhold(id).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/ImportTable.h"
#include "simhost/PanelHost.h"

namespace simhost {
class SimOs;
}

// Every module exports its import table under this one name; a test program
// links the code of one module, so this is that module's table.
extern "C" host::ImportEntry ImportTable[];

namespace testhost {

// The module's file as the operating-system table names it, by default: a
// folder that exists nowhere, so nothing found from it reaches real files.
inline constexpr char kModuleFile[] = "C:\\Sim\\Aircraft\\Test\\Panel\\module.dll";

class HostFixture {
 public:
  explicit HostFixture(host::ImportEntry* imports, const std::string& moduleFile = kModuleFile);
  ~HostFixture();
  HostFixture(const HostFixture&) = delete;
  HostFixture& operator=(const HostFixture&) = delete;

  simhost::PanelHost& Host() { return *m_host; }
  // What the modules asked of the host so far.
  simhost::HostJournal& Asked() { return m_host->Journal(); }

#if !defined(_WIN32)
  simhost::SimOs& Os() { return *m_os; }
  // Replaces the operating-system table by a fresh one naming `moduleFile`,
  // writes it into the import table and binds the platform layer to it, as
  // module init would.
  simhost::SimOs& FreshOs(const std::string& moduleFile);
#endif

  // Every table into every entry the module lists (done on construction).
  void Install();
  // The entry of `moduleId` null, as a host without that table leaves it.
  void Withhold(int32_t moduleId);
  // Every entry null.
  void Uninstall();

  // The host's units id of `unitName`; -1 when the host does not know it.
  static int32_t Units(const char* unitName);
  // Named variables as another gauge or the panel uses them, by name, in the
  // unit named. SetVar registers the name when missing and gives its id;
  // Var gives 0 and VarId -1 for a name not registered (or unregistered).
  int32_t SetVar(const std::string& name, double value, const char* unitName = "number");
  double Var(const std::string& name, const char* unitName = "number") const;
  int32_t VarId(const std::string& name) const;
  bool HasVar(const std::string& name) const { return VarId(name) != -1; }

 private:
  host::ImportEntry* m_imports;
  std::unique_ptr<simhost::PanelHost> m_host;
#if !defined(_WIN32)
  std::unique_ptr<simhost::SimOs> m_os;
  const void* m_osTable = nullptr;
#endif
};

// Ways a host can leave the user aircraft's data out of reach of a module:
// the table, its slot, its answer or the block it points at missing.
struct HostGap {
  const char* what;
  void (*apply)(HostFixture&);
};
extern const HostGap kAircraftDataOutOfReach[4];

}  // namespace testhost
