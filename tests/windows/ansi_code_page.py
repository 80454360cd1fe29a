#!/usr/bin/env python3
"""zenta-check.exe in a code page 1251 Windows (wine32 with a ru_RU.CP1251
locale: GetACP() is then 1251): an aircraft under a Cyrillic folder, its
config.ini and sound definitions in CP1251 with Cyrillic comments and a
Cyrillic wave name, checked against the same files under an ASCII folder.
The findings must be the same, the Cyrillic wave found, and --json valid
UTF-8 holding the Cyrillic names as characters. Then simhost.exe flies
zentasys.dll into a Cyrillic output folder (its simulator folder below it).

  ansi_code_page.py WINE_RUN PREFIX ZENTA_CHECK_EXE SIMHOST_EXE ZENTASYS_DLL WORK_DIR

Exit 77 (skipped) where the locale cannot be made or wine cannot run."""
import json
import os
import shutil
import struct
import subprocess
import sys

CP = "cp1251"


def wave():
    data = b"".join(struct.pack("<h", (i % 100) * 300 - 15000) for i in range(2205))
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


CONFIG = ("; Настройки самолёта\r\n[Autopilot]\r\nBankLimit=25\r\n[Sound]\r\nEnable=True\r\n"
          "SoundConfig=Звуки\\звуки.ini\r\n")
SOUNDS = ("; Звуки кабины\r\n[Гудок]\r\nfile=Гудок.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=PANEL_LIGHTS\r\n"
          "expr1=&gt 0\r\n\r\n[Сирена]\r\nfile=Сирена.wav\r\ntype=0\r\nnumoftokens=1\r\ntoken1=PANEL_LIGHT\r\n"
          "expr1=&gt 0\r\n")


def make_aircraft(folder):
    """`folder` is bytes: the Unix name wine shows as the CP1251 name."""
    os.makedirs(os.path.join(folder, "Config".encode(), "Звуки".encode(CP)))
    os.makedirs(os.path.join(folder, b"Sound"))
    with open(os.path.join(folder, b"Config", b"config.ini"), "wb") as f:
        f.write(CONFIG.encode(CP))
    with open(os.path.join(folder, b"Config", "Звуки".encode(CP), "звуки.ini".encode(CP)), "wb") as f:
        f.write(SOUNDS.encode(CP))
    for name in ("Гудок.wav", "unused.wav"):
        with open(os.path.join(folder, b"Sound", name.encode(CP)), "wb") as f:
            f.write(wave())


def main():
    wine_run, prefix, check, simhost, zentasys, work = sys.argv[1:7]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    locales = os.path.join(work, "locales")
    os.makedirs(locales)
    made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "CP1251", os.path.join(locales, "ru_RU.CP1251")],
                          capture_output=True)
    if not os.path.isdir(os.path.join(locales, "ru_RU.CP1251")):
        print("ansi_code_page: no ru_RU.CP1251 locale (Debian's locales package): skipped", made.stderr.decode())
        return 77
    env = dict(os.environ, LOCPATH=locales, LANG="ru_RU.CP1251", LC_ALL="ru_RU.CP1251")
    ascii_folder = os.path.join(work.encode(), b"ascii", b"Zenta")
    cyrillic_folder = os.path.join(work.encode(), "Симулятор".encode(CP), "Зента".encode(CP))
    make_aircraft(ascii_folder)
    make_aircraft(cyrillic_folder)

    def run(folder, *options):
        # wine takes the command line in the locale's charset: CP1251 bytes.
        result = subprocess.run(["sh", wine_run, prefix, check, b"Z:" + folder.replace(b"/", b"\\"), *options],
                                env=env, capture_output=True)
        if result.returncode == 77:
            sys.exit(77)
        return result.returncode, result.stdout

    failures = []
    ascii_status, ascii_text = run(ascii_folder)
    cyr_status, cyr_text = run(cyrillic_folder)
    print("ASCII folder, exit %d:\n%s" % (ascii_status, ascii_text.decode(CP)))
    print("Cyrillic folder, exit %d:\n%s" % (cyr_status, cyr_text.decode(CP)))
    if (ascii_status, ascii_text) != (cyr_status, cyr_text):
        failures.append("the Cyrillic folder's findings differ from the ASCII folder's")
    text = cyr_text.decode(CP)
    if "Гудок.wav" in text:
        failures.append("Гудок.wav, which the sound folder holds, is named in a finding")
    if text.count("Сирена.wav") != 1:
        failures.append("the missing wave Сирена.wav is not named once")
    if "unused.wav" not in text:
        failures.append("the wave no section names is not found")

    json_status, json_bytes = run(cyrillic_folder, "--json")
    try:
        report = json.loads(json_bytes.decode("utf-8"))
        files = [f["file"] for f in report["findings"]]
        if "Config/Звуки/звуки.ini" not in files:
            failures.append("--json does not name Config/Звуки/звуки.ini as characters: %r" % files)
        if report["errors"] + report["warnings"] != len(report["findings"]):
            failures.append("--json counts do not add up")
    except (UnicodeDecodeError, ValueError, KeyError) as e:
        failures.append("--json is not valid UTF-8 JSON: %s" % e)
    if json_status != cyr_status:
        failures.append("--json exits %d, the text run %d" % (json_status, cyr_status))

    # simhost.exe with the Cyrillic aircraft in a Cyrillic simulator folder.
    out = os.path.join(work.encode(), "Полёт".encode(CP))
    shutil.copytree(cyrillic_folder, os.path.join(out, b"sim", b"Ralvi", b"Zenta"))
    scenario = os.path.join(work, "short.scenario")
    with open(scenario, "w") as f:
        f.write("duration 2\n")
    flown = subprocess.run(["sh", wine_run, prefix, simhost, "run", "--strict", "--module", zentasys,
                            "--scenario", scenario, "--out", b"Z:" + out.replace(b"/", b"\\")],
                           env=env, capture_output=True)
    print("simhost.exe into the Cyrillic folder, exit %d:\n%s" % (flown.returncode, flown.stdout.decode(CP)))
    log = os.path.join(out, b"modules.log")
    if not os.path.exists(log):
        failures.append("simhost.exe wrote no modules.log into the Cyrillic folder")
    else:
        text = open(log, "rb").read().decode(CP)
        if "[Сирена] file names Сирена.wav" not in text and "Звуки\\звуки.ini" not in text:
            failures.append("modules.log names neither the Cyrillic definitions nor their finding:\n" + text)
    if flown.returncode != 1 or "--strict: the run fails" not in flown.stdout.decode(CP):
        failures.append("simhost --strict does not fail on the Cyrillic aircraft's errors")
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
