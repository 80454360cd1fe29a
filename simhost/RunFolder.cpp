#include "simhost/RunFolder.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace simhost {

const char RunFolder::kListName[] = ".simhost-run";

namespace {

// Names simhost writes in every run, removed from a folder that holds no list.
const char* const kUsualOutputs[] = {"frames",     "report.html", "modules.log", "trace.csv",  "trace.png",
                                     "trace.png.gp", "track.png", "track.png.gp", "sounds.csv", "cockpit.wav",
                                     "spectrogram.png", "memory.csv"};

// The flights of a run into a simulator folder that was there before it
// (an aircraft put into DIR/sim by hand).
const char kFlightsEntry[] = "sim/Flights";

// A name of the list: one entry of the folder itself, never a path, or the
// flights folder above.
bool PlainEntry(const std::string& name) {
  if (name == kFlightsEntry) return true;
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

bool RunFolder::Clear(bool keepFlights, std::string* error) {
  std::error_code ec;
  const fs::path folder(m_folder);
  std::vector<std::string> earlier;
  std::ifstream list(folder / kListName);
  const bool listed = static_cast<bool>(list);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (PlainEntry(line)) earlier.push_back(line);
  }
  list.close();
  if (!listed) {
    earlier.assign(std::begin(kUsualOutputs), std::end(kUsualOutputs));
    if (fs::is_directory(folder / "sim" / "Flights", ec)) earlier.push_back("sim");
  }
  if (listed) earlier.push_back(kListName);
  for (const std::string& name : earlier) {
    const fs::path entry = folder / name;
    if (keepFlights && name == kFlightsEntry) {
      continue;
    } else if (keepFlights && name == "sim" && fs::is_directory(entry, ec)) {
      // Everything of the simulator folder but its flights.
      for (const fs::directory_entry& inside : fs::directory_iterator(entry, ec)) {
        if (inside.path().filename() != "Flights") fs::remove_all(inside.path(), ec);
        if (ec) break;
      }
    } else {
      fs::remove_all(entry, ec);
    }
    if (ec) {
      if (error != nullptr) *error = "cannot remove " + entry.string() + " of an earlier run: " + ec.message();
      return false;
    }
  }
  fs::create_directories(folder, ec);
  if (ec) {
    if (error != nullptr) *error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  m_before.clear();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    m_before.insert(entry.path().filename().string());
  }
  // Kept flights are this run's to hand on too.
  if (keepFlights) m_before.erase("sim");
  m_flightsBefore = fs::exists(folder / kFlightsEntry, ec) && !keepFlights;
  return true;
}

bool RunFolder::Record() const {
  std::error_code ec;
  std::ofstream list(fs::path(m_folder) / kListName, std::ios::trunc);
  for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name != kListName && m_before.count(name) == 0) list << name << '\n';
  }
  // A simulator folder that was there before the run is not the run's; the
  // flights it wrote into it are.
  if (m_before.count("sim") != 0 && !m_flightsBefore && fs::exists(fs::path(m_folder) / kFlightsEntry, ec)) {
    list << kFlightsEntry << '\n';
  }
  return static_cast<bool>(list);
}

}  // namespace simhost
