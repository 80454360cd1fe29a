#!/usr/bin/env python3
"""Compares two runs of the demo flight: the Linux modules in the native
simhost against the shipping DLLs in the 32-bit simhost under wine32.

  compare-demo.py NATIVE_OUT X86_OUT

Each folder is a simhost --out folder with the run's summary (simhost's
standard output) saved as summary.txt beside trace.csv. Prints one table row
per item and exits 1 when an item that must agree exactly does not, or a
traced value leaves its tolerance.

Exact: the frames flown, the flights written and the keys of the modules' section in each, the
key events the modules sent (which events, how many), the named variables
registered, the traffic displays' renders, frames written and first alert. Within a
tolerance: the numbers saved and traced. Both hosts run the modules' timers
and counter on the same simulated clock, so what may differ is the random
source (the KS-8 gyros' drift: glibc's rand() against the Windows C
library's, each seeded with the time of day) and what flows from it: the
course signals, the ANU's steering and so the aircraft's track. (The KS-8
gyros' random offsets and drift rates, and the Doppler meter's noise: see
DRIFT_TOLERANCE.)
"""
import csv
import math
import os
import re
import sys

SECTION = "Ralvi Zenta"

# What the random source reaches, with the largest difference allowed: the
# gyros' random offsets and drift rates and the Doppler meter's noise move
# the course signals, the ANU's coordinates and steering, and through the
# simulator's heading hold the aircraft's heading, bank and track. Two native
# runs a second apart differ by about a third to a half of these (measured:
# KS-8 1.2 deg, ANU course 3.9 deg, bug 4 deg, bank 9.4 deg, track 0.03 km,
# ANU coordinates 0.02 km). Course signals are compared once the KS-8 is
# aligned (from ALIGNED_SEC); angles in degrees are compared around the circle.
DRIFT_TOLERANCE = {
    "KS8 Primary Course Signal (degree)": 3.0,
    "ANU Course Signal (degree)": 10.0,
    "true_heading_deg": 5.0,
    "heading_bug_deg": 10.0,
    "bank_deg": 15.0,
    "east_km": 0.25,
    "north_km": 1.0,
    "NAS1 LBU Controller (kilometer)": 0.25,
    "NAS1 S coordinate (kilometer)": 0.25,
}
ALIGNED_SEC = 140.0
AROUND_THE_CIRCLE = {"KS8 Primary Course Signal (degree)", "ANU Course Signal (degree)", "true_heading_deg",
                     "heading_bug_deg"}
# The saved section's keys that the random source reaches (metres, degrees),
# and the free KS-8 gyro, never aligned in the demo: its course is anywhere
# on the circle (None: only checked to be a course).
SAVED_TOLERANCE = {
    "KS8 Primary Course Signal": 3.0,
    "KS8 Secondary Course Signal": None,
    "NAS1 S coordinate": 250.0,
    "NAS1 V coordinate": 250.0,
    "APB0": 15.0,  # the roll channel's bank history: the heading hold banks the aircraft
    "APB1": 15.0,
    # The bank rate (deg/s) at the moment of the save: with the heading hold
    # banking either way, anywhere within the model's full-aileron roll rate
    # (15 deg/s) in either direction.
    "APB2": 30.0,
}
# Everything else agrees to 1e-6 relative. Both hosts fly on the same
# simulated clock, and the DLLs' x87 arithmetic runs at double precision with
# round to nearest inside every entry, as the native build's SSE2 does; what
# remains is the two C libraries' mathematics (mingw's x87 sin, atan2, pow
# against glibc's) and the x87 unit's wider exponent range for intermediates
# held in its registers, a few units in the last place of a double. Measured
# (demo flight, x87 DLLs against the native modules): 1e-13 at most (pitch),
# 1e-12 (vertical speed), zero for the rest. 1e-6 stays the bound: far above
# these, far below what a fault in a law or a unit makes.
DEFAULT_RELATIVE = 1e-6


def angle_difference(a, b):
    d = abs(a - b) % 360.0
    return min(d, 360.0 - d)


def read_summary(folder):
    text = open(os.path.join(folder, "summary.txt"), encoding="utf-8", errors="replace").read()
    events = {m.group(1): int(m.group(2)) for m in re.finditer(r"^\s{4}(\S+)\s+x(\d+)\s*$", text, re.M)}
    named = re.search(r"named variables registered: (\d+)", text)
    displays = {}
    for m in re.finditer(r"display (\S+): (\d+) render\(s\), (\d+) frame\(s\) written\n"
                         r"(?:\s+first alert at (.*)\n)?", text):
        displays[m.group(1)] = (int(m.group(2)), int(m.group(3)), m.group(4) or "none")
    frames = re.search(r"(\d+) frames", text)
    return {
        "events": events,
        "named": int(named.group(1)) if named else None,
        "displays": displays,
        "frames": int(frames.group(1)) if frames else None,
    }


def read_section(path):
    entries = []
    inside = False
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("["):
                inside = line[1:line.find("]")].lower() == SECTION.lower()
                continue
            if inside and "=" in line:
                key, value = line.split("=", 1)
                entries.append((key.strip(), value.strip()))
    return entries


