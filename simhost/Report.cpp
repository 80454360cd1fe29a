/*
 * Builds a run's results into one self-contained HTML page, report.html, in the output folder.
 * WriteReport sends one string stream through the section writers in turn, and each appends its
 * own markup from the same ReportInput. Text goes through Html, link targets through Href, and
 * paths are made relative to the output folder. The class names and data attributes written here
 * are what kStyle and kScript select on, so markup, style and script must change together. Moments
 * are placed on the run's clock and labelled with simulated time, which in.clock converts.
 * ReadFlightSection, ReadCsv and StartSpectrogram supply the flights and sound sections and can
 * also be called from outside.
 */
#include "simhost/AnsiPath.h"
#include "simhost/Report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "simhost/Gnuplot.h"
#include "simhost/TextCase.h"

namespace fs = std::filesystem;

namespace simhost {

namespace {

// Escapes text for element content and for attribute values in double quotes. A single quote
// passes unchanged, so markup built with this must not delimit attributes with single quotes. Each
// character is translated once, so the '&' of an escape just written is not escaped again; text
// that is already escaped would be, and must not be passed in.
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A relative link to a file in the output folder: each path segment
// percent-encoded, so names with spaces, quotes or '#' stay one link.
std::string Href(const std::string& relative) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: bytes above 127 would be negative as plain char, which std::isalnum
  // must not be given and which would index kHex out of range after the shift. A space (0x20)
  // becomes "%20" and '#' (0x23) becomes "%23", while '/' stays so that folders remain separate
  // segments.
  for (unsigned char c : relative) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The precision is passed through the '*' of the format, so Fixed(2.5, 2) gives "2.50". snprintf
// stops at the buffer's end, so a number of more than 47 characters comes out cut short.
std::string Fixed(double v, int decimals) {
  char text[48];
  std::snprintf(text, sizeof(text), "%.*f", decimals, v);
  return text;
}

// Equal as text, or as numbers written with different digits ("1" and "1.000000").
bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  // A text counts as a number only when strtod consumed all of it, so "12 kt" equals nothing but
  // itself. Empty text needs its own test: strtod stops at its terminating zero and answers 0,
  // which would make "" equal to "0".
  if (a.empty() || b.empty() || *endA != '\0' || *endB != '\0') return false;
  // The tolerance is relative above 1 and absolute below it. 250 and 250.0002 are the same, since
  // 0.0002 is within 250 * 1e-6 = 0.00025; 0 and 0.00001 are not, since the limit there is
  // 0.000001. Two NaNs compare as different.
  return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
}

// rfind with start position 0 can match only at the very beginning, so the rest of the text is not
// searched.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Gives the path as seen from the folder, with forward slashes so that Href keeps the separators.
// When the relative path cannot be worked out, the path comes back as it was given instead of an
// exception ending the report.
std::string Relative(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path r = fs::relative(path, folder, ec);
  return ec ? path : r.generic_string();
}

// The sound section depends on one shared width: the spectrogram, .sound-time, .sound-lanes and
// .axis are all 1000px, so a percentage from SoundAxis::Left falls on the same moment in each of
// them. Lane names hang to the left of the lanes (right: 1004px), in the 200px margin that
// .sound-box leaves. Changing one of these widths means changing them all.
const char kStyle[] = R"(
body { font: 14px/1.4 "Liberation Sans", Arial, sans-serif; margin: 0 2em 3em; color: #1b1b1b; max-width: 1100px; }
h1 { margin: 0.6em 0 0.2em; } h2 { border-bottom: 1px solid #ccc; margin-top: 1.6em; }
nav a { margin-right: 1em; } table { border-collapse: collapse; } td, th { padding: 1px 8px; text-align: left; vertical-align: top; }
tr:nth-child(even) { background: #f4f4f4; } .num { text-align: right; font-variant-numeric: tabular-nums; }
.timeline-box { max-height: 420px; overflow-y: auto; border: 1px solid #ddd; }
.tl-statement td:nth-child(2) { color: #1f5fbf; } .tl-log td:nth-child(2) { color: #666; }
.level-error { background: #fde2e0 !important; } .level-warning { background: #fff3cf !important; }
.not-reached { color: #999; text-decoration: line-through; }
figure { margin: 1em 0; } figure img { max-width: 100%; border: 1px solid #ddd; } figcaption { color: #444; }
.display { display: flex; gap: 2em; flex-wrap: wrap; align-items: flex-start; }
.frames { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 4px; max-height: 300px; overflow-y: auto; }
.frames li { font-size: 11px; text-align: center; } .frames img { width: 80px; height: auto; display: block; background: #000; }
.spectrogram { position: relative; display: inline-block; line-height: 0; }
.spectrogram img { width: 1000px; height: 220px; }
.sound-time { position: relative; width: 1000px; }
.pause-band { position: absolute; top: 0; bottom: 0; background: rgba(242, 179, 107, 0.45); border-left: 1px solid #b05a00; border-right: 1px solid #b05a00; pointer-events: none; }
.sound-lanes { width: 1000px; }
.sound-lane { position: relative; height: 18px; border-bottom: 1px solid #eee; }
.sound-lane .lane-name { position: absolute; right: 1004px; white-space: nowrap; font-size: 12px; color: #333; }
.sound-lane.never .lane-name { color: #999; } .sound-lane.never::after { content: "never triggered"; position: absolute; left: 4px; font-size: 11px; color: #999; }
.sound-mark { position: absolute; top: 3px; height: 12px; width: 2px; background: #1f5fbf; }
.sound-mark.stop, .sound-mark.stopped { background: #d0401b; } .sound-mark.level, .sound-mark.flag { background: #999; }
.axis { position: relative; width: 1000px; height: 16px; color: #555; font-size: 12px; }
.axis span { position: absolute; transform: translateX(-50%); }
.sound-box { margin-left: 200px; }
.finding { font-family: monospace; } pre { background: #f6f6f6; padding: 0.6em; overflow-x: auto; }
.alert { font-size: 1.1em; }
)";

// The frame player: steps an SVG image through a display's frames, which
// the page lists anyway (so it works, frame by frame, without the script).
const char kScript[] = R"(
document.querySelectorAll('.display').forEach(function (display) {
  var items = display.querySelectorAll('.frames li');
  var image = display.querySelector('svg image');
  var label = display.querySelector('svg .frame-time');
  var slider = display.querySelector('input[type=range]');
  var button = display.querySelector('button');
  if (!items.length || !image || !slider) return;
  var timer = null;
  var range = display.querySelector('svg .display-range');
  function show(i) {
    slider.value = i;
    image.setAttribute('href', items[i].dataset.src);
    label.textContent = items[i].dataset.time + ' s';
    if (range && items[i].dataset.range) range.textContent = items[i].dataset.range + ' nm';
  }
  slider.addEventListener('input', function () { show(Number(slider.value)); });
  items.forEach(function (item, i) {
    item.addEventListener('click', function (e) { e.preventDefault(); show(i); });
  });
  button.addEventListener('click', function () {
    if (timer) { clearInterval(timer); timer = null; button.textContent = 'play'; return; }
    button.textContent = 'pause';
    timer = setInterval(function () { show((Number(slider.value) + 1) % items.length); }, 150);
  });
});
)";

// One row of the timeline table, with its time kept apart for sorting. The html is a complete,
// already escaped table row, so it is written out as it stands.
struct TimelineEntry {
  double sec;
  int order;  // statements before log lines of the same time, each in its own order
  std::string html;
};

// The first table is facts of the run; the findings below it are picked out of the modules' log by
// the prefix of each line. in.result must not be null.
void Summary(std::ostream& h, const ReportInput& in) {
  const ScenarioResult& r = *in.result;
  h << "<section id=\"summary\"><h2>Summary</h2><table class=\"facts\">";
  h << "<tr><th>scenario</th><td>" << Html(in.scenarioPath.empty() ? "(none)" : in.scenarioPath) << "</td></tr>";
  h << "<tr><th>modules</th><td>";
  for (const std::string& m : in.modules) h << Html(m) << "<br>";
  h << "</td></tr><tr><th>frames</th><td class=\"num\">" << r.frames << "</td></tr>";
  h << "<tr><th>simulated time</th><td class=\"num\">" << Fixed(r.simulatedSec, 2) << " s</td></tr>";
  h << "<tr><th>real time</th><td class=\"num\">" << Fixed(in.realSec, 2) << " s</td></tr>";
  h << "<tr><th>flights saved</th><td>" << r.savedFlights.size() << (r.exitFlight.empty() ? "" : " and the exit save")
    << "</td></tr>";
  h << "<tr><th>left registered after deinit</th><td>" << in.leftovers << "</td></tr>";
  h << "<tr><th>statements not done</th><td>" << r.failures.size() << "</td></tr></table>";
  // The list is gathered in its own stream so that the heading can go ahead of it and the ul can
  // be left out when no line qualified. The totals in the heading come from in.findings, not from
  // the number of lines listed here.
  std::ostringstream list;
  size_t listed = 0;
  for (const ReportLogLine& l : in.log) {
    const bool error = StartsWith(l.line, "error: ");
    if (!error && !StartsWith(l.line, "warning: ")) continue;
    ++listed;
    // A line counting the findings a module left out is no finding of its own.
    const char* kind = IsUnlistedCountLine(l.line) ? "unlisted-count" : error ? "finding level-error" : "finding level-warning";
    list << "<li class=\"" << kind << "\">" << Fixed(l.hostSec, 2) << " s " << Html(l.module + ": " + l.line) << "</li>";
  }
  h << "<h3>The modules' findings: <span class=\"finding-errors\">" << in.findings.errors
    << "</span> error(s), <span class=\"finding-warnings\">" << in.findings.warnings << "</span> warning(s)</h3>";
  if (listed > 0) h << "<ul class=\"findings\">" << list.str() << "</ul>";
  for (const std::string& f : r.failures) h << "<p class=\"level-error\">not done: " << Html(f) << "</p>";
  h << "<details><summary>the summary as printed</summary><pre>";
  for (const std::string& line : in.summary) h << Html(line) << "\n";
  h << "</pre></details></section>\n";
}

// Turns scenario statements and log lines into rows of the same four cells, then merges them by
// the run's clock. in.scenario and in.result must both be set.
void Timeline(std::ostream& h, const ReportInput& in) {
  std::vector<TimelineEntry> entries;
  int order = 0;
  for (const ScenarioAction& a : in.scenario->actions) {
    const bool reached = a.atSec <= in.result->simulatedSec + 1e-9;
    entries.push_back({a.atSec, order++,
                       std::string("<tr class=\"tl-statement") + (reached ? "" : " not-reached") + "\"><td class=\"num\">" +
                           Fixed(a.atSec, 2) + "</td><td class=\"num\">" + Fixed(in.clock.SimulatedAt(a.atSec), 2) +
                           "</td><td>scenario, line " + std::to_string(a.line) + "</td><td>" + Html(a.text) +
                           "</td></tr>"});
  }
  for (const ReportLogLine& l : in.log) {
    const char* level = StartsWith(l.line, "error: ") ? " level-error" : StartsWith(l.line, "warning: ") ? " level-warning" : "";
    entries.push_back({l.hostSec, order++,
                       std::string("<tr class=\"tl-log") + level + "\"><td class=\"num\">" + Fixed(l.hostSec, 2) +
                           "</td><td class=\"num\">" + Fixed(in.clock.SimulatedAt(l.hostSec), 2) + "</td><td>" +
                           Html(l.module) + "</td><td>" + Html(l.line) + "</td></tr>"});
  }
  // The sort must be stable: statements were added before log lines, so a statement at 12.00 s
  // stays ahead of a log line at 12.00 s, and lines of one moment keep the order they were logged
  // in. A plain sort could show an effect above its cause.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TimelineEntry& a, const TimelineEntry& b) { return a.sec < b.sec; });
  h << "<section id=\"timeline\"><h2>Timeline</h2><p>" << in.scenario->actions.size()
    << " timed statements of the scenario (blue) and " << in.log.size()
    << " lines of the modules' log (grey; warnings yellow, errors red), in the order of the run's clock (which goes "
       "on while the simulation is paused), with the simulated time each fell at.</p>"
    << "<div class=\"timeline-box\"><table class=\"timeline\"><tr><th>run clock, s</th><th>simulated, s</th><th>from</th>"
       "<th>what</th></tr>";
  for (const TimelineEntry& e : entries) h << e.html;
  h << "</table></div></section>\n";
}

// Writes one figure element per picture, with the notes above them. Kind, channel and map line are
// also given as data attributes, so that a figure can be found in the page without reading its
// caption.
void Plots(std::ostream& h, const ReportInput& in) {
  h << "<section id=\"plots\"><h2>Plots</h2>";
  if (!in.plotsNote.empty()) h << "<p>" << Html(in.plotsNote) << "</p>";
  h << "<p>Sign conventions: bank is drawn as the panel gives it (positive right wing down; the host's bank "
       "column in trace.csv has the opposite sign), pitch in the host's sign (positive nose down), headings in "
       "degrees unwrapped so a turn through north stays one line, vertical speed positive up.</p>";
  // f.file is used as a link without passing through Relative, so it must already be relative to
  // the output folder. The script's link is the picture's name with ".gp" appended, not with its
  // extension replaced: "bank.png" leads to "bank.png.gp".
  for (const Figure& f : in.figures) {
    h << "<figure class=\"plot" << (f.kind == "target" ? " target-over-actual" : "") << "\" data-kind=\"" << f.kind
      << "\"" << (f.channel.empty() ? "" : " data-channel=\"" + f.channel + "\"")
      << (f.mapLine ? " data-map-line=\"ANU\"" : "") << "><img src=\"" << Href(f.file) << "\" alt=\""
      << Html(f.caption) << "\"><figcaption>" << Html(f.caption) << " (<a href=\"" << Href(f.file + ".gp")
      << "\">gnuplot script</a>)</figcaption></figure>";
  }
  h << "</section>\n";
}

// The panel's fixed marks around the module's drawing: the bezel, the
// own-ship symbol at the display's centre and the range ring at the display
// range (half the smaller side), with half range dashed; the module draws
// none of them.
// The display range a frame was drawn at, nm, as text: the panel's Range
// parameter when it gives one, else the module's "range" property at the render.
std::string RangeText(const DisplaySetup& setup, const DisplayRecord& frame) {
  // The name is compared in lower case, as the panel's parameter names match without regard to
  // case. The first match wins and its text is returned unchanged, without being checked as a
  // number.
  for (const auto& p : setup.parameters) {
    if (LowerAscii(p.first) == "range") return p.second;
  }
  // An unknown range is returned as empty text. DisplayPanel then writes "range unknown", and the
  // frame's data-range stays empty, which the player script takes as a reason to leave its range
  // label alone.
  if (!std::isfinite(frame.rangeNm)) return "";
  char text[32];
  // %g drops trailing zeros, so 40.0 reads "40" and 2.5 reads "2.5".
  std::snprintf(text, sizeof(text), "%g", frame.rangeNm);
  return text;
}

// Writes the panel drawing and the start of its controls, and deliberately stops inside the
// slider's max attribute. The caller must go on with the last frame's index, then close the quote,
// the input and two div elements. Only the image, range and time parts change later, when the
// script steps through the frames.
void DisplayPanel(std::ostream& h, const DisplaySetup& setup, const DisplayRecord& first, const std::string& firstFrame,
                  size_t firstIndex) {
  // The bezel adds 18 px on each side, and a further 18 px below it hold the time label. A 256 x
  // 256 display therefore gives a 292 x 310 drawing, with its centre at 146, 146, the range ring
  // at radius 127 and the dashed ring at 64.
  const int w = setup.widthPx, ht = setup.heightPx, bezel = 18;
  const double firstSec = first.timeSec;
  const std::string rangeText = RangeText(setup, first);
  const std::string range = rangeText.empty() ? "range unknown" : rangeText + " nm";
  // r is half the smaller side, so on a display that is not square the rings still fit inside the
  // picture.
  const double cx = bezel + w / 2, cy = bezel + ht / 2, r = std::min(w, ht) / 2.0;
  h << "<div><svg class=\"panel\" width=\"" << w + 2 * bezel << "\" height=\"" << ht + 2 * bezel + 18
    << "\" viewBox=\"0 0 " << w + 2 * bezel << " " << ht + 2 * bezel + 18 << "\">"
    << "<rect x=\"1\" y=\"1\" width=\"" << w + 2 * bezel - 2 << "\" height=\"" << ht + 2 * bezel - 2
    << "\" rx=\"14\" fill=\"#2b2b2b\" stroke=\"#777\" stroke-width=\"2\"/>"
    << "<image x=\"" << bezel << "\" y=\"" << bezel << "\" width=\"" << w << "\" height=\"" << ht << "\" href=\""
    << Href(firstFrame) << "\"/><g class=\"fixed-marks\" fill=\"none\" stroke=\"#9ad\">"
    << "<circle class=\"range-ring\" cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << r - 1 << "\" stroke-width=\"1\"/>"
    << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << r / 2 << "\" stroke-dasharray=\"3 4\"/>"
    << "<path class=\"own-ship\" d=\"M" << cx << " " << cy - 9 << " L" << cx + 6 << " " << cy + 7 << " L" << cx << " "
    << cy + 3 << " L" << cx - 6 << " " << cy + 7 << " Z\" fill=\"#fff\" stroke=\"none\"/></g>"
    << "<text class=\"display-range\" x=\"" << bezel + 4 << "\" y=\"" << bezel + 14
    << "\" fill=\"#9ad\" font-size=\"11\">" << Html(range)
    << "</text><text class=\"frame-time\" x=\"" << (w + 2 * bezel) / 2 << "\" y=\"" << ht + 2 * bezel + 14
    << "\" text-anchor=\"middle\" font-size=\"13\">" << Fixed(firstSec, 2) << " s</text></svg>"
    << "<div><button type=\"button\">play</button> <input type=\"range\" min=\"0\" value=\"" << firstIndex
    << "\" max=\"";
}

void Traffic(std::ostream& h, const ReportInput& in) {
  // WriteReport leaves the navigation link out on this same condition; the two must agree, or the
  // link would lead nowhere.
  if (in.scenario->displays.empty()) return;
  h << "<section id=\"traffic\"><h2>Traffic displays</h2><p>The module's frames as written (frames/), inside the "
       "marks the panel draws around them in the simulator: bezel, own-ship symbol, range ring at the display "
       "range and a dashed ring at half of it. Frames are named and listed by simulated time.</p>";
  for (const DisplaySetup& setup : in.scenario->displays) {
    // These pointers, like alert, refer to records inside in.result, which must stay unchanged
    // while the section is written.
    std::vector<const DisplayRecord*> frames;
    const DisplayRecord* alert = nullptr;
    const auto summary = in.result->displaySummaries.find(setup.name);
    // A display without a summary is still shown, with its heading, the sentence that no vehicle
    // was selected and an empty frame list. firstAlert is read only when alerts were counted.
    if (summary != in.result->displaySummaries.end()) {
      for (const DisplayRecord& r : summary->second.frames) frames.push_back(&r);
      if (summary->second.alerts > 0) alert = &summary->second.firstAlert;
    }
    h << "<h3>" << Html(setup.name) << " (" << Html(setup.element) << ", " << setup.widthPx << " x " << setup.heightPx
      << " px)</h3>";
    if (alert != nullptr) {
      h << "<p class=\"alert\" data-display=\"" << Html(setup.name) << "\">First alert at <span class=\"alert-time\">"
        << Fixed(alert->timeSec, 2) << " s</span>: <span class=\"alert-id\">"
        << Html(alert->selectedId.empty() ? "(no identifier)" : alert->selectedId)
        << "</span>, category " << Fixed(alert->selected, 0) << ", at <span class=\"alert-range\">"
        << Fixed(alert->selectedDistNm, 2) << " nm</span>.</p>";
    } else {
      h << "<p>No vehicle was selected (alerting) during the run.</p>";
    }
    h << "<div class=\"display\" data-display=\"" << Html(setup.name) << "\">";
    if (!frames.empty()) {
      // The player opens on the first frame of the alert, or the first frame.
      size_t shown = 0;
      while (alert != nullptr && shown + 1 < frames.size() && frames[shown]->timeSec < alert->timeSec) ++shown;
      // The index stops at the first frame not earlier than the alert. With frames at 1, 2 and 3 s
      // and an alert at 2.5 s it goes from 0 to 1 to 2 and the player opens at 3 s; an alert after
      // the last frame also opens the last one. The same index is the slider's starting value.
      DisplayPanel(h, setup, *frames[shown], Relative(frames[shown]->png, in.outFolder), shown);
      // Completes the tag DisplayPanel left open: the slider runs from 0 to the last index. The
      // subtraction cannot wrap, since this branch has at least one frame.
      h << frames.size() - 1 << "\"></div></div>";
    }
    h << "<ol class=\"frames\">";
    // The script reads data-src, data-time and data-range from these items and uses their position
    // in the list as the slider's value, so they must stay in the order of the frames vector.
    for (const DisplayRecord* r : frames) {
      const std::string file = Relative(r->png, in.outFolder);
      h << "<li data-src=\"" << Href(file) << "\" data-time=\"" << Fixed(r->timeSec, 2) << "\" data-range=\""
        << Html(RangeText(setup, *r)) << "\"><a href=\""
        << Href(file) << "\"><img src=\"" << Href(file) << "\" alt=\"" << Html(setup.name) << " at "
        << Fixed(r->timeSec, 2) << " s\"></a>" << Fixed(r->timeSec, 2) << " s</li>";
    }
    h << "</ol></div>";
  }
  h << "</section>\n";
}

// The cockpit sound's axis: the run's clock (cockpit.wav and sounds.csv are
// stamped on it, and the sound goes on through a pause), labelled with the
// simulated time, each pause a band where simulated time stands still.
struct SoundAxis {
  double lengthSec = 0.0;  // of the run's clock the axis spans
  // Position on the axis in percent. On a 120 s axis, 30 s gives 25; a moment past the end, such
  // as 130 s, is held at 100 so that its mark stays inside the box. A length of zero puts
  // everything at 0 instead of dividing by it.
  double Left(double runSec) const {
    return lengthSec > 0 ? std::clamp(runSec / lengthSec, 0.0, 1.0) * 100.0 : 0.0;
  }
};

// Bands are placed by the run's clock, since a pause has no width in simulated time.
void PauseBands(std::ostream& h, const ReportInput& in, const SoundAxis& axis) {
  for (const RunClock::Pause& p : in.clock.Pauses()) {
    const double left = axis.Left(p.fromRunSec);
    h << "<div class=\"pause-band\" data-sim-sec=\"" << Fixed(p.simSec, 3) << "\" data-from=\"" << Fixed(p.fromRunSec, 3)
      << "\" data-to=\"" << Fixed(p.toRunSec, 3) << "\" style=\"left:" << Fixed(left, 3)
      << "%;width:" << Fixed(std::max(axis.Left(p.toRunSec) - left, 0.2), 3) << "%\" title=\"paused at "
      << Fixed(p.simSec, 2) << " s simulated, for " << Fixed(p.toRunSec - p.fromRunSec, 1) << " s\"></div>";
  }
}

// The lanes, and the paragraph that says what they show (written above the
// spectrogram, outside the area the pause bands cover).
void SoundLanes(std::ostream& h, std::ostream& intro, const ReportInput& in, const SoundAxis& axis,
                const std::vector<std::vector<std::string>>& rows) {
  // Every section loaded, in the summary's order, then any the trace names besides.
  std::vector<std::string> sections;
  // Holds the number of triggers per section and also serves as the record of which sections
  // already have a lane.
  std::map<std::string, uint64_t> triggers;
  for (const auto& [section, count] : in.soundSections) {
    sections.push_back(section);
    triggers[section] = count;
  }
  std::map<std::string, std::vector<const std::vector<std::string>*>> bySection;
  // Row 0 holds the column names. Fields 0 to 3 are read below without further checks, so a
  // shorter row has to be dropped here.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].size() < 4) continue;
    // Only the first row of an unlisted section adds a lane: the entry made here lets its later
    // rows pass. The nonzero count keeps the section from being shown as never triggered.
    if (triggers.count(rows[i][1]) == 0) {
      sections.push_back(rows[i][1]);
      triggers[rows[i][1]] = 1;
    }
    // Pointers into rows, not copies; the caller keeps the rows unchanged until the lanes are
    // written.
    bySection[rows[i][1]].push_back(&rows[i]);
  }
  size_t never = 0;
  // Counted before the lanes are drawn, because the introduction states the number.
  for (const std::string& section : sections) never += triggers[section] == 0 ? 1 : 0;
  intro << "<p>A lane per sound section (" << sections.size() << ", " << never
    << " never triggered): a mark at each trigger of <a href=\"sounds.csv\">sounds.csv</a> that changed something "
       "(blue: a wave started; red: waves stopped; grey: only a level or flags); hover over a mark for what it did "
       "and what it stopped.</p>";
  h << "<div class=\"sound-lanes\">";
  for (const std::string& section : sections) {
    // Two numbers go into each lane: the triggers the run counted, and the trace rows found for
    // the section. They can differ, since the trace lists only triggers that changed something.
    const auto found = bySection.find(section);
    const size_t count = found == bySection.end() ? 0 : found->second.size();
    const uint64_t all = triggers[section];
    h << "<div class=\"sound-lane" << (all == 0 ? " never" : "") << "\" data-section=\"" << Html(section)
      << "\" data-listed=\"" << count << "\" data-triggers=\"" << all << "\" title=\""
      << (all == 0 ? std::string("never triggered")
                   : std::to_string(all) + " trigger(s), " + std::to_string(count) + " that changed something")
      << "\"><span class=\"lane-name\">" << Html(section) << "</span>";
    if (found != bySection.end()) {
      for (const auto* row : found->second) {
        const auto& r = *row;
        // The run time positions the mark, while its title shows the simulated time. Text that is
        // not a number reads as 0 and puts the mark at the left end.
        const double runSec = std::atof(r[0].c_str());
        // Fields 5 and 6 may be absent, as only four fields are guaranteed at this point, so both
        // are tested before use.
        const std::string stopped = r.size() > 6 ? r[6] : "";
        std::string title = Fixed(in.clock.SimulatedAt(runSec), 2) + " s: " + r[3] + " " + r[2];
        if (r.size() > 5 && !r[5].empty()) title += "; wrote " + r[5];
        if (!stopped.empty()) title += "; stopped " + stopped;
        // A trigger that stopped something is red whatever its own kind, so a start that cut off
        // another wave shows as a stop. Otherwise field 3 becomes the class name, and a kind
        // without a colour of its own in kStyle stays blue.
        const std::string kind = !stopped.empty() ? " stopped" : " " + r[3];
        h << "<div class=\"sound-mark" << Html(kind) << "\" data-run=\"" << Html(r[0]) << "\" data-time=\""
          << Fixed(in.clock.SimulatedAt(runSec), 3) << "\" data-stopped=\"" << Html(stopped) << "\" style=\"left:"
          << Fixed(axis.Left(runSec), 3) << "%\" title=\"" << Html(title) << "\"></div>";
      }
    }
    h << "</div>";
  }
  h << "</div>";
}

// Assembles the section from parts whose order on the page differs from the order they are made
// in. The spectrogram has to be settled first, because the wording and the image both depend on
// whether it was drawn; the lanes and their introduction are built in separate streams, as the
// introduction goes above the box and the lanes inside it.
void Sound(std::ostream& h, const ReportInput& in) {
  h << "<section id=\"sound\"><h2>Cockpit sound</h2>";
  const std::string soundsCsv = in.outFolder + "/sounds.csv";
  const std::vector<std::vector<std::string>> rows = fs::exists(soundsCsv) ? ReadCsv(soundsCsv)
                                                                           : std::vector<std::vector<std::string>>{};
  // The run's clock from its start to its end: cockpit.wav's length, or the run's.
  SoundAxis axis;
  axis.lengthSec = in.cockpitWav.empty() ? in.scenario->durationSec : in.cockpitSec;
  bool drawn = false;
  if (in.cockpitWav.empty()) {
    h << "<p>" << Html(in.soundNote) << "</p>";
  } else {
    const std::string wav = Relative(in.cockpitWav, in.outFolder);
    h << "<audio controls preload=\"metadata\" src=\"" << Href(wav) << "\"></audio>";
    // When the caller has already started the spectrogram, this only waits for that run. Otherwise
    // it is started and waited for here, which holds up the report for as long as the tool takes.
    if (in.spectrogramRuns != nullptr) {
      drawn = in.spectrogramRuns->Wait(in.spectrogramRun);
    } else {
      ToolRuns runs;
      drawn = runs.Wait(StartSpectrogram(in.cockpitWav, in.outFolder, &runs));
    }
    if (!drawn) h << "<p>No spectrogram: sox is not installed or could not read the sound.</p>";
  }
  std::ostringstream lanes, intro;
  // More than one row means that at least one trigger follows the header. Known sections are
  // enough by themselves, so a run without any trigger still gets its lanes, marked as never
  // triggered.
  if (rows.size() > 1 || !in.soundSections.empty()) {
    SoundLanes(lanes, intro, in, axis, rows);
  } else {
    intro << "<p>No trigger trace (sounds.csv) in this output folder.</p>";
  }
  h << intro.str() << "<p>Axis: simulated time (cockpit.wav runs on through a pause: each pause is an orange band, "
                      "where simulated time stands still)"
    << (drawn ? "; the spectrogram shows 0 to 11 kHz upwards" : "") << ".</p><div class=\"sound-box\"><div class=\"sound-time\">";
  if (drawn) {
    h << "<div class=\"spectrogram\"><img src=\"spectrogram.png\" alt=\"spectrogram of the cockpit sound (0 to 11 kHz "
         "upwards)\"></div>";
  }
  h << lanes.str();
  // Written last inside .sound-time, so that the bands lie over both the spectrogram and the
  // lanes. Their style ignores the pointer, which keeps the titles of the marks beneath reachable.
  PauseBands(h, in, axis);
  h << "</div><div class=\"axis\">";
  // Six labels at equal steps of the run's clock, each showing the simulated time there. On a 120
  // s axis the label for i = 2 stands at 40 % and shows the simulated time at 48 s of the run.
  // Across a pause, neighbouring labels are therefore less far apart in value.
  for (int i = 0; i <= 5; ++i) {
    const double runSec = axis.lengthSec * i / 5.0;
    h << "<span style=\"left:" << i * 20 << "%\">" << Fixed(in.clock.SimulatedAt(runSec), 0) << " s</span>";
  }
  h << "</div></div>";
  if (rows.size() > 1) {
    std::map<std::string, size_t> bySection;
    // Counts the data rows by section, in alphabetical order. A row without a section field is
    // counted under an empty name rather than read out of bounds.
    for (size_t i = 1; i < rows.size(); ++i) bySection[rows[i].size() > 1 ? rows[i][1] : ""]++;
    h << "<p>Sound triggers (<a href=\"sounds.csv\">sounds.csv</a>): " << rows.size() - 1 << "</p><table>";
    for (const auto& s : bySection) h << "<tr><td>" << Html(s.first) << "</td><td class=\"num\">" << s.second << "</td></tr>";
    h << "</table>";
  }
  h << "</section>\n";
}

// Shows how each saved flight differs from the start. Only keys present in the saved section are
// compared, so a key that existed at the start but is gone from the save gets no row.
void Flights(std::ostream& h, const ReportInput& in) {
  h << "<section id=\"flights\"><h2>Saved flights</h2>";
  // A copy, because the exit save is appended to the list and the result must stay as it is.
  std::vector<std::string> files = in.result->savedFlights;
  if (!in.result->exitFlight.empty()) files.push_back(in.result->exitFlight);
  if (files.empty()) h << "<p>The run saved no flight.</p>";
  // Turned into a map for lookup by key. If the start section repeats a key, its first value is
  // the one kept; keys are matched with their case.
  std::map<std::string, std::string> start(in.startSection.begin(), in.startSection.end());
  h << "<p>The module's section [" << Html(kModuleSectionName) << "] of each flight, against "
    << Html(in.startFrom.empty() ? "an empty start (no start flight, no template)" : in.startFrom) << ".</p>";
  for (const std::string& file : files) {
    const auto section = ReadFlightSection(file, kModuleSectionName);
    size_t same = 0;
    std::ostringstream rows;
    for (const auto& kv : section) {
      const auto was = start.find(kv.first);
      // Numbers are compared by value, so "1" saved as "1.000000" is counted as the same and left
      // out of the table. A key that is new in the save is listed with "(none)" as its start.
      if (was != start.end() && SameValue(was->second, kv.second)) {
        ++same;
        continue;
      }
      rows << "<tr><td>" << Html(kv.first) << "</td><td>" << Html(was == start.end() ? "(none)" : was->second)
           << "</td><td>" << Html(kv.second) << "</td></tr>";
    }
    const std::string rel = Relative(file, in.outFolder);
    h << "<h3 class=\"flight\"><a href=\"" << Href(rel) << "\">" << Html(simhost::AnsiPath(fs::path(file).filename()))
      << "</a></h3><p>" << section.size() << " values, " << section.size() - same << " differ from the start.</p>";
    if (same < section.size()) {
      h << "<table class=\"flight-diff\"><tr><th>key</th><th>at the start</th><th>saved</th></tr>" << rows.str()
        << "</table>";
    }
  }
  h << "</section>\n";
}

void Files(std::ostream& h, const ReportInput& in) {
  h << "<section id=\"files\"><h2>Raw outputs</h2><ul class=\"raw\">";
  std::vector<std::string> entries;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries instead of an exception.
  // The same holds for the flights folder below, which need not exist.
  for (const auto& e : fs::directory_iterator(in.outFolder, ec)) {
    const std::string name = simhost::AnsiPath(e.path().filename());
    // The page does not list itself; a copy from an earlier run may already be in the folder.
    if (name == "report.html") continue;
    entries.push_back(name + (e.is_directory() ? "/" : ""));
  }
  // The listing does not descend into folders, so the saved flights, which lie deeper, are added
  // explicitly. Their paths are written with forward slashes, as Href needs them.
  for (const auto& e : fs::directory_iterator(fs::path(in.outFolder) / "sim" / "Flights", ec)) {
    entries.push_back("sim/Flights/" + simhost::AnsiPath(e.path().filename()));
  }
  // Directory order is unspecified; sorting makes the list the same from run to run.
  std::sort(entries.begin(), entries.end());
  for (const std::string& e : entries) h << "<li><a href=\"" << Href(e) << "\">" << Html(e) << "</a></li>";
  h << "</ul></section>\n";
}

}  // namespace

// Reads the key=value lines of one section, in file order and with repeated keys kept. The section
// name matches in any ASCII case; keys and values are taken exactly as written, spaces included. A
// file that cannot be opened gives an empty list, the same as one without the section.
std::vector<std::pair<std::string, std::string>> ReadFlightSection(const std::string& path,
                                                                   const std::string& section) {
  std::vector<std::pair<std::string, std::string>> values;
  std::ifstream in(path, std::ios::binary);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // The file is read in binary, so a Windows line end leaves a carriage return that would
    // otherwise become part of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      const size_t close = line.find(']');
      // For "[Abc]" the bracket is found at 4, and the 3 characters from position 1 are the name.
      // A header without a closing bracket ends the current section and opens none. If the section
      // occurs again later, its lines are added to the same list.
      inside = close != std::string::npos && LowerAscii(line.substr(1, close - 1)) == LowerAscii(section);
      continue;
    }
    // The split is at the first '=', so a value may itself contain that sign. A line without one
    // is skipped.
    const size_t eq = line.find('=');
    if (inside && eq != std::string::npos) values.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return values;
}

// Splits the whole file one character at a time, so that commas and line breaks inside quotes stay
// part of a field. Rows may differ in length and the header is returned as row 0, so callers must
// check sizes themselves. A file that cannot be read gives no rows.
std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  // quoted is true between an opening quote and its closing one. any records that the row has had
  // some content, even an empty quoted field or a lone comma, which tells such a row from a blank
  // line.
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote must be tested before the single one, or it would close the field. The
      // field "b ""c""" reads as b "c": each pair adds one quote and the last one closes.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // A carriage return with its line feed is taken as one line end. Either character alone also
      // ends a row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A blank line yields no row, while a line holding only a comma yields two empty fields.
      if (any || !field.empty()) {
        row.push_back(field);
        rows.push_back(row);
      }
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  // Adds the last row of a file that does not end in a line break.
  if (any || !field.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

// Only starts the tool; the number returned must be given to Wait on the same runs object to learn
// whether the picture was made. Without sox it returns what runs->Failed() gives, so that callers
// need no separate case. The output name must stay spectrogram.png, which the sound section refers
// to.
size_t StartSpectrogram(const std::string& cockpitWav, const std::string& outFolder, ToolRuns* runs) {
  if (!ToolInstalled("sox")) return runs->Failed();
  // Raw (no axes), so x is time from 0 to the sound's end; the page draws the axis.
  return runs->Start({"sox", cockpitWav, "-n", "spectrogram", "-r", "-x", "2000", "-y", "257", "-o",
                      outFolder + "/spectrogram.png"});
}

// The page is composed in memory and written in one go, so the file is not opened until all
// sections are complete. An existing report is replaced, and *path is set even when writing fails.
// in.scenario and in.result must both be set.
bool WriteReport(const ReportInput& in, std::string* path) {
  *path = simhost::AnsiPath(fs::path(in.outFolder) / "report.html");
  std::ostringstream h;
  const std::string title =
      "simhost: " + (in.scenarioPath.empty() ? std::string("run") : simhost::AnsiPath(fs::path(in.scenarioPath).filename()));
  h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << Html(title)
    << "</title><link rel=\"icon\" href=\"data:,\"><style>" << kStyle << "</style></head><body><h1>" << Html(title)
    << "</h1><nav><a href=\"#summary\">summary</a><a href=\"#timeline\">timeline</a><a href=\"#plots\">plots</a>"
    << (in.scenario->displays.empty() ? "" : "<a href=\"#traffic\">traffic</a>")
    << "<a href=\"#sound\">sound</a><a href=\"#flights\">saved flights</a><a href=\"#files\">raw outputs</a></nav>\n";
  // Sound has to come before Files: it waits for the spectrogram, which is then in the folder when
  // the raw outputs are listed.
  Summary(h, in);
  Timeline(h, in);
  Plots(h, in);
  Traffic(h, in);
  Sound(h, in);
  Flights(h, in);
  Files(h, in);
  // The script stands after the sections because it looks up the displays as soon as it runs;
  // earlier in the page it would find none.
  h << "<script>" << kScript << "</script></body></html>\n";
  // Binary mode keeps the line ends as they were composed on Windows too.
  std::ofstream out(*path, std::ios::binary);
  out << h.str();
  // Flushing pushes buffered data out before the state is tested, so a full disk is reported as
  // well. If the file could not be opened, the output is dropped and this returns false.
  return static_cast<bool>(out.flush());
}

}  // namespace simhost
