// How long a restore from a large flight takes: 2 million sections before
// ours (about 35 MB), every stored key of ours at the end. Reads the flight
// key by key (each read reads and scans the whole file) and then through one
// read session (the file read and indexed once), as the module restores.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "tests/zentasys/HostedZentasys.h"
#include "zentasys/frame/CLogicBase.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of this process: the machine may be shared.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main() {
  HostedZentasys zenta;
  zenta.Load("none");
  const std::string path = zenta.Local("Flights/big.flt");
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 2000000; ++i) out << "[s" << i << "]\r\nk=12\r\n";
    out << "[" << kFlightStateSection << "]\r\n";
    for (size_t i = 0; i < kPanelVariableCount; ++i) out << kPanelVariableNames[i] << "=1.000000\r\n";
  }
  std::ifstream size(path, std::ios::binary | std::ios::ate);
  std::printf("flight: %.1f MB, 2000000 sections before ours\n", static_cast<double>(size.tellg()) / 1e6);

  CProfileFile flight(zenta.HostFlights().append("\\big.flt").c_str());
  auto begin = std::chrono::steady_clock::now();
  double cpu = CpuSeconds();
  {
    ProfileReadSession session(&flight);
    LoadAll(&flight);
    std::printf("one read session: %.2f s (processor %.2f s) for %zu keys\n", Seconds(begin), CpuSeconds() - cpu,
                session.Lookups().size());
  }
  begin = std::chrono::steady_clock::now();
  cpu = CpuSeconds();
  LoadAll(&flight);
  std::printf("a read of the file per key: %.2f s (processor %.2f s)\n", Seconds(begin), CpuSeconds() - cpu);
  return 0;
}
