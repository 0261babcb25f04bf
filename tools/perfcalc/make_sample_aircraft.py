#!/usr/bin/env python3
"""Writes the sample aircraft "Twinjet" (data/FMS/acft/Twinjet/): its aircraft file and every
performance table the calculations read.

The numbers come from a small model of our own of a twin-engine jet airliner of about 70 t,
written down in the functions below (smooth curves chosen to give plausible figures over the
envelope); they are not taken from any manufacturer's or product's tables.

Run: tools/perfcalc/make_sample_aircraft.py [OUTPUT_FOLDER]
"""
import math
import os
import sys

NAME = "Twinjet"

# --- Weights (kg) ---------------------------------------------------------------------------
DOW = 41000
TABLE_WEIGHT_LOW = 45000    # V1/VR grow from here
TABLE_WEIGHT_HIGH = 62000   # stall speeds are given at this weight
TABLE_WEIGHT_CC_LOW = 50000  # climb fuel and fuel flow tables, light
TABLE_WEIGHT_CC_HIGH = 70000  # ... heavy
TABLE_WEIGHT_TAS = 60000     # cruise TAS table weight


def stall_ias(flap):
    """Stall IAS (kt) at TABLE_WEIGHT_HIGH over flap angle (deg)."""
    return 0.012 * flap * flap - 1.3 * flap + 135


def max_cruise_level(weight, dev):
    """Highest cruise level (FL) for a weight (kg) and ISA deviation at FL250 (deg C)."""
    base = 410 - 2.6 * (weight - 45000) / 1000
    return base - 0.15 * dev - 0.01 * dev * dev


def climb_fuel_light(fl, dev):
    """Fuel (kg) to climb to a level at the light table weight."""
    return (0.008 * fl * fl + 1.0 * fl + 50) * (1 + 0.004 * dev + 0.0001 * dev * dev)


def fuel_flow_light(fl, dev):
    """Cruise fuel flow per engine (kg/h) at the light table weight."""
    return (900 + 750 * math.exp(-(fl - 100) / 160)) * (1 + 0.003 * dev)


def takeoff_n1(elev, oat):
    return 90 + 0.5 * elev / 1000 + 0.10 * oat - 0.0025 * oat * oat


def climb_n1(fl, tat):
    return 89 + 0.008 * fl + 0.05 * tat - 0.0005 * tat * tat


def goaround_n1(elev, temp):
    return 93 + 0.4 * elev / 1000 + 0.08 * temp - 0.002 * temp * temp


# Cruise TAS (kt) by level; climb and descent profile TAS (kt) by level: first speed above the
# transition level, second below it.
CRUISE_TAS = [(100, 330), (150, 360), (200, 390), (250, 420), (290, 440), (330, 450),
              (350, 452), (370, 450), (410, 445)]
CLIMB_PROFILE = [(50, 270, 262), (100, 292, 282), (150, 360, 350), (200, 392, 384),
                 (250, 428, 420), (300, 446, 440), (350, 436, 434), (370, 436, 434),
                 (410, 436, 434)]
DESCENT_PROFILE = [(50, 270, 262), (100, 292, 282), (150, 350, 340), (200, 375, 366),
                   (250, 405, 398), (300, 440, 432), (350, 450, 444), (400, 447, 442)]

