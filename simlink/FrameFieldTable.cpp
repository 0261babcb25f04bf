/*
 * Holds the table of the frame's fields and answers which row belongs to a given frame index. A
 * caller passes an index and the engine count to At, which works out the part and the number
 * within it; Find then reads the row from an index built over the table at the first lookup. The
 * rows returned point into constant arrays, so they stay valid for the whole run, and nullptr
 * means that a field has no row. A second, smaller table lists the fields behind each value the
 * panel combines, and a separate text test recognises printed non-numbers.
 */
#include "simlink/FrameFieldTable.h"

#include <cmath>

#include "simlink/SimDataFrame.h"

namespace FrameFieldTable {

namespace {

constexpr Part G = Part::General, E = Part::Engine, T = Part::Tail;

// Where the judged ranges come from.
constexpr const char* kAltitude =
    "the lowest airfield lies 1,240 ft below the sea; no aircraft a desktop simulator flies for "
    "a panel like this one climbs past 150,000 ft";
// TAS and IAS run from -100 to 4000, the barber pole and the selected speed from 0 to 4000, so the
// tailwind part of this reason bears on the first two only. The upper end leaves about 100 kt
// above the X-15.
constexpr const char* kSpeed =
    "a few thousand knots: the fastest aircraft flown, the X-15, reached about 3,900 kt; an "
    "airspeed reads a little below zero in a tailwind on the ground";
// Unlike TAS and IAS, the ground speed may not go below 0.
constexpr const char* kGroundSpeed = "as the airspeeds: the X-15 flew about 3,900 kt";
// Serves both the actual and the selected V/S. The range is the same for climb and descent, and
// since both ends count as inside, exactly 60000 still fits while 60001 does not.
constexpr const char* kClimb = "the fastest climbs flown are about 60,000 ft/min";
// The rows end at Mach 10, well above the 6.7 reached, so the limit rejects garbage without
// cutting close to a real value.
constexpr const char* kMach = "no aircraft has flown past Mach 7 (the X-15 reached 6.7)";
// Bounds the speed as well as the distance of both receivers, four rows in all.
constexpr const char* kDme = "the four characters of the DME's text hold at most 9999";
// The limit in the row is 1,000,000 lb, not quite twice the figure given here.
constexpr const char* kFuel = "the largest airliner's tanks (the A380's) hold about 560,000 lb";
constexpr const char* kFuelWeight =
    "jet fuel weighs about 6.7 lb per US gallon and avgas 6.0: 20 leaves room for any fuel";
// The row allows 500 kt, twice this figure.
constexpr const char* kWind = "the strongest jet streams measured blow about 250 kt";
// TAT and OAT share this reason and the rounded range of -100 to 100.
constexpr const char* kAir =
    "the coldest air an aircraft meets is about -90 C (the tropical tropopause), the hottest "
    "about +60 C (a desert runway at noon)";
constexpr const char* kWeight =
    "the heaviest aircraft flown, the An-225, weighed 1,410,000 lb at take-off";

// Both ends of a range count as inside, so a heading of 360 fits as well as 0. The bank's row runs
// from -180 to 360 to take both links' conventions: a left bank of 90 degrees passes as -90 and as
// 270.
constexpr double kDeg = 360;

// Cells are filled by position: part, number, name, unit, low, high, reason, sources. Whatever a
// row leaves off takes its default, so one without limits accepts any finite number a field can
// hold up to 1e308 either way. The fuel quantity names six sources and so fills its list
// completely: no closing 0 follows, and a reader of the list must also stop after six entries.
// Numbers without a row, such as engine positions 26 to 34 or tail slots 95 to 98, give nullptr
// when looked up.
const Row kRows[] = {
    // General fields.
    {G, 3, "engine type"},
    {G, 4, "latitude", "degrees", -90, 90},
    {G, 5, "longitude", "degrees", -180, 180},
    {G, 6, "altitude", "feet", -2000, 150000, kAltitude},
    {G, 7, "radio altitude", "feet", -2000, 150000, kAltitude},
    {G, 8, "variation", "degrees", -180, 180},
    {G, 9, "on-ground flag"},
    {G, 10, "pitch", "degrees", -90, 90},
    // One link gives the bank from 0 to 360, the other from -180 to 180.
    {G, 11, "bank", "degrees", -180, kDeg},
    {G, 12, "heading", "degrees", 0, kDeg},
    {G, 13, "slip", "ball", -128, 128},
    {G, 14, "ground speed", "knots", 0, 4000, kGroundSpeed},
    {G, 15, "TAS", "knots", -100, 4000, kSpeed},
    {G, 16, "IAS", "knots", -100, 4000, kSpeed},
    {G, 17, "barber pole", "knots", 0, 4000, kSpeed},
    {G, 18, "V/S", "feet per minute", -60000, 60000, kClimb},
    {G, 19, "turn rate"},
    {G, 20, "NAV 1 glideslope flag"},
    {G, 21, "NAV 1 TO/FROM"},
    {G, 22, "NAV 1 deviation", "signed byte", -128, 127},
    {G, 23, "NAV 1 radial", "degrees", 0, kDeg},
    {G, 24, "NAV 1 glideslope", "signed byte", -128, 127},
    {G, 25, "NAV 1 heading", "degrees"},
    {G, 26, "NAV 2 back course"},
    {G, 27, "NAV 2 TO/FROM"},
    {G, 28, "NAV 2 deviation", "signed byte", -128, 127},
    {G, 29, "NAV 2 radial", "degrees", 0, kDeg},
    {G, 30, "outer marker"},
    {G, 31, "middle marker"},
    {G, 32, "inner marker"},
    {G, 33, "DME 1", "nautical miles", 0, 9999, kDme},
    {G, 34, "DME 1 speed", "knots", 0, 9999, kDme},
    {G, 35, "DME 2", "nautical miles", 0, 9999, kDme},
    {G, 36, "DME 2 speed", "knots", 0, 9999, kDme},
    {G, 37, "ADF bearing", "degrees", 0, kDeg},
    // A tank holds between empty and its capacity.
    {G, 38, "left auxiliary tank", "percent of capacity", 0, 100},
    {G, 39, "right auxiliary tank", "percent of capacity", 0, 100},
    {G, 40, "left main tank", "percent of capacity", 0, 100},
    {G, 41, "right main tank", "percent of capacity", 0, 100},
    {G, 42, "centre tank", "percent of capacity", 0, 100},
    {G, 43, "fuel quantity", "pounds", 0, 1000000, kFuel, {38, 39, 40, 41, 42, 44}},
    {G, 44, "fuel weight", "pounds per US gallon", 0, 20, kFuelWeight},
    // The engine blocks: their units differ by engine type, so they carry no range.
    {E, 1, "EPR"},
    {E, 2, "N1"},
    {E, 3, "N2"},
    {E, 4, "MAP"},
    {E, 5, "OIL P"},
    {E, 6, "OIL T"},
    {E, 7, "EGT"},
    {E, 8, "FF"},
    {E, 9, "CHT"},
    {E, 10, "ITT"},
    {E, 11, "PROP RPM"},
    {E, 12, "TORQUE"},
    {E, 13, "OIL QTY"},
    {E, 14, "VIB"},
    {E, 15, "HYD P"},
    {E, 16, "HYD QTY"},
    {E, 17, "FUEL P"},
    {E, 18, "CARB HEAT"},
    {E, 19, "MAGNETO"},
    {E, 20, "THROTTLE"},
    {E, 21, "FUEL USED"},
    {E, 22, "ROTOR"},
    {E, 23, "MIXTURE"},
    {E, 24, "GEN VOLTS"},
    {E, 25, "GEN AMPS"},
    // The tail, by slot.
    {T, 79, "COM 1", "megahertz"},
    {T, 80, "NAV 1 frequency", "megahertz"},
    {T, 81, "NAV 2 frequency", "megahertz"},
    {T, 82, "ADF frequency", "kilohertz"},
    {T, 83, "transponder"},
    {T, 84, "NAV 1 course", "degrees", 0, kDeg},
    {T, 85, "NAV 2 course", "degrees", 0, kDeg},
    {T, 86, "COM 2", "megahertz"},
    {T, 87, "DME selector"},
    {T, 88, "HSI source"},
    {T, 89, "first officer's altimeter setting", "hectopascals"},
    {T, 90, "ADF card", "degrees"},
    {T, 91, "COM 1 standby", "megahertz"},
    {T, 92, "COM 2 standby", "megahertz"},
    {T, 93, "NAV 1 standby", "megahertz"},
    {T, 94, "NAV 2 standby", "megahertz"},
    {T, 99, "elevator"},
    {T, 100, "aileron"},
    {T, 101, "aileron trim"},
    {T, 102, "rudder"},
    {T, 103, "rudder trim"},
    {T, 104, "flap lever"},
    {T, 105, "spoilers"},
    {T, 106, "magnetos"},
    {T, 107, "magneto ident"},
    {T, 108, "lights"},
    {T, 109, "strobes"},
    {T, 110, "gear lever"},
    {T, 111, "tank selector"},
    {T, 112, "parking brakes"},
    {T, 113, "pitot heat"},
    {T, 114, "carburettor heat"},
    {T, 115, "TAT", "degrees Celsius", -100, 100, kAir},
    {T, 116, "elevator trim"},
    {T, 117, "altimeter setting", "hectopascals"},
    {T, 118, "simulator altimeter setting", "hectopascals"},
    {T, 119, "panel lights"},
    {T, 120, "navigation lights"},
    {T, 121, "OAT", "degrees Celsius", -100, 100, kAir},
    {T, 122, "fuel temperature", "degrees Celsius"},
    {T, 123, "fuel selector 1"},
    {T, 124, "fuel selector 2"},
    {T, 125, "wind direction", "degrees", 0, kDeg},
    {T, 126, "wind speed", "knots", 0, 500, kWind},
    {T, 127, "wind top altitude", "feet"},
    {T, 128, "autopilot modes 1"},
    {T, 129, "autopilot modes 2"},
    {T, 130, "autopilot modes 3"},
    {T, 131, "selected altitude", "feet", -2000, 150000, kAltitude},
    {T, 132, "selected heading", "degrees", 0, kDeg},
    {T, 133, "selected course", "degrees"},
    {T, 134, "selected Mach", "Mach", 0, 10, kMach},
    {T, 135, "selected speed", "knots", 0, 4000, kSpeed},
    {T, 136, "selected V/S", "feet per minute", -60000, 60000, kClimb},
    {T, 137, "selected RPM"},
    {T, 138, "Mach", "Mach", 0, 10, kMach},
    {T, 139, "flaps left"},
    {T, 140, "flaps right"},
    // A leg's travel as the simulator gives it: 0 up to 16383 down.
    {T, 141, "gear nose", "travel", 0, 16383},
    {T, 142, "gear left", "travel", 0, 16383},
    {T, 143, "gear right", "travel", 0, 16383},
    {T, 144, "panel selection"},
    {T, 145, "clock hours", "hours", 0, 23},
    {T, 146, "clock minutes", "minutes", 0, 59},
    {T, 147, "clock seconds", "seconds", 0, 59},
    // The hour with the minutes as hundredths.
    {T, 148, "GMT", "hours", 0, 24},
    {T, 149, "flight director switch"},
    {T, 150, "flight director pitch", "degrees"},
    {T, 151, "flight director bank", "degrees"},
    {T, 152, "gross weight", "pounds", 0, 2000000, kWeight},
    {T, 153, "gyro drift", "degrees", 0, kDeg},
    {T, 154, "suction"},
    {T, 155, "compass angle", "degrees"},
    {T, 156, "first officer's HSI source"},
    {T, 157, "controls bar lamp 63"},
    {T, 158, "controls bar lamp 62"},
    {T, 159, "controls bar lamp 57"},
    {T, 160, "annunciator slot 160"},
    {T, 162, "decision height", "feet"},
    {T, 163, "RMI pointer 1 selector"},
    {T, 164, "first officer's RMI pointer 1 selector"},
    {T, 165, "RMI pointer 2 selector"},
    {T, 166, "first officer's RMI pointer 2 selector"},
    {T, 167, "NAV 2 glideslope"},
    {T, 168, "NAV 2 glideslope flag"},
    {T, 172, "FMS LNAV criteria"},
    {T, 173, "FMS crossing latitude", "degrees"},
    {T, 174, "FMS crossing longitude", "degrees"},
    {T, 176, "FMS phase of flight"},
    {T, 177, "FMS distance to the active waypoint", "nautical miles"},
    {T, 178, "FMS course to the active waypoint", "degrees"},
    // The flight-mode annunciations: texts.
    {T, 179, "thrust mode annunciation"},
    {T, 180, "roll mode annunciation"},
    {T, 181, "pitch mode annunciation"},
    {T, 182, "armed roll mode annunciation"},
    {T, 183, "armed pitch mode annunciation"},
    {T, 184, "CWS roll annunciation"},
    {T, 185, "CWS pitch annunciation"},
    {T, 186, "autopilot status annunciation"},
    {T, 187, "minimums", "feet"},
    {T, 188, "FMS active waypoint"},
    {T, 189, "left EFIS VOR/ADF switch"},
    {T, 190, "right EFIS VOR/ADF switch"},
    {T, 191, "ND range"},
    {T, 192, "EFIS analog switch"},
    {T, 193, "ND mode"},
    {T, 194, "EFIS switch 69"},
    {T, 195, "EFIS switch 70"},
    {T, 196, "ND airports"},
    {T, 197, "EFIS switch 75"},
    {T, 198, "EFIS switch 76"},
    {T, 199, "EFIS switch 77"},
    {T, 200, "ND stations"},
    {T, 201, "ND waypoints"},
    {T, 202, "EFIS switch 71"},
    {T, 203, "ADF 2 frequency", "kilohertz"},
    {T, 204, "ADF 2 bearing", "degrees", 0, kDeg},
    {T, 206, "GPS switch"},
    {T, 207, "autobrake"},
    {T, 208, "battery switch"},
    {T, 209, "avionics switch"},
    {T, 210, "autofeather"},
    {T, 211, "propeller sync"},
    {T, 212, "ASI pressure"},
    {T, 213, "battery volts", "volts"},
    {T, 214, "total load amps", "amperes"},
    {T, 215, "battery load", "amperes"},
    {T, 216, "main bus volts", "volts"},
    {T, 217, "main bus amps", "amperes"},
    {T, 218, "avionics bus volts", "volts"},
    {T, 219, "avionics bus amps", "amperes"},
    {T, 220, "hot battery bus volts", "volts"},
    {T, 221, "hot battery bus amps", "amperes"},
    {T, 222, "battery bus volts", "volts"},
    {T, 223, "battery bus amps", "amperes"},
    {T, 224, "ADF failure flag"},
    {T, 225, "airspeed failure flag"},
    {T, 226, "altimeter failure flag"},
    {T, 227, "attitude failure flag"},
    {T, 228, "COM 1 gate"},
    {T, 229, "COM 2 gate"},
    {T, 230, "compass failure flag"},
    {T, 233, "fuel gauge failure flag"},
    {T, 234, "heading indicator failure flag"},
    {T, 235, "VOR 1 failure flag"},
    {T, 236, "VOR 2 failure flag"},
    {T, 238, "transponder gate"},
    {T, 239, "turn coordinator failure flag"},
    {T, 241, "V/S failure flag"},
    {T, 244, "flap increment", "lever travel"},
};

// The order must match the enumerators of Worked, because Of uses the enumerator's value as the
// array position. General and tail numbers can share one source list since they never overlap: in
// {12, 84, 22}, 12 and 22 are general fields and 84 is a tail slot. The unused cells are 0 and end
// the list.
const WorkedRow kWorked[] = {
    {Worked::CoursePointer, "the ND's course pointer", {12, 84}},
    {Worked::CourseDeviation, "the ND's deviation bar", {12, 84, 22}},
    {Worked::TimeOfDay, "the time of day", {148, 147}},
    {Worked::DirectorCommands, "the flight director's commands", {149, 150, 151}},
    {Worked::GearPosition, "the gear position", {141, 142, 143}},
};

}  // namespace

std::span<const Row> Rows() {
    return kRows;
}

namespace {
// The rows by part and number, so that a frame's every field finds its row at once.
struct Index {
    // Each array is one longer than its part's highest number, so that a row's number is its
    // position without any offset. A new row numbered past 44, 34 or 244 needs the array and the
    // matching check in Slot enlarged together.
    const Row* general[45] = {};
    const Row* engine[35] = {};
    const Row* tail[245] = {};
    Index() {
        // Slot returns a reference, so this assignment stores the row's address in the array cell.
        // If two rows had the same part and number, the later one would win; a row out of range
        // would land in the spare cell and never be found.
        for (const Row& r : kRows) Slot(r.part, r.n) = &r;
    }
    // Used for filling and for reading alike, which is why it hands out the cell itself and not
    // the pointer in it.
    const Row*& Slot(Part part, int32_t n) {
        // Static because a reference to it leaves the function.
        static const Row* none = nullptr;
        switch (part) {
            case Part::General:
                if (n >= 0 && n < 45) return general[n];
                break;
            case Part::Engine:
                if (n >= 0 && n < 35) return engine[n];
                break;
            case Part::Tail:
                if (n >= 0 && n < 245) return tail[n];
                break;
        }
        // Emptied on each miss, since a caller can write through the returned reference; otherwise
        // a row stored there would turn up as the answer to a later miss.
        none = nullptr;
        return none;
    }
};
Index& Rowed() {
    // Built when first asked for, by which time the constant table it points into is ready.
    static Index index;
    return index;
}
}  // namespace

// A number in range but without a row, such as engine position 26, finds an empty cell; one out of
// range, such as 35, takes the miss path. Both give nullptr.
const Row* Find(Part part, int32_t n) {
    return Rowed().Slot(part, n);
}

const Row* At(int32_t index, int32_t engines) {
    // Indices up to 44 mean the same field whatever the engine count. Negative ones also come this
    // way and end as nullptr through the range check in Slot.
    if (index <= 44) return Find(Part::General, index);
    // The row is chosen by position within a block, not by engine, so the same value of every
    // engine shares one row: position 2 is N1 for each of them.
    if (SimDataFrame::InEngineBlocks(index, engines))
        return Find(Part::Engine, SimDataFrame::EngineFieldAt(index).position);
    // Where the tail begins depends on the number of engine blocks, so the index is turned into a
    // fixed slot first.
    return Find(Part::Tail, SimDataFrame::TailSlot(index, engines));
}

bool IsNoNumberText(std::string_view t) {
    // Only the local view is shortened, and by one sign at most.
    if (t.starts_with('-')) t.remove_prefix(1);
    // The length check comes first so that the reads at 0 and 2 and the cut at 3 stay inside the
    // text. Position 1 is deliberately left untested, as it holds the decimal separator: "1.#INF"
    // and "1,#INF" both pass.
    if (t.size() < 5 || t[0] != '1' || t[2] != '#') return false;
    const std::string_view what = t.substr(3);
    // The remainder must match exactly, capitals included: "-1.#IND" leaves "IND" and is
    // recognised, while "1.#IN" is long enough but leaves "IN" and is not.
    return what == "IND" || what == "INF" || what == "QNAN";
}

const WorkedRow& Of(Worked what) {
    // No range check is made, so the argument must be one of the named enumerators.
    return kWorked[static_cast<size_t>(what)];
}

std::span<const WorkedRow> WorkedRows() {
    return kWorked;
}

}  // namespace FrameFieldTable
