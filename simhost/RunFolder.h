// The output folder of one run (`simhost run --out DIR`). A folder holds one
// run: before a run, what an earlier run wrote there is removed, so that an
// aircraft file deleted since is missing from the copy too and no flight an
// earlier run saved becomes this run's start. Only what simhost wrote goes:
// the run lists its outputs in DIR/.simhost-run when it ends, and the next
// run removes exactly those. A folder without that list (written by an
// older simhost, or never a run folder) loses only the names simhost always
// writes, and sim/ only when it holds a Flights folder. A simulator folder
// put there before a run (an aircraft copied in by hand) stays; the flights
// the run wrote into it go with the next run.
#pragma once

#include <set>
#include <string>

namespace simhost {

class RunFolder {
 public:
  explicit RunFolder(const std::string& folder) : m_folder(folder) {}

  // Removes the earlier run's outputs and makes the folder; with
  // `keepFlights` the earlier run's flights (sim/Flights) stay, so that a
  // scenario may start from a flight that run saved. False, with the reason
  // in `error`, when the folder cannot be made or something cannot be removed.
  bool Clear(bool keepFlights, std::string* error);
  // Lists what the folder holds now that it did not hold after Clear: this
  // run's outputs, for the next run to remove.
  bool Record() const;

  static const char kListName[];

 private:
  std::string m_folder;
  std::set<std::string> m_before;  // what was left after Clear
  bool m_flightsBefore = false;    // sim/Flights was among it
};

}  // namespace simhost