ACF = [
    ("General", [
        ("Name", NAME), ("FSName", "Skyrend Twinjet"), ("Rating1", "TO"), ("Rating2", "TO-1"),
        ("Rating3", "TO-2"), ("ThrustUnit", "N1"), ("ProcExe", ""),
        ("TaxiFuel", 200), ("HoldingFuel", 2200), ("ApproachFuel", 200),
        ("AFuel", 0.0003), ("BFuel", 5.6), ("CFuel", 600),
        ("AStallIas", 0.012), ("BStallIas", -1.3), ("CStallIas", 135),
        ("CorrCruiseIasForWeight", 0.000001)]),
    ("Weights", [
        ("DryOperatingWeight", DOW), ("TableWeightTakeoff", 65000),
        ("TableWeightLow", TABLE_WEIGHT_LOW), ("TableWeightHigh", TABLE_WEIGHT_HIGH),
        ("TableWeightCCLow", TABLE_WEIGHT_CC_LOW), ("TableWeightCCHigh", TABLE_WEIGHT_CC_HIGH),
        ("TableWeightTas", TABLE_WEIGHT_TAS)]),
    ("TakeOff", [
        ("TakeOffFlap1", 5), ("TakeOffFlap2", 15), ("TakeOffFlap3", 1), ("TakeOffPitch", 15),
        ("AddSafetyIas", 10),
        ("BVeeOneTakeOffFlap1", 0.0014), ("CVeeOneTakeOffFlap1", 120),
        ("BVeeOneTakeOffFlap2", 0.0011), ("CVeeOneTakeOffFlap2", 114),
        ("BVeeOneTakeOffFlap3", 0.0015), ("CVeeOneTakeOffFlap3", 124),
        ("BVeeRotateTakeOffFlap1", 0.0015), ("CVeeRotateTakeOffFlap1", 124),
        ("BVeeRotateTakeOffFlap2", 0.0012), ("CVeeRotateTakeOffFlap2", 118),
        ("BVeeRotateTakeOffFlap3", 0.0016), ("CVeeRotateTakeOffFlap3", 128),
        ("AddManSpeedFlap0", 70), ("AddManSpeedFlap1", 50), ("AddManSpeedFlap2", 40),
        ("AddManSpeedFlap5", 30), ("AddManSpeedFlap10", 30), ("AddManSpeedFlap15", 20),
        ("AddManSpeedFlap25", 10)]),
    ("Climb", [
        ("ClimbFuelTOC", 11), ("CorFacClimbDistanceForLevel", -70),
        ("CorFacClimbDistanceForTemp", 0.01), ("CorrFacClimbFuelHighHot", 0.01),
        ("AEstimatedClimbFuel", 0.006), ("BEstimatedClimbFuel", 2.5),
        ("CEstimatedClimbFuel", 100),
        ("AInterpolClimbFuelCorr", 0.05), ("BInterpolClimbFuelCorr", -0.05),
        ("CInterpolClimbFuelCorr", 1),
        ("ClimbIasLowSegment", 250), ("ClimbIasHighSegment", 290), ("ClimbMach", 0.76)]),
    ("Cruise", [
        ("InitialCruiseDist", 450), ("DistanceInitialCruiseLevel", 450)]
        + [(f"{c}WeightPerc{p}LimitCruiseLevel", v)
           for p, base in ((79, 405), (82, 398), (86, 390), (91, 378), (95, 368), (100, 355))
           for c, v in (("A", 0), ("B", -0.15), ("C", base))]
        + [("ACalcCruiseLevel", -0.0012), ("BCalcCruiseLevel", 1.2), ("CCalcCruiseLevel", 60),
           ("CruiseMach", 0.78)]),
    ("Descent", [
        ("DescentIasLowSegment", 250), ("DescentIasHighSegment", 280), ("DescentMach", 0.78)]),
    ("Approach", [
        ("ApproachFlap1", 15), ("ApproachFlap2", 30), ("AddApproachIAS0", 20),
        ("AddApproachIAS1", 10), ("AddApproachIAS2", 5), ("ApproachThrustFlap0", 55),
        ("ApproachThrustFlap1", 60), ("ApproachThrustFlap2", 64), ("ApproachThrustFlap3", 68),
        ("AltAglFlap2", 2000), ("AltAglFlap3", 1500)]),
    ("Landing", [
        ("LandingFlap1", 30), ("LandingFlap2", 40),
        ("ALandingDistanceFlap2", 0.0000004), ("BLandingDistanceFlap2", 0.012),
        ("CLandingDistanceFlap2", 300),
        ("ALandingDistanceFlap3", 0.0000004), ("BLandingDistanceFlap3", 0.011),
        ("CLandingDistanceFlap3", 280),
        ("MaxDestinationHeadwind", 40), ("MaxDestinationCrosswind", 33),
        ("LandingHeadwindExtensionFlap0", 0), ("LandingHeadwindExtensionFlap2", 0),
        ("LandingHeadwindExtensionFlap3", 0), ("LandingTailwindExtensionFlap0", 10),
        ("LandingTailwindExtensionFlap2", 8), ("LandingTailwindExtensionFlap3", 7),
        ("TresholdWindCorrectionOn", 1), ("WindCorrectionDivider", 2),
        ("LandingAltitudeExtensionFlap0", 4), ("LandingAltitudeExtensionFlap2", 3),
        ("LandingAltitudeExtensionFlap3", 3), ("AltAglFlare", 30), ("AddRefIas", 5)]),
    ("Limits", [
        ("MaxZeroFuel", 58000), ("MaxTaxi", 70400), ("MaxLanding", 62000),
        ("MaxTakeoff", 70000), ("MaxFuel", 19000), ("MaxTakeOffElevation", 9000),
        ("MaxTakeOffLandingTemp", 50), ("MinTakeoffTemp", -40), ("MinTripDist", 50),
        ("MaxInitialCruiseLevel", 370)]),
    ("ApConfig", [
        ("TurnRangeVor", 5), ("TurnRangeWpt", 3), ("ControlFactor", 0.2),
        ("MaxBankCourseDeviation", 10), ("BankLimitLowAltitude", 8),
        ("BankLimitHighAltitude", 30)]),
]


