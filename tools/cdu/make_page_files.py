#!/usr/bin/env python3
"""Writes the CDU page files of the sample aircraft: data/FMS/acft/Twinjet/init/<Layout>.txt.

A page file is the page title, then label and value pairs, one pair a line, ended by END.
Pairs 1 to 6 are the left label and value of lines 1 to 6, pairs 7 to 12 the right ones and
pairs 13 to 18 the centre ones. A label ending in "+" makes its line a dashed separator. The
builders of the FMS fill the variable lines; these files hold the fixed texts and prompts.
Character 1 is the CDU font's entry box.

Run from the repository root:  tools/cdu/make_page_files.py
"""

import os

BOX = "\x01"
SEPARATOR = "+"

# Each page: title, then a dict of line -> (label, value) for the left ("L"), right ("R") and
# centre ("C") columns. Lines not given are empty.
PAGES = {
    "Menu": ("MENU", {
        "L": {1: ("", "<FMC"), 2: ("", "<ACARS")},
    }),
    "Ident": ("IDENT", {
        "L": {1: ("MODEL", ""), 2: ("NAV DATA", ""), 4: ("OP PROGRAM", ""),
              6: (SEPARATOR, "<INDEX")},
        "R": {1: ("ENG RATING", ""), 2: ("ACTIVE", ""), 6: ("", "POS INIT>")},
    }),
    "Init_Ref": ("INIT/REF INDEX", {
        "L": {1: ("", "<IDENT"), 2: ("", "<POS"), 3: ("", "<PERF"), 4: ("", "<TAKEOFF"),
              5: ("", "<APPROACH"), 6: ("", "<OFFSET")},
        "R": {1: ("", "NAV DATA>"), 6: ("", "MAINT>")},
    }),
    "Pos": ("POS INIT", {
        "L": {2: ("REF AIRPORT", BOX * 4), 3: ("GATE", "-----"), 5: ("GMT-MON/DY", ""),
              6: (SEPARATOR, "<INDEX")},
        "R": {6: ("", "ROUTE>")},
        "C": {1: ("LAST POS", "")},
    }),
    "NavData": ("NAV DATA", {
        "L": {1: ("WPT IDENT", "-----"), 2: ("NAVAID IDENT", "----"),
              3: ("AIRPORT IDENT", "----"), 6: (SEPARATOR, "<INDEX")},
    }),
    "Deparr": ("DEP/ARR INDEX", {
        "L": {1: ("", "<DEP"), 2: ("", "<DEP"), 6: ("", "<INDEX")},
        "R": {1: ("", "ARR>"), 2: ("", "ARR>")},
        "C": {1: ("ORIGIN", ""), 2: ("DEST", "")},
    }),
    "Dep": ("DEPARTURES", {
        "L": {1: ("SIDS", "-NONE-"), 6: (SEPARATOR, "<INDEX")},
        "R": {1: ("RUNWAYS", ""), 6: ("", "ROUTE>")},
    }),
    "Arr": ("ARRIVALS", {
        "L": {1: ("STARS", "-NONE-"), 6: (SEPARATOR, "<INDEX")},
        "R": {3: ("RWY EXT", "--.-"), 6: ("", "ROUTE>")},
    }),
    "Fix": ("FIX INFO", {
        "L": {1: ("FIX", "-----"), 2: ("RAD/DIS", "---/---"), 6: (SEPARATOR, "<INDEX")},
    }),
    "Hold": ("HOLD", {
        "L": {1: ("FIX", "-----"), 2: ("QUAD/RADIAL", "--/---"), 3: ("INBD CRS/DIR", "---/L TURN"),
              4: ("LEG TIME", "1.0 MIN"), 5: ("LEG DIST", "--.-"), 6: (SEPARATOR, "<INDEX")},
    }),
    "Prog": ("PROGRESS", {
        "L": {1: ("FROM", "-----"), 2: ("TO", "-----"), 3: ("NEXT", "-----"),
              4: ("DEST", "----"), 6: (SEPARATOR, "<INDEX")},
    }),
    "FltPlns": ("FLT PLNS", {
        "L": {6: ("", "<INDEX")},
        "R": {6: ("", "ROUTE>")},
    }),
    "Select": ("SELECT DESIRED WPT", {}),
    "Perf": ("PERF INIT", {
        "L": {1: ("GR WT", ""), 2: ("TRIP/FUEL", ""), 3: ("ZFW", ""), 4: ("RESERVES", ""),
              5: ("COST INDEX", ""), 6: (SEPARATOR, "<INDEX")},
        "R": {1: ("CRZ ALT", ""), 2: ("CRZ WIND", ""), 3: ("ISA/T/C OAT", ""),
              4: ("TRANS ALT", ""), 6: ("", "N1 LIMIT>")},
    }),
    "N1Limit": ("N1 LIMIT", {
        "L": {1: ("SEL/OAT", ""), 2: ("", "<TO"), 3: ("", "<TO-1"), 4: ("", "<TO-2"),
              6: (SEPARATOR, "<PERF INIT")},
        "R": {2: ("", "CLB>"), 3: ("", "CLB-1>"), 4: ("", "CLB-2>"), 6: ("", "TAKEOFF>")},
    }),
    "Takeoff": ("TAKEOFF REF", {
        "L": {1: ("FLAPS", ""), 3: ("CG", ""), 6: (SEPARATOR, "<INDEX")},
        "R": {1: ("V1", ""), 2: ("VR", ""), 3: ("V2", ""), 6: ("", "POS INIT>")},
        "C": {3: ("TRIM", "")},
    }),
    "Clb": ("CLB", {
        "L": {1: ("CRZ ALT", ""), 2: ("ECON SPD", ""), 3: ("SPD/TRANS ALT", ""),
              6: (SEPARATOR, "<INDEX")},
        "R": {2: ("TO T/C", ""), 4: ("CLB N1", ""), 6: ("", "ENG OUT>")},
    }),
    "Crz": ("CRZ", {
        "L": {1: ("CRZ ALT", ""), 2: ("ECON SPD", ""), 4: ("FUEL AT", ""),
              6: (SEPARATOR, "<INDEX")},
        "R": {2: ("TO T/D", ""), 6: ("", "LRC>")},
    }),
    "Des": ("DES", {
        "L": {1: ("E/D ALT", "----"), 2: ("ECON SPD", ""), 3: ("SPD/TRANS ALT", ""),
              6: (SEPARATOR, "<INDEX")},
        "R": {2: ("TO T/D", ""), 6: ("", "FORECAST>")},
    }),
    "Approach": ("APPROACH REF", {
        "L": {1: ("GROSS WT", ""), 6: (SEPARATOR, "<INDEX")},
        "R": {1: ("VREF", "")},
    }),
    "Rte": ("RTE", {
        "L": {1: ("ORIGIN", ""), 2: ("CO ROUTE", "-----"), 6: (SEPARATOR, "<INDEX")},
        "R": {1: ("DEST", "")},
    }),
    "Legs": ("RTE LEGS", {
        "L": {6: (SEPARATOR, "<INDEX")},
        "R": {6: ("", "RTE DATA>")},
    }),
}


def quoted(text):
    return '"' + text + '"'


def page_text(title, columns):
    pairs = []
    for column in ("L", "R", "C"):
        lines = columns.get(column, {})
        pairs.append([lines.get(n, ("", "")) for n in range(1, 7)])
    # Only as many pairs as the last one given: trailing empty pairs are left out.
    flat = [p for column in pairs for p in column]
    while flat and flat[-1] == ("", ""):
        flat.pop()
    rows = [quoted(title)]
    rows += [quoted(label) + "," + quoted(value) for label, value in flat]
    rows.append("END")
    return "\r\n".join(rows) + "\r\n"


def main():
    folder = os.path.join("data", "FMS", "acft", "Twinjet", "init")
    os.makedirs(folder, exist_ok=True)
    for layout, (title, columns) in PAGES.items():
        with open(os.path.join(folder, layout + ".txt"), "w", encoding="cp1252", newline="") as f:
            f.write(page_text(title, columns))


if __name__ == "__main__":
    main()
