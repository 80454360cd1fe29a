#!/usr/bin/env python3
"""Writes the project's own fixture flights into tests/fixtures/flights/.

The files are shaped like the saved flights of the 2004 simulator (INI text in
Windows-1252 with CRLF line ends) and carry the traits a flight-file writer
must keep byte for byte: a leading empty line, the degree sign as the single
byte 0xB0 and other high bytes, blanks around "=", section names in odd
letter case and with spaces, many sections, and one file whose last line has
no line end. Every value is made up for these tests.

Run it again only to change the fixtures; the output is committed.
"""

import os
import sys

DEG = "\xb0"  # encoded to the single byte 0xB0 below


def section(name, pairs, blanks=False):
    sep = " = " if blanks else "="
    lines = ["[%s]" % name]
    lines += ["%s%s%s" % (k, sep, v) for k, v in pairs]
    return lines + [""]


def common_sections(title, lat, lon, alt_ft, heading_deg, extra_sim=()):
    s = []
    s += section("Main", [
        ("Title", title),
        ("Description", "Zenta fixture flight: %s" % title),
        ("AppVersion", "9.1.40901"),
        ("FlightType", "0"),
        ("FlightFileVersion", "1"),
    ])
    s += section("Window.1", [
        ("Order", "0"), ("Active", "True"), ("Undocked", "False"), ("Maximized", "False"),
        ("ScreenUniCoords", "0, 0, 8192, 6144"), ("UndockedCoords", "0, 0, 0, 0"),
        ("CurrentCamera", "{B1386D92-4782-4682-A137-738E25D1BAB5}"),
    ])
    for n in range(1, 4):
        s += section("Camera.1.%d" % n, [
            ("Guid", "{%08X-0000-4E5A-8E4E-0000000000%02d}" % (0x5A000000 + n, n)),
            ("Zoom", "%0.2f" % (0.6 + 0.1 * n)),
            ("Translation", "0, 0, 0"),
            ("Rotation", "0, %d, 0" % (n * 15)),
        ])
    s += section("DateTimeSeason", [
        ("Season", "Winter"), ("Year", "2003"), ("Day", "349"), ("Hours", "9"), ("Minutes", "41"),
        ("Seconds", "12"),
    ])
    s += section("Sim.0", [("Sim", "Ralvi Zenta"), ("SimDisabled", "False")] + list(extra_sim))
    s += section("SimVars.0", [
        ("Latitude", lat), ("Longitude", lon), ("Altitude", "+%06d.00" % alt_ft),
        ("Pitch", "-1.50"), ("Bank", "0.00"), ("Heading", "%0.2f" % heading_deg),
        ("PVelBodyAxis", "0.0"), ("BVelBodyAxis", "0.0"), ("HVelBodyAxis", "0.0"),
        ("SimOnGround", "False" if alt_ft > 1000 else "True"), ("OnPlatformAtTakeoff", "False"),
    ])
    for engine in range(1, 4):
        s += section("Engine Parameters.1.%d" % (engine - 1), [
            ("ThrottleLeverPct", "%0.6f" % (0.82 - 0.01 * engine)),
            ("PropellerLeverPct", "1.000000"),
            ("MixtureLeverPct", "1.000000"),
        ])
    s += section("Avionics.0", [
        ("Comm1Active", "118.100"), ("Comm1Standby", "121.500"), ("Nav1Active", "110.300"),
        ("Nav1Standby", "113.900"), ("Nav1OBS", "%d" % int(heading_deg)), ("Transponder", "2000"),
        ("AutopilotMaster", "False"), ("AutopilotHeading", "%d" % int(heading_deg)),
    ])
    s += section("Freeze.0", [("Latitude", "False"), ("Longitude", "False"), ("Altitude", "False"),
                              ("Attitude", "False")])
    s += section("Fuel.0", [("LeftMain", "76.500000"), ("RightMain", "76.500000"), ("Center1", "40.000000")])
    s += section("Controls.0", [("FlapsHandlePct", "0.000000"), ("SpoilersHandlePct", "0.000000"),
                                ("GearHandlePct", "0.000000" if alt_ft > 1000 else "1.000000")])
    for panel in range(1, 3):
        s += section("Panel.%d" % panel, [("Visible", "True" if panel == 1 else "False")])
    s += section("Weather", [
        ("WindShear", "Gradual"), ("Turbulence", "0"),
        ("CloudLayer.1", "Altostratus, 2400, 3100, Smooth, Dense"),
        ("WindLayer.1", "270%s, 18kt, 0, 3000" % DEG),
    ])
    s += section("SimScheduler", [("Enabled", "True")])
    return s


