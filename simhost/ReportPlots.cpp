/*
 * Turns a finished run's trace and its scenario into gnuplot scripts and PNG figures: the ground
 * track, target over actual for the autopilot channels, on/off lanes for switches, and stacked
 * panels of traced variables. MakePlots builds one column reader and one run clock and hands both
 * to the plot functions. Each of these gathers series, writes them into its script as inline data
 * and starts a plotter without waiting. Statement times go through the clock first, so they land
 * on the same simulated time axis as the trace rows. The results reach the caller when
 * Drawings::Finish waits for the started runs at the end.
 */
#include "simhost/ReportPlots.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "simhost/RunClock.h"
#include "simhost/ScenarioRun.h"
#include "simhost/TextCase.h"
#include "simhost/Units.h"

namespace simhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Six significant digits: 1234.5678 becomes 1234.57, and 1234567 becomes 1.23457e+06, which
// gnuplot reads as well. The longest such text is far shorter than the 32 byte buffer.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", v);
  return text;
}

// A series over time, the trace's or one made of statements (steps).
struct Series {
  // Index i of t belongs to index i of v; code that drops a point must drop it from both.
  // PlotTrack and MapLine reuse the pair for positions, with east in t and north in v.
  std::vector<double> t;
  std::vector<double> v;
};

