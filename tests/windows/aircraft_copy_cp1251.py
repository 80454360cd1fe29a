#!/usr/bin/env python3
"""simhost.exe run --aircraft in a code page 1251 Windows (run through
in-cp1251.sh: wine32 then gives GetACP() 1251): an aircraft under a Cyrillic
folder, with Cyrillic folder and wave names and CP1251 files, is copied into
the run's simulator folder byte for byte, and zentasys.dll finds its waves
there as it does those of the same aircraft under an ASCII folder: the same
log lines, the waves of the sound folder counted, the missing Cyrillic wave and
the unused wave named, the present Cyrillic wave not. A second run into the
same output folder, after a wave was deleted from the aircraft, replaces the
earlier copy whole: the wave is gone from it and named as missing.

The audio device is ALSA's null output (an ALSA configuration of this test's
own), so that DirectMusic opens under wine on a machine without a sound card
and the module lists its sound folder as it does with a device.

  aircraft_copy_cp1251.py WINE_RUN PREFIX SIMHOST_EXE ZENTASYS_DLL WORK_DIR

Exit 77 (skipped) where wine cannot run."""
import os
import shutil
import struct
import subprocess
import sys

CP = "cp1251"

CONFIG = ("; Настройки самолёта\r\n[Sound]\r\nEnable=True\r\nSoundConfig=Звуки\\звуки.ini\r\n")
SOUNDS = ("; Звуки кабины\r\n[Гудок]\r\nfile=Гудок.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=PANEL_LIGHTS\r\n"
          "expr1=&gt 0\r\n\r\n[Сирена]\r\nfile=Сирена.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=PANEL_LIGHTS\r\n"
          "expr1=&gt 0\r\n")
SCENARIO = "duration 2\n"


def wave(frames):
    data = b"".join(struct.pack("<h", (i % 100) * 300 - 15000) for i in range(frames))
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


def make_aircraft(folder):
    """`folder` is bytes: the Unix name wine shows as the CP1251 name."""
    sounds = os.path.join(folder, b"Config", "Звуки".encode(CP))
    os.makedirs(sounds)
    os.makedirs(os.path.join(folder, b"Sound"))
    with open(os.path.join(folder, b"Config", b"config.ini"), "wb") as f:
        f.write(CONFIG.encode(CP))
    with open(os.path.join(sounds, "звуки.ini".encode(CP)), "wb") as f:
        f.write(SOUNDS.encode(CP))
    for name, frames in (("Гудок.wav", 2205), ("unused.wav", 1000)):
        with open(os.path.join(folder, b"Sound", name.encode(CP)), "wb") as f:
            f.write(wave(frames))


def tree(root):
    """Every folder and file below `root`, relative, files with their bytes."""
    found = {}
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        for name in folders:
            found[os.path.join(relative, name)] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                found[os.path.join(relative, name)] = f.read()
    return found


def windows(path):
    return b"Z:" + path.replace(b"/", b"\\")


def main():
    wine_run, prefix, simhost, zentasys, work = sys.argv[1:6]
    work = work.encode()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    null_audio = os.path.join(work, b"null-audio.conf")
    with open(null_audio, "wb") as f:
        f.write(b"pcm.!default { type null }\n")
    env = dict(os.environb)
    env[b"ALSA_CONFIG_PATH"] = b"/usr/share/alsa/alsa.conf:" + null_audio
    scenario = os.path.join(work, b"short.scenario")
    with open(scenario, "wb") as f:
        f.write(SCENARIO.encode())

    cyrillic = os.path.join(work, "Самолёты".encode(CP), "Зента".encode(CP))
    ascii_aircraft = os.path.join(work, b"aircraft", b"Zenta")
    make_aircraft(cyrillic)
    make_aircraft(ascii_aircraft)

    def fly(aircraft, out):
        # wine takes the command line in the locale's charset: CP1251 bytes.
        result = subprocess.run([b"sh", wine_run.encode(), prefix.encode(), simhost.encode(), b"run",
                                 b"--module", zentasys.encode(), b"--scenario", windows(scenario),
                                 b"--aircraft", windows(aircraft), b"--out", windows(out)],
                                env=env, capture_output=True)
        if result.returncode == 77:
            sys.exit(77)
        text = (result.stdout + result.stderr).decode(CP, "replace")
        log_path = os.path.join(out, b"modules.log")
        log = open(log_path, "rb").read().decode(CP) if os.path.exists(log_path) else ""
        # The run's own folder as the log names it, so that two runs compare.
        log = log.replace(windows(out).decode(CP), "OUT")
        print("simhost.exe --aircraft %s: exit %d\n%s%s" % (aircraft.decode(CP), result.returncode, text, log))
        return result.returncode, text, log

    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    out = os.path.join(work, b"out")
    status, text, log = fly(cyrillic, out)
    expect(status == 0, "the Cyrillic aircraft's run exits %d" % status)
    copy = os.path.join(out, b"sim", b"Ralvi", b"Zenta")
    expect(os.path.isdir(copy) and tree(copy) == tree(cyrillic),
           "the copy in sim\\Ralvi\\Zenta is not the aircraft folder byte for byte")
    sounds = "sound: 2 sounds from OUT\\sim\\Ralvi\\Zenta\\Config\\Звуки\\звуки.ini"
    wanted = [sounds, "sound: 2 wave files in the sound folder",
              "[Сирена] file names Сирена.wav, which is not a wave of the sound folder",
              "wave unused.wav is named by no section"]
    for line in wanted:
        expect(line in log, "modules.log has no line with \"%s\"" % line)
    expect("Гудок.wav, which is not a wave" not in log, "Гудок.wav, which the copy holds, is named as missing")

    # The same aircraft under an ASCII folder: the same log, line for line.
    ascii_status, _, ascii_log = fly(ascii_aircraft, os.path.join(work, b"ascii-out"))
    expect((ascii_status, ascii_log) == (status, log), "the ASCII folder's run differs from the Cyrillic folder's")

    # The wave deleted from the aircraft: gone from the next run's copy too.
    os.remove(os.path.join(cyrillic, b"Sound", "Гудок.wav".encode(CP)))
    status, text, log = fly(cyrillic, out)
    expect(status == 0, "the second run exits %d" % status)
    expect(tree(copy) == tree(cyrillic), "the second run's copy is not the aircraft as it now is")
    expect("[Гудок] file names Гудок.wav, which is not a wave of the sound folder" in log,
           "the second run does not name the deleted Гудок.wav as missing")
    expect("sound: 1 wave files in the sound folder" in log, "the second run does not count one wave")

    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
