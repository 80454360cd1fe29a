#include "simhost/FlightFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "simhost/HostPaths.h"
#include "simhost/PanelHost.h"

namespace simhost {

const char kModuleSectionName[] = "Ralvi Zenta";
const char kExitFlightFileName[] = "previous flight.flt";

namespace {
const char kMinimalFlight[] =
    "\r\n[Main]\r\nTitle=Zenta test flight\r\nDescription=Saved by simhost\r\n\r\n"
    "[Sim.0]\r\nSim=Zenta\r\n\r\n[SimVars.0]\r\nLatitude=N55* 58' 22.00\"\r\nLongitude=E37* 24' 53.00\"\r\n";

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool ReadAll(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  *bytes = content.str();
  return true;
}

// The "[Ralvi Zenta]" section of an INI text, header to the next section, or "".
std::string ModuleSection(const std::string& text) {
  const std::string header = std::string("[") + kModuleSectionName + "]";
  const size_t begin = text.find(header);
  if (begin == std::string::npos || (begin != 0 && text[begin - 1] != '\n')) return "";
  size_t end = text.find("\n[", begin);
  end = end == std::string::npos ? text.size() : end + 1;
  return text.substr(begin, end - begin);
}

bool WriteFlightFile(const std::string& path, const std::string& templatePath, SaveMode mode) {
  std::string content = kMinimalFlight;
  if (!templatePath.empty() && !ReadAll(templatePath, &content)) return false;
  if (mode == SaveMode::kInPlaceStale) {
    std::string previous;
    const std::string stale = ReadAll(path, &previous) ? ModuleSection(previous) : "";
    if (!stale.empty()) {
      if (content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") != 0) content += "\r\n";
      content += stale;
    }
  }
  const std::string target = mode == SaveMode::kReplace ? path + ".simhost-save" : path;
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) return false;
  }
  return mode != SaveMode::kReplace || std::rename(target.c_str(), path.c_str()) == 0;
}

}  // namespace

void SelectFlight(PanelHost& host, const std::string& folder, const std::string& name) {
  host.SetCurrentFlight(ToHostPath(Join(folder, name)));
}

bool SaveFlight(PanelHost& host, const std::string& folder, const std::string& name,
                const std::string& templatePath, SaveMode mode) {
  // The simulator names the flight current first, then writes it.
  SelectFlight(host, folder, name);
  return WriteFlightFile(Join(folder, name) + ".flt", templatePath, mode);
}

bool SaveExitFlight(PanelHost& host, const std::string& templatePath, SaveMode mode) {
  const std::string current = ToLocalPath(host.CurrentFlight());
  const size_t slash = current.find_last_of("/\\");
  if (current.empty() || slash == std::string::npos) return false;
  return WriteFlightFile(current.substr(0, slash + 1) + kExitFlightFileName, templatePath, mode);
}

}  // namespace simhost