def read_trace(folder):
    with open(os.path.join(folder, "trace.csv"), newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    columns = {name: [float(r[i]) for r in rows[1:] if i < len(r)] for i, name in enumerate(header)}
    return header, columns


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    native, x86 = sys.argv[1], sys.argv[2]
    rows = []  # (item, native, x86, rule, ok)

    a, b = read_summary(native), read_summary(x86)
    rows.append(("frames flown", a["frames"], b["frames"], "exact", a["frames"] == b["frames"]))
    for event in sorted(set(a["events"]) | set(b["events"])):
        na, nb = a["events"].get(event, 0), b["events"].get(event, 0)
        rows.append((f"key event {event}", na, nb, "exact", na == nb))
    rows.append(("named variables registered", a["named"], b["named"], "exact", a["named"] == b["named"]))
    for name in sorted(set(a["displays"]) | set(b["displays"])):
        da, db = a["displays"].get(name, (0, 0, "none")), b["displays"].get(name, (0, 0, "none"))
        rows.append((f"display {name}: renders", da[0], db[0], "exact", da[0] == db[0]))
        rows.append((f"display {name}: frames written", da[1], db[1], "exact", da[1] == db[1]))
        rows.append((f"display {name}: first traffic alert", da[2], db[2], "exact", da[2] == db[2]))

    flights_a = sorted(os.listdir(os.path.join(native, "sim", "Flights")))
    flights_b = sorted(os.listdir(os.path.join(x86, "sim", "Flights")))
    rows.append(("flights in the Flights folder", ", ".join(flights_a), ", ".join(flights_b), "exact",
                 flights_a == flights_b))
    for flight in flights_a:
        if flight not in flights_b:
            continue
        sa = read_section(os.path.join(native, "sim", "Flights", flight))
        sb = read_section(os.path.join(x86, "sim", "Flights", flight))
        keys_same = [k for k, _ in sa] == [k for k, _ in sb]
        rows.append((f"{flight}: [{SECTION}] keys", len(sa), len(sb), "exact, same order", keys_same))
        if not keys_same:
            continue
        worst, worst_key, ok, free = 0.0, "", True, []
        for (key, va), (_, vb) in zip(sa, sb):
            try:
                fa, fb = float(va), float(vb)
            except ValueError:
                ok = ok and va == vb
                continue
            if key in SAVED_TOLERANCE and SAVED_TOLERANCE[key] is None:
                free.append(key)
                ok = ok and 0.0 <= fb < 360.0
                continue
            diff = angle_difference(fa, fb) if "Course" in key else abs(fa - fb)
            limit = SAVED_TOLERANCE.get(key, DEFAULT_RELATIVE * max(1.0, abs(fa)))
            if diff > worst:
                worst, worst_key = diff, key
            ok = ok and diff <= limit
        rows.append((f"{flight}: [{SECTION}] values", "", f"largest difference {worst:.6g} ({worst_key or '-'})",
                     "1e-6 relative; random-reached keys within their bounds" +
                     (f"; {', '.join(free)} a course" if free else ""), ok))

    header_a, ca = read_trace(native)
    header_b, cb = read_trace(x86)
    rows.append(("trace columns", len(header_a), len(header_b), "exact", header_a == header_b))
    if header_a == header_b:
        for name in header_a:
            xa, xb = ca[name], cb[name]
            if len(xa) != len(xb):
                rows.append((f"trace {name}", len(xa), len(xb), "same samples", False))
                continue
            times = ca[header_a[0]]
            aligned = name in AROUND_THE_CIRCLE and name.startswith(("KS8", "ANU"))
            pairs = [(p, q) for t, p, q in zip(times, xa, xb)
                     if math.isfinite(p) and math.isfinite(q) and (not aligned or t >= ALIGNED_SEC)]
            measure = angle_difference if name in AROUND_THE_CIRCLE else (lambda p, q: abs(p - q))
            diff = max((measure(p, q) for p, q in pairs), default=0.0)
            span = max((abs(p) for p, _ in pairs), default=0.0)
            if name in DRIFT_TOLERANCE:
                limit = DRIFT_TOLERANCE[name]
                rule = f"<= {limit:g} (random source)" + (f", from {ALIGNED_SEC:g} s" if aligned else "")
            else:
                limit, rule = DEFAULT_RELATIVE * max(1.0, span), "1e-6 relative"
            rows.append((f"trace {name}: largest difference", "", f"{diff:.6g}", rule, diff <= limit))

    width = max(len(str(r[0])) for r in rows)
    print(f"{'item':<{width}} | {'native (.so)':>14} | {'shipping DLLs (wine32)':>24} | rule | agrees")
    for item, va, vb, rule, ok in rows:
        print(f"{item:<{width}} | {str(va):>14} | {str(vb):>24} | {rule} | {'yes' if ok else 'NO'}")
    bad = [r for r in rows if not r[4]]
    print(f"compare-demo: {len(rows) - len(bad)} of {len(rows)} items agree")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
