/*
 * Holds the labels of a one-engine flight-data frame and turns them into two arrays indexed by
 * slot, one general and one for an engine block, built on first use. Filling a list walks one of
 * the arrays and stores the slot as item data, so a chosen row leads back to its slot wherever
 * sorting puts it. The token function then moves a slot to its place in a frame of several
 * engines. The slot field alone decides the place; the number inside a text plays no part.
 */
#include "setup/SimVariableCatalogue.h"

#include <algorithm>
#include <string_view>

#include "platform/forms/ListControl.h"
#include "shell/modMain.h"

namespace setup {

namespace {

// The slot indexes the slot array directly, so it has to stay below kSimVariableSlots. It may
// differ from the number in the text: "Ap Altitude, 140" has slot 131, and 131 is what a list
// stores.
struct Entry {
    int slot;
    std::string_view text;
};

// Slots 2 to 44: the frame's fixed tokens; 38 to 44 carry the prefix "Fuel: ".
constexpr Entry kFixed[] = {
    {2, "None, 0"},
    {3, "Engine Type, 3"},
    {4, "Latitude, 4"},
    {5, "Longitude, 5"},
    {6, "Altitude, 6"},
    {7, "Height MSL, 7"},
    {8, "Mag Variation, 8"},
    {9, "On Ground, 9"},
    {10, "Pitch, 10"},
    {11, "Bank, 11"},
    {12, "Heading, 12"},
    {13, "Ball, 13"},
    {14, "Groundspeed, 14"},
    {15, "True airspeed, 15"},
    {16, "Indicated airspeed, 16"},
    {17, "Barber pole, 17"},
    {18, "Vertical speed, 18"},
    {19, "Turning rate, 19"},
    {20, "Vor1 GS Active, 20"},
    {21, "Vor1 To-From, 21"},
    {22, "Vor1 Needle, 22"},
    {23, "Vor1 radial, 23"},
    {24, "GS Needle, 24"},
    {25, "Vor1 Heading, 25"},
    {26, "Vor2 BC Flags, 26"},
    {27, "Vor2 To-From, 27"},
    {28, "Vor2 Needle, 28"},
    {29, "Vor2 radial, 29"},
    {30, "Vor1 Outer Marker, 30"},
    {31, "Vor1 Middle Marker, 31"},
    {32, "Vor1 Inner Marker, 32"},
    {33, "DME1, 33"},
    {34, "DME1 speed, 34"},
    {35, "DME2, 35"},
    {36, "DME2 speed, 36"},
    {37, "ADF direction, 37"},
};

// Kept without the prefix, which Put adds: slot 40 becomes "Fuel: Main Fuel L %, 40" and is listed
// as "Fuel: Main Fuel L %".
constexpr Entry kFuel[] = {
    {38, "Aux Fuel L %, 38"},  {39, "Aux Fuel R %, 39"},  {40, "Main Fuel L %, 40"},
    {41, "Main Fuel R %, 41"}, {42, "Center Fuel %, 42"}, {43, "Tot Fuel %, 43"},
    {44, "Weight, 44"},
};

// The frame's tail as it stands in a frame of one engine.
constexpr Entry kTail[] = {
    {79, "Com 1, 79"},
    {80, "Nav 1, 80"},
    {81, "Nav 2, 81"},
    {82, "ADF, 82"},
    {83, "Transponder, 83"},
    {84, "Vor 1 OBS, 84"},
    {85, "Vor 2 OBS, 85"},
    {86, "Com 2, 86"},
    {87, "DME status, 87"},
    {88, "HSI-Vor, 88"},
    {89, "Reserved, 89"},
    {90, "ADF card, 90"},
    {91, "Com 1 Sec, 91"},
    {92, "Com 2 Sec, 92"},
    {93, "Nav 1 Sec, 93"},
    {94, "Nav 2 Sec, 94"},
    {95, "ADF Sec, 95"},
    {96, "Nav 1 ID, 96"},
    {97, "Nav 2 ID, 97"},
    {98, "ADF ID, 98"},
    {99, "Elevator, 99"},
    {100, "Aileron, 100"},
    {101, "Aileron trim, 101"},
    {102, "Rudder, 102"},
    {103, "Rudder trim, 103"},
    {104, "Flaps, 104"},
    {105, "Spoilers, 105"},
    {106, "Magnetos, 106"},
    {107, "Magneto ID, 107"},
    {108, "Lights, 108"},
    {109, "Strobes, 109"},
    {110, "Gear, 110"},
    {111, "Tank selector, 111"},
    {112, "Parking brakes, 112"},
    {113, "Pitot, 113"},
    {114, "Carburetor Heat, 114"},
    {115, "Total air temperature, 115"},
    {116, "Trim, 116"},
    {117, "Altitude set, 117"},
    {118, "Current barometric setting, 118"},
    {119, "Panel lights, 119"},
    {120, "Navigation Lights, 120"},
    {121, "Outboard air temperature, 121"},
    {122, "Fuel temperature, 122"},
    {123, "Fuel selector 1 (Avionel), 123"},
    {124, "Fuel selector 2 (Avionel, 124"},
    {125, "Wind direction, 125"},
    {126, "Wind speed, 126"},
    {127, "Wind top altitude, 127"},
    {131, "Ap Altitude, 140"},
    {132, "Ap Heading, 141"},
    {133, "Ap Crs, 142"},
    {134, "Ap Mach, 143"},
    {135, "Ap Ias, 144"},
    {136, "Ap Vertical speed, 145"},
    {137, "Ap RPM, 146"},
    {138, "Mach, 147"},
    {139, "Flaps L, 148"},
    {140, "Flaps R, 149"},
    {141, "Gear N, 150"},
    {142, "Gear L, 151"},
    {143, "Gear R, 152"},
    {144, "Panel swap, 153"},
    {145, "Time hours, 154"},
    {146, "Time minutes, 155"},
    {147, "Time seconds, 156"},
    {148, "GMTime, 157"},
    {149, "FD active, 158"},
    {150, "FD pitch, 159"},
    {151, "FD bank, 160"},
    {152, "Gross weight, 161"},
    {153, "Gyro chart, 162"},
    {154, "Suction, 163"},
    {156, "Baro_second, 165"},
    {206, "GPS Switch, 166"},
    {207, "Autobrake, 167"},
    {208, "Battery Switch 168"},
    {209, "Avionics, 169"},
    {210, "Autofeather, 170"},
    {211, "Prop Sync, 171"},
    {212, "Asi Pressure, 172"},
    {213, "Battery_voltage, 173"},
    {214, "Total_load_amps, 174"},
    {215, "Battery_load, "},
    {216, "Main_bus_voltage, 175"},
    {217, "Main_bus_amps, 176"},
    {218, "Avionics_bus_voltage, 177"},
    {219, "Avionics_bus_amps, 178"},
    {220, "Hot_battery_bus_voltage, 179"},
    {221, "Hot_battery_bus_amps, 180 "},
    {222, "Battery_bus_voltage, 181"},
    {223, "Battery_bus_amps, 182"},
    {245, "Ap Hold Ias by pitch, 171"},
    {246, "Ap Hold Alt, 172"},
    {247, "Ap Hold Glideslope, 173"},
    {248, "Ap Hold Attitude, 174"},
    {249, "Ap Hold Backcourse, 175"},
    {250, "Ap Hold Heading, 176"},
    {251, "Ap Hold Localizer, 177"},
    {252, "Ap Hold Ias, 178"},
    {253, "Ap Master, 179"},
    {254, "CMD Left, 180"},
    {255, "CWS Left, 181"},
    {256, "CMD Right, 182"},
    {257, "Ap Hold Nav1, 183"},
    {258, "Ap Hold VS, 184"},
    {259, "Ap Hold N1, 185"},
    {260, "CWS Right, 186"},
    {261, "Auto Throttle, 187"},
    {262, "TOGA, 187"},
    {263, "Yaw damper, 189"},
    {264, "Ap Hold Mach, 190"},
    {265, "CO, 191"},
    {266, "LNAV, 192"},
    {267, "VNAV, 193"},
    {268, "LVLCHG, 194"},
    {269, "APP, 195"},
    {270, "Ap Wing Leveler, 196"},
};

// The 34 fields of an engine block; 70 to 76 carry no prefix.
constexpr Entry kEngine[] = {
    {45, "EPR, 45"},
    {46, "RPM 1, 46"},
    {47, "RPM 2, 47"},
    {48, "Manifold pressure, 48"},
    {49, "Oil pressure, 49"},
    {50, "Oil temperature, 50"},
    {51, "Exhaust gas temperature, 51"},
    {52, "Fuel flow per engine, 52"},
    {53, "Cylinder head Temperature, 53"},
    {54, "Interstate turbine temperature, 54"},
    {55, "Propellor RPM, 55"},
    {56, "Torque, 56"},
    {57, "Oil quantity, 57"},
    {58, "Vibration, 58"},
    {59, "Hydraulic pressure, 59"},
    {60, "Hydraulic quantity, 60"},
    {61, "Fuel pressure, 61"},
    {62, "Carburetor heat, 62"},
    {63, "Magneto, 63"},
    {64, "Throttle, 64"},
    {65, "Fuel used, 65"},
    {66, "Rotor, 66"},
    {67, "Mixture, 67"},
    {68, "Generator/Alternator voltage, 68"},
    {69, "Generator/Alternator amps, 69"},
    {70, "Engines Reserved, 70"},
    {71, "Engines Reserved, 71"},
    {72, "Engines Reserved, 72"},
    {73, "Engines Reserved, 73"},
    {74, "Engines Reserved, 74"},
    {75, "Engines Reserved, 75"},
    {76, "Engines Reserved, 76"},
    {77, "N1 target, 77"},
    {78, "EPR target, 78"},
};

// The entries from here to slot 76 have texts that already begin with "Engines", so Engines() adds
// nothing to them.
constexpr int kFirstReservedEngineSlot = 70;
constexpr int kLastReservedEngineSlot = 76;
// Up to this slot a variable has the same place in a frame whatever the number of engines.
constexpr int kLastFixedSlot = 44;
// Has to agree with kEngine, whose slots run from 45 to 78: 78 - 45 + 1 = 34.
constexpr int kEngineBlockFields = 34;

using Slots = std::array<std::string, kSimVariableSlots>;

// The array size is deduced, so a table can grow without a count to keep in step. An entry
// overwrites whatever its slot held before.
template <size_t N>
void Put(Slots& s, const Entry (&entries)[N], std::string_view prefix = {}) {
    for (const Entry& e : entries)
        s[static_cast<size_t>(e.slot)] = std::string(prefix) + std::string(e.text);
}

// The three tables share no slot, so their order does not matter. Slots 45 to 78, the engine
// block, stay empty here and are therefore left out of the general list.
Slots General() {
    Slots s;
    Put(s, kFixed);
    Put(s, kFuel, "Fuel: ");
    Put(s, kTail);
    return s;
}

// Fills slots 45 to 78 and leaves the others empty, so the engine list shows engine fields and
// nothing else.
Slots Engines() {
    Slots s;
    for (const Entry& e : kEngine) {
        const bool reserved =
            e.slot >= kFirstReservedEngineSlot && e.slot <= kLastReservedEngineSlot;
        s[static_cast<size_t>(e.slot)] = (reserved ? "" : "Engines: ") + std::string(e.text);
    }
    return s;
}

}  // namespace

// Both arrays are built on the first call, whichever list is asked for, and the reference stays
// valid for the rest of the run.
const Slots& SimVariableSlots(int16_t engineList) {
    static const Slots general = General();
    static const Slots engines = Engines();
    return engineList == 0 ? general : engines;
}

// Slot 79 gives token 79 with one engine, 79 + 34 = 113 with two and 79 + 3 x 34 = 181 with four.
// A count of zero or less is taken as one engine, so the shift is never negative.
int SimVariableToken(int slot, int engines) {
    if (slot <= kLastFixedSlot) return slot;
    return slot + kEngineBlockFields * (std::max(engines, 1) - 1);
}

}  // namespace setup

namespace modMain {

// The walk goes on to slot 367 although the tables end at 270; the slots beyond are empty and add
// no row.
void FillSimVariableList(forms::ListControl& list, int16_t engineList) {
    const auto& slots = setup::SimVariableSlots(engineList);
    list.Clear();
    for (int j = setup::kFirstListedSlot; j <= setup::kLastListedSlot; ++j) {
        // Splitting works on a copy, because the slot arrays are const and shared by later calls.
        std::string text = slots[static_cast<size_t>(j)];
        const std::string label = NextField(text, ',');
        // Gaps in the tables, such as slots 128 to 130, have no label and must not become blank
        // rows.
        if (label.empty()) continue;
        list.AddItem(label);
        // In a sorted list the new row need not be the last one, so the slot is attached through
        // NewIndex. Attached to the wrong row, it would bind a needle to another variable.
        list.SetItemData(list.NewIndex(), j);
    }
}

}  // namespace modMain
