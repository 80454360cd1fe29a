// report.html: one static page in the output folder that puts a run
// together for a maintainer: the summary, a timeline of the scenario's timed
// statements and the modules' log lines, the plots (ReportPlots.h), the
// traffic displays' frames with the panel's fixed marks drawn around them,
// the cockpit sound with its spectrogram (sox) and a lane per sound section
// with its triggers of sounds.csv (what each stopped; the sections that
// never triggered), the pauses as bands, the module's section of each saved
// flight against the start, and links to every raw output. Relative links
// only; no script or style from outside the page.
#pragma once

#include <string>
#include <vector>

#include "simhost/ModuleFindings.h"
#include "simhost/ReportPlots.h"
#include "simhost/RunClock.h"
#include "simhost/Scenario.h"
#include "simhost/ScenarioRun.h"

namespace simhost {

struct ReportLogLine {
  double hostSec = 0.0;
  std::string module;
  std::string line;
};

struct ReportInput {
  std::string outFolder;
  std::string scenarioPath;  // "" for none
  const Scenario* scenario = nullptr;
  const ScenarioResult* result = nullptr;
  std::vector<std::string> summary;  // the summary lines as printed
  std::vector<std::string> modules;
  double realSec = 0.0;
  size_t leftovers = 0;
  std::vector<ReportLogLine> log;
  FindingCounts findings;  // the modules' findings in the log, counted as findings
  // The run's clock against simulated time, from the trace: every plot and
  // lane is put on simulated time through it.
  RunClock clock;
  // Every sound section the modules loaded, those never triggered included,
  // with how often it triggered (0: never; a trigger that changed nothing
  // counts, though sounds.csv does not list it).
  std::vector<std::pair<std::string, uint64_t>> soundSections;
  std::vector<Figure> figures;
  std::string plotsNote;  // why plots are missing, "" when drawn
  std::string cockpitWav;  // "" when none was written
  double cockpitSec = 0.0;  // its length
  std::string soundNote;   // what the summary says of the sound
  // The spectrogram when StartSpectrogram started it ahead of the report
  // (null: the report makes it itself).
  ToolRuns* spectrogramRuns = nullptr;
  size_t spectrogramRun = 0;
  // The module's section at the start ("" with no start file), and where it came from.
  std::vector<std::pair<std::string, std::string>> startSection;
  std::string startFrom;
};

// One key=value line list of a flight file's section (case of the name ignored).
std::vector<std::pair<std::string, std::string>> ReadFlightSection(const std::string& path,
                                                                   const std::string& section);
// Rows of a CSV file with quoted fields ("" a quote inside quotes); the header is row 0.
std::vector<std::vector<std::string>> ReadCsv(const std::string& path);

// Writes `<outFolder>/report.html` (and spectrogram.png when sox can make
// it); false when the page cannot be written.
bool WriteReport(const ReportInput& input, std::string* path);
// Starts sox on the cockpit sound for `<outFolder>/spectrogram.png`, to run
// beside the plots: set the input's spectrogramRuns and spectrogramRun.
size_t StartSpectrogram(const std::string& cockpitWav, const std::string& outFolder, ToolRuns* runs);

}  // namespace simhost
