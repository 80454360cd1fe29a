/*
 * Keeps what is known of each command in one table, which the lookup and the three printers walk
 * from top to bottom. A command added there is therefore recognized and shown in every kind of
 * help without a change to the functions. The printers write to the stream they are given and
 * leave the exit status to the caller.
 */
#include "simhost/CliHelp.h"

namespace simhost {

namespace {

// The printers put these strings together as they stand. `usage` has neither the "usage: " lead
// nor a final line end, while `text` ends with its own.
struct Command {
  const char* name;
  const char* usage;
  const char* text;
};

// The order here is the order of printing. Continuation lines of a usage carry their own indent,
// reckoned with the seven-character lead that PrintUsage and PrintCommandHelp put before the first
// line.
const Command kCommands[] = {
    {"run",
     "simhost run --module PATH [--module PATH ...] [--scenario FILE] [--out DIR]\n"
     "                   [--aircraft DIR] [--seconds S] [--rate HZ] [--sound wav|play|discard|none]\n"
     "                   [--memory-every S] [--strict] [--keep-flights]",
     "  Loads the modules, flies the scenario on simulated time, unloads them and writes\n"
     "  the outputs with report.html, a page that puts them together.\n"
     "\n"
     "  --module PATH     a gauge module (.so) to load; give it once per module, at least once\n"
     "  --scenario FILE   the scenario: aircraft, starting flight, timeline, traffic, displays\n"
     "                    (the language: docs/scenarios.md); default: none, a 10 s run with\n"
     "                    no flight model, no flight and no traffic\n"
     "  --out DIR         the output folder (made when missing); default: simhost-out. It holds\n"
     "                    one run: what an earlier run wrote there is removed first (the\n"
     "                    aircraft is copied afresh, its flights go)\n"
     "  --aircraft DIR    an aircraft data folder, copied to DIR/sim/Ralvi/Zenta; default: none\n"
     "  --seconds S       how long to fly, simulated seconds; default: the scenario's duration\n"
     "                    (a shorter run says how many timed statements it did not reach)\n"
     "  --rate HZ         frames per simulated second; default: 30\n"
     "  --sound wav|play|discard|none\n"
     "                    wav: the cockpit sound rendered on simulated time into\n"
     "                    DIR/cockpit.wav (mono, 22050 Hz), written as it is rendered; play:\n"
     "                    to the output device in real time, the frames paced to the wall\n"
     "                    clock; discard: rendered and dropped; none: not mixed at all, the\n"
     "                    waves still timed (each plays for its length), so the modules\n"
     "                    decide as with sound and sounds.csv is the same; default: wav\n"
     "  --memory-every S  write simhost's resident memory every S simulated seconds to\n"
     "                    DIR/memory.csv; default: not written\n"
     "  --strict          the modules' error findings (log lines \"error: ...\") fail the run\n"
     "                    (exit 1); default: off, they are listed in the summary only\n"
     "  --keep-flights    keep the flights an earlier run into DIR saved (DIR/sim/Flights), so\n"
     "                    that the scenario's flight may be one of them; default: off, a start\n"
     "                    flight comes from the scenario (flight NAME with a template) only\n"
     "\n"
     "  Before the first frame the run stops with an error (exit 1), naming the line, for a\n"
     "  mistake of the scenario (docs/scenarios.md lists them): a named variable no module\n"
     "  registered, a display the modules cannot make, a property it does not have or a panel\n"
     "  may not write, a start flight that is not there, ... Writes into DIR: sim/ (the simulator folder, its\n"
     "  flights in sim/Flights), modules.log, trace.csv, track.png and trace.png (with gnuplot),\n"
     "  frames/NAME-SSSS.SSs.png (the traffic displays' frames by simulated time),\n"
     "  cockpit.wav, sounds.csv, report.html. Exit status: 0 done, 1 a statement not carried out, an\n"
     "  error before the run, or (with --strict) an error finding; 2 a bad command line.\n"},
    {"show-flight", "simhost show-flight FILE [SECTION]",
     "  Prints one section of a flight file, as a person reading the file finds it.\n"
     "\n"
     "  FILE     the flight file (.flt)\n"
     "  SECTION  the section, matched without regard to case; default: Ralvi Zenta (where\n"
     "           the modules keep their state)\n"},
    {"help", "simhost help [COMMAND] | simhost --help | simhost COMMAND --help",
     "  Prints this help, or one command's; exits 0.\n"},
};

}  // namespace

// The whole word must match, case included: "run" is found, "Run" is not. An option such as
// "--help" is no entry of the table, so it gives false and has to be recognized by the caller.
bool IsCommand(const std::string& word) {
  for (const Command& c : kCommands) {
    if (word == c.name) return true;
  }
  return false;
}

void PrintUsage(std::FILE* out) {
  const char* lead = "usage: ";
  for (const Command& c : kCommands) {
    std::fprintf(out, "%s%s\n", lead, c.usage);
    // Seven spaces, as wide as "usage: ", so that the second and later commands line up under the
    // first.
    lead = "       ";
  }
}

void PrintHelp(std::FILE* out) {
  std::fprintf(out, "simhost: the stand-in host; loads gauge modules on Linux and flies them.\n\n");
  // No lead is printed here. The text already ends its last line, so the extra line end leaves a
  // blank line between two commands.
  for (const Command& c : kCommands) std::fprintf(out, "%s\n%s\n", c.usage, c.text);
}

// The stream is first written to after a match, so an unknown command leaves it untouched and the
// caller can print an error of its own instead.
bool PrintCommandHelp(std::FILE* out, const std::string& command) {
  for (const Command& c : kCommands) {
    if (command != c.name) continue;
    std::fprintf(out, "usage: %s\n\n%s", c.usage, c.text);
    return true;
  }
  return false;
}

}  // namespace simhost