class TraceColumns {
 public:
  // Keeps a reference, not a copy, so the trace must outlive this object.
  explicit TraceColumns(const Trace& trace) : m_trace(trace) {}
  // Exact, case-sensitive match of the whole header text; the first match wins. The -1 for a
  // missing column can go straight into Column(), which then gives an empty series.
  int Find(const std::string& name) const {
    const auto& names = m_trace.ColumnNames();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  // A traced named variable in the given units ("AP_BankH (degree)").
  int FindTraced(const std::string& variable, const std::string& units) const {
    return Find(variable + " (" + units + ")");
  }
  // Takes the time from column 0 of each row. A row too short to hold the column is skipped whole,
  // so t and v keep equal length, but two columns of uneven rows may differ in length from each
  // other.
  Series Column(int column) const {
    Series s;
    for (const auto& row : m_trace.Rows()) {
      if (column < 0 || static_cast<size_t>(column) >= row.size()) continue;
      s.t.push_back(row[0]);
      s.v.push_back(row[static_cast<size_t>(column)]);
    }
    return s;
  }

 private:
  const Trace& m_trace;
};

// The values a scenario's set statements give `variable`, in `units`, as
// steps from each statement's time to the run's end, on simulated time.
Series FromStatements(const Scenario& scenario, const RunClock& clock, const std::string& variable,
                      const std::string& units) {
  // Points come in the order of the scenario's actions; nothing here sorts them by time. Names
  // match without regard to case, and statements with unknown units or later than the run's end
  // are left out.
  Series s;
  const int32_t wanted = UnitsId(units.c_str());
  for (const ScenarioAction& a : scenario.actions) {
    if (a.kind != ScenarioAction::Kind::Set || LowerAscii(a.name) != LowerAscii(variable)) continue;
    const int32_t given = UnitsId(a.units.c_str());
    if (given < 0 || a.atSec > scenario.durationSec) continue;
    s.t.push_back(clock.SimulatedAt(a.atSec));
    // Through base units, so a statement may use other units than the plot: a target given in feet
    // comes out in meters when the altitude channel asks for meters.
    s.v.push_back(FromBaseUnits(ToBaseUnits(a.value, given), wanted));
  }
  // A step needs a second point to be seen. One statement of 10 at 5 s in a 60 s run without
  // pauses gives (5, 10) and (60, 10), a flat line to the end.
  if (!s.t.empty()) {
    s.t.push_back(clock.SimulatedAt(scenario.durationSec));
    s.v.push_back(s.v.back());
  }
  return s;
}

// A gnuplot datablock of the series' columns (same times).
std::string Block(const std::string& name, const std::vector<const Series*>& columns) {
  std::string text = "$" + name + " << EOD\n";
  if (!columns.empty()) {
    // The first series supplies the time column and the row count. A shorter one is filled up with
    // NaN, which gnuplot leaves undrawn, so every row keeps the same number of fields.
    for (size_t i = 0; i < columns[0]->t.size(); ++i) {
      text += Num(columns[0]->t[i]);
      for (const Series* c : columns) text += " " + (i < c->v.size() ? Num(c->v[i]) : std::string("NaN"));
      text += "\n";
    }
  }
  return text + "EOD\n";
}

// Starts every script. The noenhanced terminal prints names such as AP_BankH as written instead of
// turning the underscore into a subscript. The text ends with a newline, so callers append whole
// statements, and a later set line, such as another key position, replaces the one given here.
std::string Header(const std::string& pngPath, int width, int height) {
  return "set terminal pngcairo noenhanced size " + std::to_string(width) + "," + std::to_string(height) +
         " font 'Liberation Sans,10'\nset output " + Trace::Quoted(pngPath) +
         "\nset grid lc rgb '#dddddd'\nset key top left opaque box\n";
}

// A light dashed line at each timed statement's time, on simulated time;
// each pause as a band where simulated time stood still (objects numbered
// from 1000, clear of the engagement shading's).
std::string EventMarks(const Scenario& scenario, const RunClock& clock) {
  // A set, so statements that fall on the same simulated time share one line, for example several
  // at the same second.
  std::set<double> times;
  for (const ScenarioAction& a : scenario.actions) {
    if (a.atSec <= scenario.durationSec) times.insert(clock.SimulatedAt(a.atSec));
  }
  std::string text;
  for (double t : times) {
    text += "set arrow from " + Num(t) + ", graph 0 to " + Num(t) + ", graph 1 nohead dt 3 lc rgb '#b0b0b0' back\n";
  }
  // A pause takes no simulated time: its band is a fixed share of the axis wide.
  const double width = std::max(clock.SimulatedAt(scenario.durationSec), 1e-3) * 0.006;
  int n = 1000;
  for (const RunClock::Pause& p : clock.Pauses()) {
    const std::string id = std::to_string(n++);
    text += "set object " + id + " rect from " + Num(p.simSec - width / 2) + ", graph 0 to " +
            Num(p.simSec + width / 2) + ", graph 1 fc rgb '#f2b36b' fs solid 0.8 noborder behind\n";
    text += "set label " + id + " " + Trace::Quoted("paused " + Num(p.toRunSec - p.fromRunSec) + " s") + " at " +
            Num(p.simSec) + ", graph 0.97 offset 0.5,0 left front tc rgb '#b05a00'\n";
  }
  return text;
}

// Shaded while `engage` is on: as the trace's switch column holds it when the
// scenario throws it as a switch, else as the statements set it.
std::string Engaged(const Scenario& scenario, const RunClock& clock, const TraceColumns& columns,
                    const std::string& engage) {
  std::string text;
  // Start of the open stretch, with -1 for none; the tests against 0 rely on times being zero or
  // more.
  double since = -1;
  int n = 0;
  // Emits one rectangle from since to until. It leaves since alone, so the loops reset it
  // themselves. The numbers count up from 1, below the pause bands' 1000.
  auto close = [&](double until) {
    text += "set object " + std::to_string(++n) + " rect from " + Num(since) + ", graph 0 to " + Num(until) +
            ", graph 1 fc rgb '#e8f0ff' fs solid noborder behind\n";
  };
  // The traced column is preferred because it also shows a switch that was reset during the run,
  // which the statements alone would not tell.
  const int traced = columns.Find(SwitchColumn(engage));
  if (traced >= 0) {
    const Series s = columns.Column(traced);
    for (size_t i = 0; i < s.t.size(); ++i) {
      // Only the change from off to on opens a stretch. Values 0, 1, 1, 0 at 0, 1, 2, 3 s give a
      // single rectangle from 1 to 3.
      if (s.v[i] != 0.0 && since < 0) since = s.t[i];
      if (s.v[i] == 0.0 && since >= 0) {
        close(s.t[i]);
        since = -1;
      }
    }
    // Still engaged at the last row: the shading runs to the end of the trace.
    if (since >= 0) close(s.t.back());
    return text;
  }
  for (const ScenarioAction& a : scenario.actions) {
    if (a.kind != ScenarioAction::Kind::Set || LowerAscii(a.name) != LowerAscii(engage)) continue;
    // A second nonzero value while engaged does not move the start, the same rule as for the
    // traced column.
    if (a.value != 0.0 && since < 0) since = clock.SimulatedAt(a.atSec);
    if (a.value == 0.0 && since >= 0) {
      close(clock.SimulatedAt(a.atSec));
      since = -1;
    }
  }
  if (since >= 0) close(clock.SimulatedAt(scenario.durationSec));
  return text;
}

// The plots being drawn: each one's gnuplot starts as soon as its script is
// written and they all run side by side; Finish() keeps each figure drawn and
// names each failed one's file, in the order they were started.
struct Drawings {
  // Owns the started plotter processes; the number beside each figure below is its handle in here.
  ToolRuns runs;
  std::vector<std::pair<Figure, size_t>> started;

