// Where the simulator records its own folder: the string value "EXE Path" of
// this key below the local-machine registry root. Modules read it to find the
// simulator folder; a stand-in host (or a test) writes it.
#pragma once

namespace host {

constexpr char kSimulatorRegistryKey[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
constexpr char kSimulatorExePathValue[] = "EXE Path";

}  // namespace host
