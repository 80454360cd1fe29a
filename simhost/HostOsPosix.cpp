/*
 * Backs the HostOs interface with a single SimOs, so the modules it serves share one registry,
 * timer clock and log, and converts local paths to backslash form before SimOs gets them.
 */
#include <memory>

#include "host/SimulatorRegistry.h"
#include "simhost/HostOs.h"
#include "simhost/HostPaths.h"
#include "simhost/SimOs.h"

namespace simhost {
namespace {

class HostOsPosix : public HostOs {
 public:
  explicit HostOsPosix(const std::string& simFolder) {
    // With "/sim/" the registry gets "\sim"; the size check keeps a root of "\" from being
    // stripped to an empty string.
    std::string root = ToHostPath(simFolder);
    while (root.size() > 1 && root.back() == '\\') root.pop_back();
    m_os.SetRegistryString(host::kSimulatorRegistryKey, host::kSimulatorExePathValue, root);
  }

  const host::OsTable* TableFor(const std::string& modulePath) override {
    return m_os.TableFor(ToHostPath(modulePath));
  }
  // Timers run on simulated time; there is no message queue to pump.
  void AdvanceTo(uint64_t nowMs) override { m_os.AdvanceTo(nowMs); }
  std::vector<uint32_t> WithdrawTimers(const host::OsTable* table) override { return m_os.KillTimersOf(table); }
  SimOs* Sim() override { return &m_os; }
  ModuleLogBook& Log() override { return m_os.Log(); }

 private:
  SimOs m_os;
};

}  // namespace

std::unique_ptr<HostOs> MakeHostOs(const std::string& simFolder) { return std::make_unique<HostOsPosix>(simFolder); }

bool PublishSimulatorFolder(const std::string&) { return true; }

}  // namespace simhost
