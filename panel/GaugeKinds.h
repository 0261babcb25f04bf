#pragma once
// The gauge kinds the panel loader knows, in the order its stages create them: their panel
// file keys, the set-up dialog's box that records each, and what each kind is called on the
// panel. The loader's stages and the set-up dialog's boxes are both built from these tables.

#include <array>
#include <cstdint>
#include <string_view>

namespace panel::kinds {

// A kind created by the common steps: its [Gauges] key (= control name) and its box element.
struct Keyed {
    std::string_view key;
    int16_t box;
};

// Aircraft gauges (box array chkGa), in creation order; the master annunciator comes last,
// after the fuel gauges.
inline constexpr std::array<Keyed, 22> kAircraft{{
    {"Asi", 0},       {"Hori", 1},     {"Alti", 2},    {"Turnc", 3},    {"DirInd", 4},
    {"Verti", 5},     {"RadAlt", 6},   {"AInd", 7},    {"CntInd", 8},   {"Clock1", 9},
    {"FlapInd", 10},  {"AltAsi", 11},  {"BPress", 12}, {"Suction", 17}, {"Sync", 21},
    {"Amps", 18},     {"Volts", 19},   {"RudInd", 14}, {"YokeInd", 13}, {"ATrimInd", 15},
    {"RTrimInd", 16}, {"MainAnn", 20},
}};

// Navigation gauges (chkNGauge).
inline constexpr std::array<Keyed, 5> kNavigation{
    {{"HSInd", 0}, {"Vor1", 1}, {"Vor2", 2}, {"AdfInd", 3}, {"WetComp", 4}}};

// Per-engine kinds (chkEGauge 0 to 17); EngInd is the one 2D kind among them.
struct Engine {
    std::string_view key;
    std::string_view caption;  // the box's caption
};
inline constexpr std::array<Engine, 20> kEngine{{
    {"Egtemp", "EGT"},
    {"FFlow", "FFlow"},
    {"ManPress", "Manifold"},
    {"Oil", "Oil Combi"},
    {"RpmIn", "RPM"},
    {"N1", "N1"},
    {"N2", "N2"},
    {"EngInd", "Eng status"},
    {"CHTemp", "CHT"},
    {"ITTemp", "ITT"},
    {"Prop", "Prop RPM"},
    {"Torq", "Torque"},
    {"GasGen", "Gas Gen."},
    {"VibInd", "Vibration"},
    {"OilTemp", "Oil Temp"},
    {"OilPress", "Oil Press"},
    {"HydPress", "Hyd Press"},
    {"TorqPow", "Torq + Power"},
    {"VoltsEng", "Volts "},
    {"AmpsEng", "Amps "},
}};
inline constexpr int16_t kEngineKindsOfStage12 = 18;

// Digital engine readouts (chkDGauge): key, control array, tag label, box caption.
struct Digital {
    std::string_view key, array, tag, caption;
};
inline constexpr std::array<Digital, 12> kDigital{{
    {"HPress", "dgHP", "Hydraulic Pressure Digital", "Hyd P digit"},
    {"HQuant", "dgHQ", "Hydraulic Quantity Digital", "Hyd Q digit"},
    {"OilQuant", "dgOQ", "Oil Quantity Digital", "Oil Q digit"},
    {"dgN1", "dgN1", "N1 Digital", "N1 digit"},
    {"dgN2", "dgN2", "N2 Digital", "N2 digit"},
    {"dgEGT", "dgEGT", "EGT Digital", "EGT digit"},
    {"dgFF", "dgFF", "Fuel Flow Digital", "FFlow digit"},
    {"dgOilP", "dgOilP", "Oil Press Digital", "Oil P digit"},
    {"dgOilT", "dgOilT", "Oil Temp Digital", "Oil T digit"},
    {"dgVib", "dgVib", "Vibration Digital", "Vibr digit"},
    {"dgFU", "dgFU", "Fuel Used Digital", "Fuel Used digit"},
    {"dgFT", "dgFT", "Fuel Temperature Digital", "Fuel T digit"},
}};

// Engine tapes (chkTGauge 0 to 7; element 8 is the engine annunciator): key, box caption, tag
// label, and the readout text the thrust tapes show at load (kind: 0 none, 1 a Double, 2 an
// Integer, as the value is handed to the caption).
struct Tape {
    std::string_view key, caption, tag;
    int readoutKind;
    double readout;
};
inline constexpr std::array<Tape, 8> kTapes{{
    {"tpEPR", "EPR Tape", "EPR Indicator Tape", 1, 2.4},
    {"tpN1", "N1 Tape", "N1 Indicator Tape", 1, 100.1},
    {"tpN2", "N2 Tape", "N2 Indicator Tape", 2, 95},
    {"tpEGT", "EGT Tape", "EGT Indicator Tape", 2, 325},
    {"tpOilP", "Oil P Tape", "Oil Press Indicator Tape", 0, 0},
    {"tpOilT", "Oil T Tape", "Oil Temp Indicator Tape", 0, 0},
    {"tpOilQ", "Oil Q Tape", "Oil Quantity Indicator Tape", 0, 0},
    {"tpVib", "Vib Tape", "Vibration Indicator Tape", 0, 0},
}};

// Radio displays NavCom1 to NavCom9 (chkRGauge): box caption and tool tip.
struct Radio {
    std::string_view caption, toolTip;
};
inline constexpr std::array<Radio, 9> kRadios{{
    {"Comm 1", "Communication radio 1"},
    {"Nav1", "Navigation Radio 1"},
    {"Nav2", "Navigation Radio 2"},
    {"ADF", "ADF Receiver"},
    {"XPND", "Transponder"},
    {"Jet stack", "Jet Radio Stack"},
    {"DME", "Distance Measuring Equipment"},
    {"Markers", "Markers"},
    {"Comm 2", "Communication radio 2"},
}};

// Miscellaneous 2D gauges (chkMgauge): key, box caption, box tool tip, Tag.
struct Misc {
    std::string_view key, caption, toolTip, tag;
};
inline constexpr std::array<Misc, 8> kMisc{{
    {"AutoP", "Jet AutoPilot", "Autopilot (jet)", "AutoPilot"},
    {"TrimInd", "Trim Indicator", "Trim Indicator", "Trim Indicator"},
    {"Cntls", "Control lights bar", "Control lights bar", "Control lights bar"},
    {"ApGa", "GA Autopilot", "Autopilot (GA)", "GA AutoPilot"},
    {"FlapLin", "Linear Flap Ind.", "Linear Flap Indicator (EICAS)", "Linear Flap Indicator"},
    {"GearInd", "Gear Indicator", "Gear Indicator (EICAS)", "Gear Indicator"},
    {"ModeInd", "Flight Mode Ann.", "Flight Mode Annunciator (EICAS)", "Flight Mode Annunciator"},
    {"GenAnn", "General Ann.", "General Annunciator (EICAS)", "General Annunciator"},
}};

// MFD legends MfdLabel1 to MfdLabel21 (chkLabel): box caption (the label's Tag at load) and
// tool tip.
struct LabelKind {
    std::string_view caption, toolTip;
};
inline constexpr std::array<LabelKind, 21> kMfdLabels{{
    {"N1", "N1 label"},
    {"EGT", "EGT label"},
    {"N2", "N2 label"},
    {"FF/FU", "Fuel Flow label"},
    {"FUEL LB", "FUEL quantity label"},
    {"OIL P", "Oil P label"},
    {"OIL T", "Oil T label"},
    {"OIL Q", "Oil Q label"},
    {"VIB", "Vib label"},
    {"HYD P", "Hyd P label"},
    {"HYD Q", "Hyd Q label"},
    {"LBx1000", "Fuel unit label"},
    {"separator1", "separator"},
    {"separator2", "separator"},
    {"separator3", "separator"},
    {"separator4", "separator"},
    {"EPR", "EPR label"},
    {"OIL", "Oil section label"},
    {"FUEL", "Fuel section label"},
    {"USED", "Fuel used label"},
    {"T", "Fuel Temp label"},
}};
// The value fields MfdActiveLbl1 to MfdActiveLbl5 (chkALabel; element 4's box is hidden).
inline constexpr std::array<LabelKind, 5> kActiveLabels{{{"TOTFUEL", "Total fuel"},
                                                         {"GROSSWT", "Gross weight"},
                                                         {"TAT", "Total air temp"},
                                                         {"SAT", ""},
                                                         {"XXX", ""}}};

// The aircraft names that tick an entry of the main window's FMS type menu at the first CDU
// start (compared exactly).
inline constexpr std::array<std::string_view, 4> kFmsTypes{
    {"737-300", "737-400", "737-700-24K", "737-700-20K"}};

// The set-up dialog places each new custom box this far below the one before it.
inline constexpr float kBoxSpacing = 360;

}  // namespace panel::kinds
