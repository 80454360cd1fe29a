// The operating-system side of the stand-in host, as the modules meet it.
//
// A POSIX module reaches the operating system only through the table this
// host hands it under kOsTableModuleId (SimOs: registry values, its module
// file name, folder watches, thread timers and clocks on simulated time). A
// Windows module calls Windows itself: the host hands over nothing and only
// delivers its thread's messages between frames, as the simulator's message
// loop does. The build picks one back-end: HostOsPosix.cpp or HostOsWin32.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/OsTable.h"
#include "simhost/ModuleLogBook.h"

namespace simhost {

class SimOs;

class HostOs {
 public:
  virtual ~HostOs() = default;

  // The table for the module at `modulePath` (a local path), or null where
  // modules call the operating system themselves.
  virtual const host::OsTable* TableFor(const std::string& modulePath) = 0;
  // Simulated time moves to `nowMs`; what fell due is delivered (timers on
  // POSIX, the thread's waiting messages on Windows).
  virtual void AdvanceTo(uint64_t nowMs) = 0;
  // Kills the timers still live that were started through `table` (what
  // TableFor gave a module) and returns their periods in milliseconds. Empty
  // on Windows, where a module's own timers are out of the host's sight.
  virtual std::vector<uint32_t> WithdrawTimers(const host::OsTable* table) = 0;
  // The POSIX table's state, for tests; null on Windows.
  virtual SimOs* Sim() = 0;
  // The modules' log: what they wrote through the POSIX table's writeLog, or
  // (Windows) what the DLLs sent to the debug output, taken inside this process.
  virtual ModuleLogBook& Log() = 0;
};

// Windows: writes `simFolder` as the simulator registry key's "EXE Path"
// (HKLM), where the simulator's installer leaves it and the modules look; a
// whole run's setting. POSIX: nothing to do (the table's registry has it).
bool PublishSimulatorFolder(const std::string& simFolder);

// This build's back-end. `simFolder` (a local path) is the simulator folder
// the registry's "EXE Path" names where the host keeps the registry.
std::unique_ptr<HostOs> MakeHostOs(const std::string& simFolder);

}  // namespace simhost
