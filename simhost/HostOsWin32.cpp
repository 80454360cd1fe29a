#include <windows.h>

#include <memory>

#include "simhost/HostOs.h"

namespace simhost {
namespace {

// The modules use Windows itself: its registry (set up by whoever runs the
// host), its timers on real time, its change notifications.
class HostOsWin32 : public HostOs {
 public:
  const host::OsTable* TableFor(const std::string&) override { return nullptr; }
  // Windows thread timers arrive as messages of this thread; the simulator's
  // message loop dispatches them between frames, and so does this host.
  void AdvanceTo(uint64_t) override {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  std::vector<uint32_t> WithdrawTimers(const host::OsTable*) override { return {}; }
  SimOs* Sim() override { return nullptr; }
};

}  // namespace

std::unique_ptr<HostOs> MakeHostOs(const std::string&) { return std::make_unique<HostOsWin32>(); }

}  // namespace simhost
