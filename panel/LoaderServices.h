#pragma once
// What the panel loader calls of the subsystems above the panel: the set-up passes of the glass
// cockpit, engine and fuel, and flight, navigation and radio families, and the FMS behind the
// CDU. Those folders include the panel, never the other way round: each fills its entries at
// start-up (apps/ calls their install routines). An entry left empty runs the loader's own thin
// set-up, which places the gauge from its file and draws it once in its set-up state, so that
// a panel shows every gauge before its family's display routines exist.
//
// The set-up passes run in the loader's order (InitVBControls first, then glass, aircraft,
// navigation, fuel, misc, engine, digital, tapes, radios). A set-up routine reports its own
// failures ("Init Acf: " ...) and never ends the load; one whose gauge file is missing names
// the file and skips the gauge (RequireGaugeFile).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "panel/PanelGauge.h"

namespace agauge {
class AGauge;
}

namespace panel {

struct SetupRoutines {
    // The glass gauges of colGlassGauges ("" for all of them, else the one named).
    std::function<void(const std::string& gaugeName)> InitGlass;
    // Whole collections: colAcfGauges, colNavGauges, colFuelGauges.
    std::function<void()> InitAcf;
    std::function<void()> InitNav;
    std::function<void()> InitFuel;
    // One member of colMiscGauges, colEngGauges, colDigGauges, colTapeGauges, colRadioGauges.
    // (The misc and radio set-ups are the instruments' entries of PanelServices.h when those
    // are filled.)
    std::function<void(PanelGauge gauge)> InitEng;
    std::function<void(PanelGauge gauge)> InitDigitals;
    std::function<void(PanelGauge gauge)> InitTapes;
};

// The FMS and the planner as the CDU start of a load uses them.
struct FmsStart {
    std::function<bool()> IsInitialised;
    // Configures the planner and the FMS data (planning settings, databases, aircraft).
    std::function<void()> ConfigFms;
    // The aircraft name of the planning settings.
    std::function<std::string()> Aircraft;
    // The gauge the FMS draws its CDU pages on (an empty handle when the window unloads).
    std::function<void(PanelGauge cdu)> SetCduDisplay;
    std::function<void(bool loadFirst)> Initialise;
};

// What a tape's set-up read from its record that the tape's elements no longer tell a save: the
// family value of an oil tape (-1: none; a 747 oil quantity tape wears the 737 look) and the
// numeric readout's colour and switch (the display paints the readout in the colour of the
// limit state and may leave it in the back colour while it is shown).
struct TapeRecordValues {
    int16_t family = -1;
    int32_t numeralColor = 0;
    bool numeralOn = true;
};

// Values of the instrument families that the loader resets or the savers write.
struct LoaderHooks {
    // The tape record values a family kept for a tape; nullopt (or no entry): the saver takes
    // them from the tape's elements.
    std::function<std::optional<TapeRecordValues>(const agauge::AGauge& tape)> TapeValues;
    // The fuel-flow needles' divisor, which every load resets to 1.0.
    std::function<void()> ResetFuelFlowDivisor;
    // The custom gauges' smoothing table, grown (keeping its values) to columns 0 to n.
    std::function<void(int16_t n)> GrowCustomSmoothing;
    // The controls bar's function numbers (the function column of funlist.txt); empty: the
    // loader reads the column from <text folder>\funlist.txt itself.
    std::function<bool(double functionNumber)> IsControlFunction;
};

struct LoaderServices {
    SetupRoutines Setup;
    FmsStart Fms;
    LoaderHooks Hooks;
};

// The program's entries (filled at start-up; tests fill their own fakes).
LoaderServices& Loader();
// Every entry empty again (tests).
void ResetLoaderServices();

// The radio displays' offset, kept for all of them: the radio set-up takes it from each radio
// file, every radio file a save writes carries it.
int16_t& RadioOffset();
// The airspeed indicator's readout options kept by the instrument set-up: element 0 "TAS
// indication", element 1 "Mach indication" (1 shown).
std::array<int16_t, 2>& AsiReadoutFlags();

// The check a set-up routine makes before it opens a gauge's file: false (and the message
// "<path> not found", titled "File error") when no file or folder of that path exists, so the
// routine skips that gauge and the panel comes up without it.
bool RequireGaugeFile(const std::string& path);

// A number a set-up routine reads from [Panel] of a gauge's file. One that is missing or not a
// number fails with the type-mismatch error in words that name the file, the key and what it
// reads, and what to do, so that the set-up's message says what to mend.
float GaugeFilePanelNumber(const std::string& key, const std::string& file);

}  // namespace panel
