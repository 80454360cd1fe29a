#!/usr/bin/python3
"""Opens a simhost report.html in headless Chromium and checks it against the
raw files of its output folder:
  - the page loads without a console error; every image decodes; the cockpit
    sound loads; every link and source names a file that is there;
  - frames listed = frames written (frames/NAME-*.png, per display);
  - timeline entries = the scenario's timed statements + the modules' log lines;
  - a lane per sound section: every section the summary lists, those it says
    never triggered drawn as such, one mark per sounds.csv row of the section
    with the waves the row says it stopped, on simulated time (no marks over
    the spectrogram);
  - one clock: every statement mark and engagement band of the gnuplot
    scripts, and every sound mark, at the simulated time trace.csv gives its
    run-clock time; each pause of trace.csv (simulated time standing still) a
    band in the plots and the sound lanes;
  - the switch lanes drawn from trace.csv's "switch: NAME" columns, not from
    the scenario's statements;
  - each display's range shown as a number: the panel's Range, else the
    module's range property (trace.csv's "NAME range" column when traced);
  - a target-over-actual plot for each autopilot channel the run flew (bank:
    "AP bok on" set, altitude: "AP prod on" set, heading: heading-bug events in
    trace.csv), and the ANU's map line over the track when a map angle is set;
  - the first TCAS alert's time and the intruder's range, as text, agree with
    trace.csv;
and saves a screenshot.
usage: check_report.py OUT_DIR SCENARIO [SCREENSHOT.png]
Exit status: 0 passed, 1 failed, 77 Chromium cannot run here (skipped)."""
import csv
import os
import re
import shlex
import shutil
import sys
import time
import urllib.parse

SKIPPED = 77


def scenario_statements(path):
    """(words) of each statement, comments and blank lines left out."""
    statements = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            lexer = shlex.shlex(line, posix=True)
            lexer.whitespace_split = True
            lexer.commenters = "#"
            words = list(lexer)
            if words:
                statements.append(words)
    return statements


def sets_nonzero(statements, name, run_sec):
    """A statement within the run sets the named variable to something other than 0."""
    return any(len(w) >= 5 and w[0] == "at" and w[2] == "set" and w[3] == name and float(w[4]) != 0
               and float(w[1]) <= run_sec for w in statements)