  // Waits run by run in start order, so the figures' order does not depend on which plotter ends
  // first. A figure that was drawn is moved out, and the list is cleared afterwards so that none
  // is handed over twice.
  void Finish(std::vector<Figure>* figures, std::vector<std::string>* failed) {
    for (auto& [figure, run] : started) {
      if (runs.Wait(run)) {
        figures->push_back(std::move(figure));
      } else {
        failed->push_back(figure.file);
      }
    }
    started.clear();
  }
};

// The figure is held back with its run and reaches the caller's list only once Finish() has seen
// the run succeed.
void Draw(const std::string& script, const std::string& png, Figure figure, Drawings* drawings) {
  const size_t run = Trace::StartPlot(script, png, &drawings->runs);
  drawings->started.emplace_back(std::move(figure), run);
}

// True when the scenario sets the engaging variable to something other than 0 within the run.
// Setting it to 0, or turning it on after the end, does not count as flying the channel.
bool Flies(const Scenario& scenario, const std::string& engage) {
  return std::any_of(scenario.actions.begin(), scenario.actions.end(), [&](const ScenarioAction& a) {
    return a.kind == ScenarioAction::Kind::Set && LowerAscii(a.name) == LowerAscii(engage) && a.value != 0.0 &&
           a.atSec <= scenario.durationSec;
  });
}

struct Channel {
  // Names the output file and picks the branch in PlotChannel. Any name other than bank or
  // altitude takes the heading branch there, so a new row in the table needs a branch of its own.
  const char* channel;
  const char* engage;        // the named variable that engages it ("" = heading hold events)
  const char* target;        // the named variable of its target ("" = the heading bug)
  const char* targetUnits;
  const char* ylabel;
};

// The autopilot channels and their targets.
const Channel kChannels[] = {
    {"bank", "AP bok on", "AP_BankH", "degree",
     "bank, deg (+ right wing down, as AP_BankH)"},
    {"heading", "", "", "degree", "magnetic heading, deg, unwrapped (continuous through north)"},
    {"altitude", "AP prod on", "AP Alt hold", "meters", "altitude above the ground, m"},
};

// Draws nothing when the channel was not flown or when either curve has no points. The heading
// channel is recognised by its traced bug events, the others by the scenario's statements, and
// that is why the two kinds collect their target in different places.
void PlotChannel(const Channel& c, const Scenario& scenario, const RunClock& clock, const TraceColumns& columns,
                 const std::string& outFolder, Drawings* drawings) {
  Series actual;
  Series target;
  std::string targetTitle = std::string("target ") + c.target;
  const std::string channel = c.channel;
  if (channel == "bank") {
    actual = columns.Column(columns.Find("bank_deg"));
    for (double& v : actual.v) v = -v;  // to the panel's sign
  } else if (channel == "altitude") {
    actual = columns.Column(columns.Find("altitude_m"));
  } else {
    // The host's heading hold flew the bug when it was given one.
    const Series events = columns.Column(columns.Find("heading_bug_events"));
    // The last row decides: with no bug event by the end of the run there is no target to compare
    // with, and the figure is left out.
    if (events.v.empty() || events.v.back() <= 0) return;
    actual = columns.Column(columns.Find("true_heading_deg"));
    // Magnetic heading is true heading less the variation, east positive: 100 true with 4 east is
    // 96 magnetic. This comes before unwrapping and puts the curve in the same frame as the bug.
    for (double& v : actual.v) v -= scenario.aircraft.magneticVariationDeg;
    actual.v = Unwrapped(actual.v);
    // The bug from the first time the host was given one.
    const Series bug = columns.Column(columns.Find("heading_bug_deg"));
    // Both columns are walked by the same row index, so a bug value is paired with the event count
    // of its own row. Rows before the first event are dropped.
    for (size_t i = 0; i < bug.t.size() && i < events.v.size(); ++i) {
      if (events.v[i] <= 0) continue;
      target.t.push_back(bug.t[i]);
      target.v.push_back(bug.v[i]);
    }
    target.v = Unwrapped(target.v);
    // Both on one turn: the bug's unwrapping starts where the heading's is.
    if (!target.v.empty() && !actual.v.empty()) {
      // Each curve was unwrapped from its own first value, so they can lie whole turns apart. A
      // first heading of 350 and a first bug of 10 give round(340 / 360) = 1, and the bug is drawn
      // from 370, 20 degrees away instead of 340.
      const double turns = std::round((actual.v.front() - target.v.front()) / 360.0);
      for (double& v : target.v) v += 360.0 * turns;
    }
    targetTitle = "target: the heading bug (the host's heading hold)";
  }
  if (channel != "heading") {
    if (!Flies(scenario, c.engage)) return;
    // The target from the time the scenario first sets it: before that it
    // holds nothing the channel flies to.
    const Series set = FromStatements(scenario, clock, c.target, c.targetUnits);
    const int traced = columns.FindTraced(c.target, c.targetUnits);
    // The traced value is what the run held at each row; the statements stand in when the variable
    // was not traced in exactly these units.
    target = traced >= 0 ? columns.Column(traced) : set;
    if (traced >= 0 && !set.t.empty()) {
      Series from;
      // Cuts the traced target at the first statement's simulated time. If that is 12 s, the rows
      // before 12 s go, and the value held until then neither shows as a target nor stretches the
      // y axis.
      for (size_t i = 0; i < target.t.size(); ++i) {
        if (target.t[i] < set.t.front()) continue;
        from.t.push_back(target.t[i]);
        from.v.push_back(target.v[i]);
      }
      target = from;
    }
  }
  if (actual.t.empty() || target.t.empty()) return;
  const std::string png = outFolder + "/ap-" + channel + ".png";
  // The offsets leave 8 percent of the graph free above and below the curves, so a flat line does
  // not lie on the frame. The target is drawn with steps because it holds its value until the next
  // point.
  std::string script = Header(png, 1000, 360) + "set key top right\nset offsets 0, 0, graph 0.08, graph 0.08\n" +
                       Block("actual", {&actual}) + Block("target", {&target}) +
                       EventMarks(scenario, clock) +
                       (channel == "heading" ? "" : Engaged(scenario, clock, columns, c.engage)) +
                       "set title " + Trace::Quoted("autopilot " + channel + ": target over actual") +
                       "\nset xlabel " +
                       Trace::Quoted(std::string("simulated time, s (dashed lines: the times of the scenario's "
                                                 "statements; orange: paused") +
                                     (channel == "heading" ? "" : "; shaded: channel engaged") + ")") +
                       "\nset ylabel " +
                       Trace::Quoted(c.ylabel) + "\nplot $actual using 1:2 with lines lw 2 lc rgb '#1f5fbf' title " +
                       Trace::Quoted(channel == "heading" ? "heading flown" : channel + " flown") +
                       ", $target using 1:2 with steps lw 2 dt 2 lc rgb '#d0401b' title " +
                       Trace::Quoted(targetTitle) + "\n";
  Draw(script, png,
       Figure{"ap-" + channel + ".png", "target", channel,
              "Autopilot " + channel + " channel: " + targetTitle + " (dashed) over what it commands", false},
       drawings);
}

// The ANU's map line in the east/north frame, through the point the lateral
// deviation puts it at when the panel set it: two points across the track.
bool MapLine(const Scenario& scenario, const RunClock& clock, const TraceColumns& columns, Series* line) {
  // Needs at least one angle statement and a traced position, else there is no line. The first
  // angle and the first deviation are used; later changes of either are not drawn.
  const Series angle = FromStatements(scenario, clock, "NAS1 Map Angle", "degree");
  const Series deviation = FromStatements(scenario, clock, "NAS1 LBU Controller", "kilometer");
  const Series east = columns.Column(columns.Find("east_km"));
  const Series north = columns.Column(columns.Find("north_km"));
  if (angle.t.empty() || east.t.empty() || north.t.size() != east.t.size()) return false;
  // The later of the two first statements, since the line is fixed only once both values are in
  // place. Without a deviation statement the deviation is 0 and the line passes through the
  // aircraft's position at that time.
  const double setSec = std::max(angle.t.front(), deviation.t.empty() ? 0.0 : deviation.t.front());
  const double deviationKm = deviation.t.empty() ? 0.0 : deviation.v.front();
  size_t at = 0;
  while (at + 1 < east.t.size() && east.t[at] < setSec) ++at;
  const double a = angle.v.front() * kPi / 180.0;
  // The angle runs clockwise from north, so sine gives the east part and cosine the north part: 90
  // degrees is (1, 0), due east.
  const double dirE = std::sin(a), dirN = std::cos(a);
  // Positive deviation: the aircraft is right of the line.
  const double baseE = east.v[at] - deviationKm * dirN;
  // The right-hand side of the direction (dirE, dirN) is (dirN, -dirE), and the base is the
  // aircraft moved back by the deviation along it. At 90 degrees with a deviation of 2 km the base
  // lies 2 km north of the aircraft, which is then right of an eastbound line.
  const double baseN = north.v[at] + deviationKm * dirE;
  // Both start at 0, so the line includes the base point even when the whole track lies to one
  // side of it.
  double lo = 0, hi = 0;
  for (size_t i = 0; i < east.v.size(); ++i) {
    // Distance along the line of the track point's projection. Its smallest and largest values set
    // the ends, so the drawn line is as long as the part of the track it runs beside.
    const double s = (east.v[i] - baseE) * dirE + (north.v[i] - baseN) * dirN;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  line->t = {baseE + lo * dirE, baseE + hi * dirE};
  line->v = {baseN + lo * dirN, baseN + hi * dirN};
  return true;
}

void PlotTrack(const Scenario& scenario, const RunClock& clock, const TraceColumns& columns,
               const std::string& outFolder, Drawings* drawings) {
  const Series east = columns.Column(columns.Find("east_km"));
  const Series north = columns.Column(columns.Find("north_km"));
  Series pairs;  // east as time, north as value
  pairs.t = east.v;
  pairs.v = north.v;
  Series line;
  const bool hasLine = MapLine(scenario, clock, columns, &line);
  const std::string png = outFolder + "/track.png";
  // The line's datablock is written only when there is a line; the plot clause added further down
  // must follow the same flag, or it would name a block that does not exist. The start mark is the
  // track's first point, picked with every ::0::0.
  std::string script = Header(png, 900, 700) + Block("track", {&pairs}) + (hasLine ? Block("line", {&line}) : "") +
                       "set offsets 0.5, 0.5, 0.5, 0.5\nset key top right\n"
                       "set title 'ground track (the axes are not to one scale)'\n"
                       "set xlabel 'east of the start, km'\nset ylabel 'north of the start, km'\n"
                       "plot $track using 1:2 with lines lw 2 lc rgb '#1f5fbf' title 'ground track', "
                       "$track every ::0::0 using 1:2 with points pt 7 ps 1.5 lc rgb '#1f5fbf' title 'start'";
  if (hasLine) script += ", $line using 1:2 with lines lw 2 dt 2 lc rgb '#d0401b' title 'ANU map line'";
  script += "\n";
  Draw(script, png,
       Figure{"track.png", "track", "",
              hasLine ? "Ground track with the ANU's map line (dashed) it steers onto" : "Ground track", hasLine},
       drawings);
}

// Switches: the set statements (and host tokens, the sound switch) whose
// values are all 0 or 1, each drawn as its trace column holds it, so a flag a
// module reset shows as reset.
struct Lane {
  std::string name;
  Series steps;
};

std::vector<Lane> SwitchLanes(const Scenario& scenario, const TraceColumns& columns) {
  std::vector<Lane> lanes;
  for (const ThrownSwitch& s : ThrownSwitches(scenario)) {
    const int column = columns.Find(SwitchColumn(s.name));
    // A switch without a trace column, or with no rows, gets no lane, so a lane's number is its
    // place among those kept and not among the switches thrown.
    if (column < 0) continue;
    Lane lane{s.name, columns.Column(column)};
    if (!lane.steps.t.empty()) lanes.push_back(std::move(lane));
  }
  return lanes;
}

void PlotSwitches(const Scenario& scenario, const RunClock& clock, const TraceColumns& columns,
                  const std::string& outFolder, Drawings* drawings) {
  const std::vector<Lane> lanes = SwitchLanes(scenario, columns);
  if (lanes.empty()) return;
  const std::string png = outFolder + "/switches.png";
  // 24 pixels a lane plus 90 for title and axis: five lanes make an image 210 high.
  std::string script = Header(png, 1000, 90 + 24 * static_cast<int>(lanes.size()));
  for (size_t i = 0; i < lanes.size(); ++i) script += Block("lane" + std::to_string(i), {&lanes[i].steps});
  // Lane i spans i..i+1: off at i + 0.2, on at i + 0.8, both inside the frame.
  script += EventMarks(scenario, clock) +
            "set title 'switches the scenario throws, as the trace holds them (low: off, high: on)'\n" +
            "set xlabel 'simulated time, s (dashed lines: the times of the scenario''s statements; orange: "
            "paused)'\nset xrange [0:" +
            Num(std::max(clock.SimulatedAt(scenario.durationSec), 1e-3)) + "]\nset yrange [0:" +
            std::to_string(lanes.size()) + "]\nset lmargin 26\nset key off\nset grid noytics\nset ytics scale 0 (";
  // The names take the place of numbers on the y axis, each at the middle of its lane: lane 2 has
  // its name at 2.5.
  for (size_t i = 0; i < lanes.size(); ++i) {
    script += (i ? ", " : "") + Trace::Quoted(lanes[i].name) + " " + Num(static_cast<double>(i) + 0.5);
  }
  script += ")\n";
  // Separators between neighbouring lanes; the frame already closes the bottom and the top. They
  // carry no number, so gnuplot gives them free ones and the event lines stay.
  for (size_t i = 1; i < lanes.size(); ++i) {
    script += "set arrow from graph 0, first " + std::to_string(i) + " to graph 1, first " + std::to_string(i) +
              " nohead lc rgb '#e0e0e0' back\n";
  }
  script += "plot ";
  // Every nonzero value counts as on. Lane 2 is drawn at 2.2 when off and at 2.8 when on.
  for (size_t i = 0; i < lanes.size(); ++i) {
    script += (i ? ", " : "") + std::string("$lane") + std::to_string(i) + " using 1:(($2 != 0)*0.6+" +
              Num(static_cast<double>(i) + 0.2) + ") with steps lw 2";
  }
  script += "\n";
  Draw(script, png,
       Figure{"switches.png", "switches", "", "Switches the scenario throws, as step lanes of their traced values",
              false},
       drawings);
}

void PlotOverview(const Scenario& scenario, const RunClock& clock, const Trace& trace, const TraceColumns& columns,
                  const std::string& outFolder, Drawings* drawings) {
  std::vector<std::pair<int, std::string>> panels;  // column, y label
  for (const TracedVariable& v : scenario.traced) {
    // A traced variable is left out when it is the target of a channel the scenario engages. The
    // units must match as text too: the same variable traced in other units keeps its panel here.
    const bool isTarget = std::any_of(std::begin(kChannels), std::end(kChannels), [&](const Channel& c) {
      return LowerAscii(c.target) == LowerAscii(v.name) && c.targetUnits == v.units && Flies(scenario, c.engage);
    });
    if (!isTarget) panels.emplace_back(columns.FindTraced(v.name, v.units), v.name + ", " + v.units);
  }
  if (scenario.flightModel) {
    panels.emplace_back(columns.Find("vertical_speed_mps"), "vertical speed, m/s (positive up)");
    panels.emplace_back(columns.Find("pitch_deg"), "pitch, deg (host sign: positive nose down)");
  }
  if (panels.empty() || trace.Rows().empty()) return;
  const std::string png = outFolder + "/trace.png";
  // 230 pixels a panel plus 30 for the common title: three panels make an image 720 high.
  std::string script = Header(png, 1000, 230 * static_cast<int>(panels.size()) + 30);
  // All datablocks are written before the multiplot starts, and the event marks are set ahead of
  // it as well, so they show in each panel.
  for (size_t i = 0; i < panels.size(); ++i) {
    const Series s = columns.Column(panels[i].first);
    script += Block("panel" + std::to_string(i), {&s});
  }
  script += EventMarks(scenario, clock) + "set multiplot layout " + std::to_string(panels.size()) +
            ",1 title 'the run over simulated time (dashed: the times of the scenario''s statements; orange: "
            "paused)'\nset xlabel 'simulated time, s'\nset xrange [0:" +
            Num(std::max(clock.SimulatedAt(scenario.durationSec), 1e-3)) + "]\nset lmargin 12\nset key off\nset offsets 0, 0, graph 0.08, graph 0.08\n";
  // Each plot command takes the next place in the one-column layout, so the panels stand in the
  // order they were gathered, the traced variables first.
  for (size_t i = 0; i < panels.size(); ++i) {
    script += "set ylabel " + Trace::Quoted(panels[i].second) + "\nplot $panel" + std::to_string(i) +
              " using 1:2 with lines lw 2 lc rgb '#1f5fbf'\n";
  }
  script += "unset multiplot\n";
  Draw(script, png, Figure{"trace.png", "overview", "", "The traced variables, vertical speed and pitch", false},
       drawings);
}

}  // namespace

// Adds the shortest turn from one heading to the next to a running value, so a curve crossing
// north does not jump by 360. The result may leave 0 to 360, and the first heading is kept as it
// is.
std::vector<double> Unwrapped(const std::vector<double>& headingsDeg) {
  std::vector<double> out;
  for (double h : headingsDeg) {
    if (out.empty()) {
      out.push_back(h);
      continue;
    }
    // The difference is taken from the unwrapped value, which may be several turns on; fmod
    // removes the whole turns. From 350 to 10 the step is -340, made +20, giving 370. A following
    // 20 gives fmod(-350) = -350, made +10, giving 380.
    double step = std::fmod(h - out.back(), 360.0);
    if (step > 180.0) step -= 360.0;
    if (step < -180.0) step += 360.0;
    out.push_back(out.back() + step);
  }
  return out;
}

bool MakePlots(const Scenario& scenario, const Trace& trace, const std::string& outFolder,
               std::vector<Figure>* figures, std::vector<std::string>* failed) {
  // The folder goes into the scripts as part of a quoted path, so it has to be a single line.
  // False means nothing was started and both lists are untouched; true does not mean that every
  // plot was drawn, as the failed ones are listed by file name.
  if (!Trace::PlotterInstalled() || !Trace::OneLine(outFolder)) return false;
  const TraceColumns columns(trace);
  const RunClock clock = RunClock::FromTrace(trace);
  Drawings drawings;
  // The track and the channels need the flight model's columns. The order of these calls is the
  // order of the figures in the list.
  if (scenario.flightModel) {
    PlotTrack(scenario, clock, columns, outFolder, &drawings);
    for (const Channel& c : kChannels) PlotChannel(c, scenario, clock, columns, outFolder, &drawings);
  }
  PlotSwitches(scenario, clock, columns, outFolder, &drawings);
  PlotOverview(scenario, clock, trace, columns, outFolder, &drawings);
  // Has to come after the last plot function and before returning: figures and failures are handed
  // over nowhere else.
  drawings.Finish(figures, failed);
  return true;
}

}  // namespace simhost
