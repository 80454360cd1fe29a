#include "simhost/FlightFiles.h"

#include <fstream>
#include <sstream>

#include "simhost/HostPaths.h"
#include "simhost/PanelHost.h"

namespace simhost {

namespace {
const char kMinimalFlight[] =
    "\r\n[Main]\r\nTitle=Zenta test flight\r\nDescription=Saved by simhost\r\n\r\n"
    "[Sim.0]\r\nSim=Zenta\r\n\r\n[SimVars.0]\r\nLatitude=N55* 58' 22.00\"\r\nLongitude=E37* 24' 53.00\"\r\n";

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}
}  // namespace

void SelectFlight(PanelHost& host, const std::string& folder, const std::string& name) {
  host.SetCurrentFlight(ToHostPath(Join(folder, name)));
}

bool SaveFlight(PanelHost& host, const std::string& folder, const std::string& name,
                const std::string& templatePath) {
  std::string content = kMinimalFlight;
  if (!templatePath.empty()) {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    content = bytes.str();
  }
  // The simulator names the flight current first, then writes it.
  SelectFlight(host, folder, name);
  std::ofstream out(Join(folder, name) + ".flt", std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out);
}

}  // namespace simhost