def moscow_departure():
    lines = [""]  # the simulator begins with an empty line
    lines += common_sections(
        "Zenta UUEE departure",
        "N55%s 58' 22.17\"" % DEG, "E37%s 24' 53.95\"" % DEG, 630, 249.0)
    lines += section("ATC_Aircraft.0", [("ActiveFlightPlan", "True"), ("RequestedFlightPlan", "True")])
    lines += section("GPS_Engine", [("Filename", "UUEE to ULLI"), ("WpInfo0", "UUEE, A, N55%s 58.37'" % DEG),
                                    ("WpInfo1", "ULLI, A, N59%s 48.02'" % DEG)])
    return lines


def camera_definitions_first():
    lines = []
    for n in range(1, 4):
        lines += section("CameraDefinition.%03d" % n, [
            ("Title", "Zenta view %d" % n), ("Guid", "{7A1C%04d-51B2-4C0F-9D25-5A454E544100}" % n),
            ("Origin", "Cockpit"), ("InitialZoom", "0.70"), ("InitialXyz", "0.00, 0.12, %0.2f" % (0.4 * n)),
        ], blanks=True)
    lines += common_sections(
        "Zenta cruise over Minsk",
        "N53%s 52' 56.00\"" % DEG, "E27%s 32' 17.40\"" % DEG, 29500, 83.5)
    return lines


def odd_case_without_final_newline():
    lines = [""]
    lines += common_sections(
        "Zenta approach to Kyiv",
        "N50%s 20' 40.00\"" % DEG, "E30%s 53' 38.00\"" % DEG, 3900, 178.0,
        extra_sim=[("Remark", "M\xfcller's \x96 test \xa0panel")])
    lines += section("User tip", [("Text", "Flaps 15\xb4 before the outer marker")])
    lines += section("Flying Tip Window", [("Visible", "False")])
    lines += section("Atc_Menu", [("Visible", "False")])
    for n in range(0, 4):
        lines += section("Waypoint.%d" % n, [
            ("Waypoint.%d" % n,
             ", UKBB%d, , UKBB, A, N50%s %02d.%02d', E30%s 5%d.00', +00%04d.00, \xcb\xd0\xd7\xf9"
             % (n, DEG, 20 - n, 10 * n, DEG, n, 1000 + 700 * n)),
        ])
    lines += section("ResourcePath", [("Path", "flights\\other\\")])
    lines += ["File=Zenta approach"]
    return lines


FLIGHTS = {
    "zenta-departure.flt": (moscow_departure, True),
    "zenta-cruise-cameras.flt": (camera_definitions_first, True),
    "zenta-approach-no-final-newline.flt": (odd_case_without_final_newline, False),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "flights")
    out = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(out, exist_ok=True)
    for name, (make, final_newline) in FLIGHTS.items():
        lines = make()
        while lines and lines[-1] == "":
            lines.pop()
        text = "\r\n".join(lines) + ("\r\n" if final_newline else "")
        with open(os.path.join(out, name), "wb") as f:
            f.write(text.encode("latin-1"))
    print("fixture flights written to %s" % os.path.normpath(out))


if __name__ == "__main__":
    main()