def number(v):
    if isinstance(v, float):
        text = f"{v:.7g}"
        return text if "e" not in text else f"{v:.10f}".rstrip("0")
    return str(v)


def fitted(keys, args, fn):
    """Fitted table: header, key line, one row per argument (at most 6)."""
    assert len(args) <= 6
    lines = [f"{len(keys)}, {len(args)}", ", ".join(str(k) for k in keys)]
    for a in args:
        lines.append(", ".join([str(a)] + [str(round(fn(k, a))) for k in keys]))
    return lines


def write(folder, ext, lines):
    with open(os.path.join(folder, f"{NAME}.{ext}"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "data", "FMS", "acft", NAME)
    os.makedirs(folder, exist_ok=True)

    acf = []
    for section, keys in ACF:
        acf.append(f"[{section}]")
        acf += [f"{k}={number(v)}" for k, v in keys]
        acf.append("")
    write(folder, "acf", acf)

    devs = [0, 5, 10, 15, 20, 25]
    levels = [100, 150, 200, 250, 290, 330, 370, 410]
    write(folder, "cwl", fitted([45000, 50000, 55000, 60000, 65000, 70000], devs,
                                lambda w, d: max_cruise_level(w, d)))
    write(folder, "cfl", fitted(levels, devs, climb_fuel_light))
    write(folder, "cfh", fitted(levels, devs, lambda fl, d: 1.5 * climb_fuel_light(fl, d)))
    write(folder, "ffl", fitted(levels, devs, fuel_flow_light))
    write(folder, "ffh", fitted(levels, devs, lambda fl, d: 1.22 * fuel_flow_light(fl, d)))
    write(folder, "tn1", fitted([0, 2000, 4000, 6000, 8000], [-30, -10, 0, 15, 30, 45],
                                takeoff_n1))
    write(folder, "cn1", fitted([0, 100, 200, 300, 350, 400], [-50, -30, -10, 10, 30, 50],
                                climb_n1))
    write(folder, "gn1", fitted([0, 2000, 4000, 6000, 8000], [-30, -10, 0, 15, 30, 45],
                                goaround_n1))
    write(folder, "csp", [f"{len(CRUISE_TAS)}, 0"] + [f"{l}, {s}" for l, s in CRUISE_TAS])
    write(folder, "clsp", [f"{len(CLIMB_PROFILE)}, 0"] +
          [f"{l}, {a}, {b}" for l, a, b in CLIMB_PROFILE])
    write(folder, "dsp", [f"{len(DESCENT_PROFILE)}, 0"] +
          [f"{l}, {a}, {b}" for l, a, b in DESCENT_PROFILE])


if __name__ == "__main__":
    main()