def open_browser():
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as e:
        return None, "python3-selenium is not installed (%s)" % e
    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        return None, "chromium or chromedriver is not installed"
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for arg in ("--headless=new", "--disable-gpu", "--window-size=1280,1500", "--allow-file-access-from-files",
                "--autoplay-policy=no-user-gesture-required", "--disable-dev-shm-usage"):
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root inside its sandbox
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    try:
        return webdriver.Chrome(service=Service(driver_path), options=options), None
    except Exception as e:  # no display, no sandbox, a broken install: the check cannot run here
        return None, "Chromium cannot start: %s" % str(e).splitlines()[0]


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    out = os.path.abspath(sys.argv[1])
    statements = scenario_statements(sys.argv[2])
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None
    report = os.path.join(out, "report.html")
    failures = []
    checks = 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)

    if not os.path.isfile(report):
        print("report check: no report.html in %s" % out)
        return 1
    browser, why = open_browser()
    if browser is None:
        print("report check: skipped: %s" % why)
        return SKIPPED
    try:
        browser.get("file://" + urllib.parse.quote(report))
        # Images and the audio's metadata load after the page: wait for them.
        deadline = time.time() + 30
        js_ready = ("return [...document.images].every(i => i.complete) && "
                    "[...document.querySelectorAll('audio')].every(a => a.readyState >= 1 || a.error)")
        while time.time() < deadline and not browser.execute_script(js_ready):
            time.sleep(0.2)

        errors = [e["message"] for e in browser.get_log("browser") if e["level"] == "SEVERE"]
        check(not errors, "console errors: %s" % errors[:5])

        broken = browser.execute_script(
            "return [...document.images].filter(i => !(i.naturalWidth > 0)).map(i => i.getAttribute('src'))")
        check(not broken, "images that do not decode: %s" % broken[:5])
        audio = browser.execute_script(
            "return [...document.querySelectorAll('audio')].map(a => [a.getAttribute('src'), a.error ? a.error.code : 0,"
            " a.duration])")
        for src, error, duration in audio:
            check(error == 0 and duration and duration > 0, "audio %s does not load (error %s)" % (src, error))

        refs = browser.execute_script(
            "return [...document.querySelectorAll('a[href]')].map(a => a.getAttribute('href'))"
            ".concat([...document.querySelectorAll('[src]')].map(e => e.getAttribute('src')))"
            ".concat([...document.querySelectorAll('[data-src]')].map(e => e.getAttribute('data-src')))"
            ".concat([...document.querySelectorAll('svg image')].map(e => e.getAttribute('href')))")
        for ref in refs:
            if ref.startswith("#") or ref.startswith("data:"):
                continue
            check("://" not in ref and not ref.startswith("/"), "a link leaves the output folder: %s" % ref)
            path = os.path.join(out, urllib.parse.unquote(ref.split("#")[0]))
            check(os.path.exists(path), "a link names nothing: %s" % ref)

        # Frames listed = frames written.
        frames_dir = os.path.join(out, "frames")
        written = sorted(os.listdir(frames_dir)) if os.path.isdir(frames_dir) else []
        displays = [w[1] for w in statements if w[0] == "display"]
        for name in displays:
            on_disk = [f for f in written if f.startswith(name + "-") and f.endswith(".png")]
            listed = browser.execute_script(
                "return document.querySelectorAll('.display[data-display=\"%s\"] .frames li').length" % name)
            check(listed == len(on_disk) and listed > 0,
                  "display %s: %d frames listed, %d written" % (name, listed, len(on_disk)))
            # NAME-SSSS.SSs.png, then NAME-SSSS.SSs_NN.png for frames drawn while paused.
            def time_of(f):
                stamp, _, repeat = f[len(name) + 1:-len(".png")].partition("s_")
                return float(stamp.rstrip("s")), int(repeat or 0)
            check(on_disk == sorted(on_disk, key=time_of), "display %s: frame names out of time order" % name)

        # Timeline entries = timed statements + log lines.
        timed = sum(1 for w in statements if w[0] == "at")
        with open(os.path.join(out, "modules.log"), encoding="utf-8", errors="replace") as f:
            log_lines = sum(1 for _ in f)
        got = browser.execute_script(
            "return [document.querySelectorAll('tr.tl-statement').length, document.querySelectorAll('tr.tl-log').length]")
        check(got == [timed, log_lines], "timeline: %s statements/log lines, the raw files %s" % (got, [timed, log_lines]))

        with open(os.path.join(out, "trace.csv"), newline="", encoding="utf-8") as f:
            trace = list(csv.DictReader(f))
        run_sec = float(trace[-1]["time_s"]) if trace else 0.0
        clock = [(float(r["host_time_s"]), float(r["time_s"])) for r in trace]

        def sim_bounds(run_t):
            """The simulated times of the samples either side of a run-clock time."""
            before = [s for h, s in clock if h <= run_t + 1e-6]
            after = [s for h, s in clock if h >= run_t - 1e-6]
            lo = before[-1] if before else 0.0
            hi = after[0] if after else (clock[-1][1] + (run_t - clock[-1][0]) if clock else run_t)
            return lo - 0.04, hi + 0.04

        def on_sim_clock(run_t, sim_t):
            lo, hi = sim_bounds(run_t)
            return lo <= sim_t <= hi

        # Pauses: samples whose simulated time stood still while the run's clock went on.
        stalls = sorted({clock[i][1] for i in range(1, len(clock)) if clock[i][1] == clock[i - 1][1]})

        # The sound: a lane per section, those never triggered named, marks = rows.
        sounds = os.path.join(out, "sounds.csv")
        rows = []
        if os.path.exists(sounds):
            with open(sounds, newline="", encoding="utf-8") as f:
                rows = list(csv.DictReader(f))
        check(browser.execute_script("return document.querySelectorAll('.spectro-mark').length") == 0,
              "marks drawn over the spectrogram")
        lanes = browser.execute_script(
            "return [...document.querySelectorAll('.sound-lane')].map(l => [l.dataset.section,"
            " l.classList.contains('never'), [...l.querySelectorAll('.sound-mark')].map(m =>"
            " [m.dataset.run, Number(m.dataset.time), m.dataset.stopped])])")
        lane_of = {name: (never, marks) for name, never, marks in lanes}
        printed = browser.execute_script("const p = document.querySelector('#summary details pre');"
                                         "return p ? p.textContent : ''")
        listed = {}  # section -> never triggered, as the printed summary says
        in_sounds = False
        section_line = re.compile(r"^    (.*?)\s+(never triggered|nothing listed, unchanged x\d+|"
                                  r"(?:[a-z-]+ x\d+ ?)+, unchanged x\d+)$")
        for line in printed.splitlines():
            if line.startswith("  sound triggers: "):
                in_sounds = True
                continue
            match = section_line.match(line) if in_sounds else None
            if match:
                listed[match.group(1)] = match.group(2) == "never triggered"
            else:
                in_sounds = False
        if listed:
            check(set(lane_of) == set(listed), "sound lanes %s, the summary's sections %s" % (sorted(lane_of), sorted(listed)))
            for name, never in listed.items():
                if name in lane_of:
                    check(lane_of[name][0] == never, "sound section %s: never triggered %s in the summary, %s in the lane"
                          % (name, never, lane_of[name][0]))
        by_section = {}
        for r in rows:
            by_section.setdefault(r["section"], []).append(r)
        for name, section_rows in by_section.items():
            marks = lane_of.get(name, (True, []))[1]
            check(len(marks) == len(section_rows), "sound lane %s: %d marks for %d sounds.csv rows"
                  % (name, len(marks), len(section_rows)))
            for mark, row in zip(marks, section_rows):
                check(mark[0] == row["time_s"] and mark[2] == row.get("stopped", ""),
                      "sound lane %s: mark %s stopping %r, sounds.csv %s stopping %r"
                      % (name, mark[0], mark[2], row["time_s"], row.get("stopped", "")))
                check(on_sim_clock(float(row["time_s"]), mark[1]),
                      "sound lane %s: a trigger at %s s of the run drawn at simulated %s s, the trace says %s"
                      % (name, row["time_s"], mark[1], sim_bounds(float(row["time_s"]))))
        bands = browser.execute_script(
            "return [...document.querySelectorAll('.sound-box .pause-band')].map(b => Number(b.dataset.simSec))")
        check(sorted(round(b, 2) for b in bands) == [round(s, 2) for s in stalls],
              "sound: pause bands at %s, the trace's pauses at %s" % (bands, stalls))
        if os.path.exists(os.path.join(out, "cockpit.wav")):
            check(browser.execute_script("return !!document.querySelector('.spectrogram img')"), "no spectrogram")

        # The plots' scripts: statement marks and engagement bands on simulated
        # time, a band per pause, switch lanes from the trace.
        run_end = clock[-1][0] if clock else 0.0
        timed_at = sorted({float(w[1]) for w in statements if w[0] == "at" and float(w[1]) <= run_end})
        for gp_name in ("trace.png.gp", "switches.png.gp", "ap-bank.png.gp", "ap-altitude.png.gp"):
            gp_path = os.path.join(out, gp_name)
            if not os.path.exists(gp_path):
                continue
            with open(gp_path, encoding="utf-8") as f:
                gp = f.read()
            arrows = sorted(float(m) for m in re.findall(r"set arrow from ([-0-9.e+]+), graph 0", gp))
            expected = sorted({round(sim_bounds(t)[0] + 0.04, 2) for t in timed_at})
            check(len(arrows) <= len(timed_at) and all(any(on_sim_clock(t, a) for t in timed_at) for a in arrows)
                  and all(any(on_sim_clock(t, a) for a in arrows) for t in timed_at),
                  "%s: statement marks at %s, the statements' simulated times about %s" % (gp_name, arrows, expected))
            pause_labels = re.findall(r"set label \d+ 'paused [^']*' at ([-0-9.e+]+),", gp)
            check(sorted(round(float(x), 2) for x in pause_labels) == [round(s, 2) for s in stalls],
                  "%s: pause bands at %s, the trace's pauses at %s" % (gp_name, pause_labels, stalls))
        switches_gp = os.path.join(out, "switches.png.gp")
        switch_columns = [c for c in (trace[0].keys() if trace else []) if c.startswith("switch: ")]
        if os.path.exists(switches_gp):
            with open(switches_gp, encoding="utf-8") as f:
                gp = f.read()
            names = re.findall(r"'((?:[^']|'')*)' [0-9.]+(?:, |\))", gp.split("set ytics scale 0 (", 1)[1].split("\n", 1)[0])
            names = [n.replace("''", "'") for n in names]
            check(names and all("switch: " + n in switch_columns for n in names),
                  "switch lanes %s, the trace's switch columns %s" % (names, switch_columns))
            blocks = re.findall(r"\$lane(\d+) << EOD\n(.*?)EOD\n", gp, re.S)
            for index, body in blocks:
                if int(index) >= len(names):
                    continue
                drawn = [tuple(map(float, line.split())) for line in body.strip().splitlines()]
                column = "switch: " + names[int(index)]
                traced = [(float(r["time_s"]), float(r[column])) for r in trace]
                check(len(drawn) == len(traced) and all(abs(a[0] - b[0]) < 1e-3 and a[1] == b[1]
                                                        for a, b in zip(drawn, traced)),
                      "switch lane %s is not the trace's column" % names[int(index)])

        # Each display's range as a number.
        for w in statements:
            if w[0] != "display":
                continue
            name = w[1]
            shown = browser.execute_script(
                "const t = document.querySelector('.display[data-display=\"%s\"] svg .display-range');"
                "return t ? t.textContent : null" % name)
            if shown is None:
                continue
            try:
                shown_nm = float(shown.split()[0])
            except ValueError:
                shown_nm = None
            check(shown_nm is not None and shown.endswith(" nm"), "display %s: range shown as %r" % (name, shown))
            given = [v[3] for v in statements if v[0] == "display-param" and v[1] == name and v[2].lower() == "range"]
            if given and shown_nm is not None:
                check(shown_nm == float(given[-1]), "display %s: range %s, the panel's Range %s" % (name, shown, given[-1]))
            elif trace and (name + " range") in trace[0] and shown_nm is not None:
                first_time = float(browser.execute_script(
                    "return document.querySelector('.display[data-display=\"%s\"] svg .frame-time').textContent"
                    % name).split()[0])
                near = min(trace, key=lambda r: abs(float(r["time_s"]) - first_time))
                check(abs(float(near[name + " range"]) - shown_nm) < 1e-6,
                      "display %s: range %s, the traced range %s" % (name, shown, near[name + " range"]))

        # Targets over what they command, for each channel flown.
        channels = []
        if sets_nonzero(statements, "AP bok on", run_sec):
            channels.append("bank")
        if sets_nonzero(statements, "AP prod on", run_sec):
            channels.append("altitude")
        if trace and float(trace[-1]["heading_bug_events"]) > 0:
            channels.append("heading")
        for channel in channels:
            ok = browser.execute_script(
                "const i = document.querySelector('figure.target-over-actual[data-channel=\"%s\"] img');"
                "return !!i && i.naturalWidth > 0" % channel)
            check(ok, "no target-over-actual plot of the %s channel" % channel)
        if any(len(w) >= 4 and w[0] == "at" and w[2] == "set" and w[3] == "NAS1 Map Angle" and float(w[1]) <= run_sec
               for w in statements):
            ok = browser.execute_script("const i = document.querySelector('figure[data-map-line=\"ANU\"] img');"
                                        "return !!i && i.naturalWidth > 0")
            check(ok, "no track with the ANU's map line")
            with open(os.path.join(out, "track.png.gp"), encoding="utf-8") as f:
                check("ANU map line" in f.read(), "track.png's script draws no map line")

        # The first TCAS alert against the trace (sampled every 0.5 s; the
        # display's records come with its renders).
        for name in displays:
            column = name + " Selected"
            if not trace or column not in trace[0]:
                continue
            first = next((i for i, r in enumerate(trace) if float(r[column]) > 0), None)
            if first is None:
                continue
            text = browser.execute_script(
                "const p = document.querySelector('.alert[data-display=\"%s\"]');"
                "return p ? [p.querySelector('.alert-time').textContent, p.querySelector('.alert-range').textContent]"
                " : null" % name)
            check(text is not None, "display %s: no alert text" % name)
            if text is None:
                continue
            alert_sec = float(text[0].split()[0])
            range_nm = float(text[1].split()[0])
            earliest = float(trace[first - 1]["time_s"]) if first > 0 else 0.0
            check(earliest < alert_sec <= float(trace[first]["time_s"]) + 0.05,
                  "display %s: alert at %s, the trace's first alert sample at %s" % (name, text[0], trace[first]["time_s"]))
            traced_nm = float(trace[first][name + " SelectedDist (nm)"])
            check(abs(range_nm - traced_nm) < 0.15, "display %s: alert range %s, the trace %.2f nm" % (name, text[1], traced_nm))

        if screenshot:
            # The page's top, and its traffic displays and sound (NAME-traffic.png).
            os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
            check(browser.save_screenshot(screenshot), "no screenshot written to %s" % screenshot)
            if browser.execute_script("const t = document.getElementById('traffic');"
                                      "if (t) t.scrollIntoView(); return !!t"):
                second = os.path.splitext(screenshot)[0] + "-traffic.png"
                check(browser.save_screenshot(second), "no screenshot written to %s" % second)
    finally:
        browser.quit()

    for f in failures:
        print("report check: FAILED: %s" % f)
    print("report check: %d of %d checks passed (%s)" % (checks - len(failures), checks, report))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
