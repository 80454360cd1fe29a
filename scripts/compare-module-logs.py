#!/usr/bin/env python3
"""Compares the modules' logs of two simhost runs of one flight: the Linux
modules in the native simhost and the shipping DLLs in the 32-bit simhost
under wine32.

  compare-module-logs.py NATIVE_OUT X86_OUT

Each folder is a simhost --out folder holding modules.log ("<module>: <text>"
lines). Paths inside the lines are compared below the run's own folder (the
native host names it \\tmp\\...\\native, wine Z:\\tmp\\...\\x86). Every line must
agree, in order, except what the audio device decides: the native host renders
the sound offline, while a machine without a sound card gives the DLLs no
audio output under wine ("sound: audio output cannot be opened"); the native
run's lines that only an open device gives (its listing of the sound folder,
a wave the device refuses, the checks of the definitions against that
listing) are then listed as expected, not failed. Exit status 1 when any
other line differs.
"""
import difflib
import os
import re
import sys

NO_AUDIO = "sound: audio output cannot be opened"
# What only an open audio device writes: its folder listing and what is
# checked against it.
FROM_THE_DEVICE = (
    re.compile(r"^sound: \d+ wave files in the sound folder"),
    re.compile(r"^sound: .* is not a (readable wave file|wave the loader reads)"),
    re.compile(r"which is not a wave of the sound folder"),
    re.compile(r"cannot be played: the audio device refused it"),
    re.compile(r"is named by no section"),
)


def read_log(folder):
    root = os.path.abspath(folder)
    # The run's folder as each host names it: a drive letter or not, backslashes.
    forms = {root.replace("/", "\\"), "Z:" + root.replace("/", "\\")}
    lines = []
    with open(os.path.join(folder, "modules.log"), encoding="latin-1") as log:
        for raw in log:
            line = raw.rstrip("\r\n")
            for form in sorted(forms, key=len, reverse=True):
                line = line.replace(form, "OUT")
            lines.append(line)
    return lines


def text_of(line):
    return line.split(": ", 1)[1] if ": " in line else line


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    native, x86 = read_log(sys.argv[1]), read_log(sys.argv[2])
    x86_without_audio = any(text_of(l).startswith(NO_AUDIO) for l in x86)
    expected, failed = [], []
    matcher = difflib.SequenceMatcher(a=native, b=x86, autojunk=False)
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag == "equal":
            continue
        for line in native[a0:a1]:
            device = x86_without_audio and any(p.search(text_of(line)) for p in FROM_THE_DEVICE)
            (expected if device else failed).append("native only: " + line)
        for line in x86[b0:b1]:
            device = text_of(line).startswith(NO_AUDIO)
            (expected if device else failed).append("x86 only:    " + line)
    print("compare-module-logs: %d native and %d x86 lines; %d differ by the audio device, %d otherwise"
          % (len(native), len(x86), len(expected), len(failed)))
    for line in expected:
        print("  expected (no audio output under wine) " + line)
    for line in failed:
        print("  DIFFERS " + line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
