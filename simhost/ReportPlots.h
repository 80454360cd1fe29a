// The run's plots for report.html, drawn by gnuplot from the trace (each
// picture's script kept beside it as <png>.gp, the data inside it):
//   track.png     ground track, east and north km, with the ANU's map line
//                 when the scenario sets one ("NAS1 Map Angle", and the
//                 lateral deviation "NAS1 LBU Controller": positive, the
//                 aircraft is right of the line);
//   switches.png  the switches the scenario throws (set statements of 0 and
//                 1, host tokens, the sound switch) as step lanes of the
//                 values the trace holds, off low and on high in each lane;
//   trace.png     the traced variables that are no autopilot target,
//                 vertical speed and pitch;
//   ap-CHANNEL.png  for each autopilot channel the run flies, the target
//                 drawn over what it commands: bank (AP_BankH), heading (the
//                 heading bug, unwrapped) and altitude ("AP Alt hold").
// Every plot is drawn on simulated time (RunClock.h): the times of the
// scenario's timed statements marked where they fell on it, each pause a band.
#pragma once

#include <string>
#include <vector>

#include "simhost/Scenario.h"
#include "simhost/Trace.h"

namespace simhost {

struct Figure {
  std::string file;     // in the output folder
  std::string kind;     // "track", "switches", "overview" or "target"
  std::string channel;  // a target plot's channel: "bank", "heading", "altitude"
  std::string caption;
  bool mapLine = false;  // a track with the ANU's map line over it
};

// False, with nothing drawn, when gnuplot cannot run; `figures` holds what
// was drawn, a failed plot is left out and named in `failed`.
bool MakePlots(const Scenario& scenario, const Trace& trace, const std::string& outFolder,
               std::vector<Figure>* figures, std::vector<std::string>* failed);

// Headings unwrapped: each step taken the short way round, so a turn
// through north is a continuous line (350, 10 -> 350, 370).
std::vector<double> Unwrapped(const std::vector<double>& headingsDeg);

}  // namespace simhost
