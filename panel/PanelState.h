#pragma once
// The panel's shared state: plain data that outlives the panel window. The frame intake fills
// it on every panel tick, the local command codes change the EFIS and map state, the lighting
// switches the colours; the display routines of the glass cockpit, engine and flight
// instruments read it. One instance lives for the run (panel::State()); a panel reload resets
// only what the window's load sets (ResetForLoad). Values shared with the main window
// (backlighting, glare, the FMC master's share) are kept by the shell and reached through the
// accessors at the end.
//
// Types are those of the stored values: int16_t for Integer and for flags (True -1, False 0,
// readers test non-zero), int32_t for Long, float for Single, double for Double.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/agauge/NoReading.h"
#include "simlink/FrameFieldTable.h"

namespace panel {

// One navigation receiver: 1 NAV1, 2 NAV2 (0 unused).
struct NavRadio {
    float Heading = 0;
    float Dme = 0;
    int16_t Needle = 0;
    int16_t GlideslopeNeedle = 0;
    int16_t OuterMarker = 0;
    int16_t MiddleMarker = 0;
    int16_t InnerMarker = 0;
    int16_t BackCourseFlags = 0;
    int16_t ToFrom = 0;
    int16_t GlideslopeActive = 0;
    int16_t SelectedCourse = 0;
    int16_t Radial = 0;
    // A distance of 0 is the link's "no station" (the FS link's ";;.;", the X-Plane link's field
    // it never writes): a display shows no distance then, since "0.0" beside a station's ident
    // would put the aircraft over a station whose DME it does not hear.
    bool DmeHeard() const { return Dme != 0; }
    bool operator==(const NavRadio&) const = default;
};

// The five program-wide display colours (0x00BBGGRR), switched by day and night.
struct LightingColors {
    int32_t Text = 0xFFFFFF;
    int32_t Green = 0x00FF00;
    int32_t Amber = 0x40A2FF;
    int32_t Red = 0x0000FF;
    int32_t Off = 0x608080;
    // The start values of every panel load.
    void SetStartValues() { *this = LightingColors{}; }
    bool operator==(const LightingColors&) const = default;
};

// The colours chosen in the panel set-up dialog (0x00BBGGRR); the loader sets them from the
// panel file, the dialog when the user picks another.
struct PanelColors {
    int32_t PanelDay = 0;
    int32_t PanelNight = 0;
    int32_t FrameDay = 0;
    int32_t FrameNight = 0;
    int32_t Gauge = 0;
    int32_t GaugeNight = 0;
    // The gauge colour of the previous panel load (0 at program start).
    int32_t PreviousGauge = 0;
    bool operator==(const PanelColors&) const = default;
};

// The panel set-up dialog's options the panel core reads (each 1 ticked, 0 not): the loader
// sets them from the panel file at each load, the dialog keeps them in step with its boxes.
struct SetupOptions {
    int16_t BlackCockpit = 0;  // "Set Black Cockpit"
    int16_t ShowBorder = 0;    // the dialog's border value
    int16_t GaugeCol = 0;      // "Gauge back colour"
    int16_t FrameCol = 0;      // "Gauge frame colour"
    int16_t Border = 0;        // "Show gauge border"
    int16_t Frame = 0;         // "Show gauge frame "
    bool operator==(const SetupOptions&) const = default;
};

// What a readout shows for a value that has no reading (the gauge elements' own word).
inline constexpr const char (&kNoReading)[sizeof noreading::kText] = noreading::kText;
// A readout's text: `text` while its value has a reading, else kNoReading.
inline std::string TextOr(bool reading, const std::string& text) {
    return reading ? text : std::string(kNoReading);
}

// Engine values, index 1 to 4 = engine number (0 unused).
template <class T>
using PerEngine = std::array<T, 5>;

struct PanelState {
    // --- the frame ----------------------------------------------------------------------------
    // The split frame, entries 0 to 512: fixed fields 1..44, engine field p of engine e at
    // SimDataFrame::EngineFieldIndex(e, p), tail slot s (79..270) at s + 34 (E - 1).
    std::array<std::string, 513> FrameFields;
    // The engine count of the frame last applied (the tail's offset).
    int16_t FrameEngines = 1;
    // No new frame has come from the simulator for a while: the values below are not live.
    bool FrameStale = false;
    // Frames applied since the load: none yet, and the panel has nothing to show.
    int32_t FramesApplied = 0;
    std::string LastFrame;
    uint64_t LastFramesBuilt = 0;  // the link's count of frames (FlightDataGlobals::FramesBuilt)
    uint32_t LastFrameChangeMs = 0;
    // The last token of each field that converted, by field (fixed fields 1..44, engine fields
    // 45..180 as for four engines, tail slot s at 181 + s - 79): a token that does not fit its
    // field reads as this instead, so one bad value costs only its own field.
    static constexpr size_t kFieldKeys = 373;
    std::array<std::string, kFieldKeys> LastGoodTokens;
    // The fields whose bad token has been reported since they last converted (each bad spell
    // is reported once).
    std::array<bool, kFieldKeys> FieldReported{};
    // The fields whose latest token was refused: they have no value to show now.
    std::array<bool, kFieldKeys> FieldBad{};
    // The fields that have converted at least once since the load.
    std::array<bool, kFieldKeys> FieldGood{};
    // The refused frame shapes and the derived values that did not fit, each reported once
    // since the load.
    std::set<std::string> ReportedOnce;

    // False for a field whose latest token was refused (never good since the load, or gone
    // bad since): it has no value to show, so it is shown as no reading and drives no caution
    // until a good token comes. Frame index `index` with the engine count of the frame last
    // applied (one the table works out from others has one only while they have one); engine
    // value `values` of engine e (1 to 4) in EngineHasReading. The field itself: whether what
    // an element bound to a field shows has one is BoundValueHasReading's.
    bool FieldHasReading(int32_t index) const;
    bool SlotHasReading(int32_t slot) const;
    // Whether every field of a list of the field table (FrameFieldTable) has a reading, and so
    // a value the panel works out from them.
    bool Reads(const FrameFieldTable::Sources& from) const;
    bool HasWorked(FrameFieldTable::Worked what) const;
    // The tail slot the altimeter setting was last taken from: 117, or the first officer's 89.
    int32_t AltimeterSettingSlot = 117;
    // Whether that setting has a reading.
    bool HasAltimeterSetting() const { return SlotHasReading(AltimeterSettingSlot); }
    // The indicated altitude as the panel shows it (CurrentAlt, SmoothAlt): the frame's
    // altitude corrected by the difference between the simulator's altimeter setting (slot
    // 118) and the one shown (AltimeterSettingSlot). Worked out from a last good setting it is
    // not the altitude the pilot set, so it has no reading while any of the three has none.
    bool HasIndicatedAltitude() const;
    // Whether the altitude corrected in the last frame is one an aircraft can have.
    bool IndicatedAltitudeFits = true;
    // Below the wind's top (tail slot 127) the intake makes the wind's direction (slot 125)
    // magnetic with the variation (field 8), by the indicated altitude.
    bool WindIsMagnetic() const {
        return static_cast<double>(CurrentAlt) < static_cast<double>(WindTopAltitude);
    }
    // Whether the wind as the panel shows it (its direction and speed, slot 126) has a
    // reading. Without the indicated altitude or the top it is not known whether the direction
    // is magnetic or true, and a magnetic one made with the variation's last good value is no
    // direction the simulator gave.
    bool HasWind() const;
    // Whether the value frame field `index` holds for an element bound to it (by a gauge
    // file's parameter or a label's tag) has a reading. Most fields hold their own token, but
    // the intake writes some back as values it works out from other readings too (the
    // altitude field holds the indicated altitude): such a field reads only while those do.
    bool BoundValueHasReading(int32_t index) const;
    // The time of day the panel hands on and the ND's time of arrival and the CDU's times are
    // worked out from: the frame's GMT (tail slot 148, the hour with the minutes as
    // hundredths) with the clock's seconds (slot 147). It has a reading while both have.
    bool HasTimeOfDay() const;
    // The flight director's commands (tail slots 150, 151), read only while its switch (slot
    // 149) is on: they have a reading while the three have. The smoothed commands every
    // director's bars or icon stand by are worked out from them.
    bool HasDirectorCommands() const;
    // GearDown and GearInTransit are worked out from the three legs' positions (tail slots 141
    // to 143): they have a reading while the three have.
    bool HasGearPosition() const;
    // The HSI source in use: tail slot 88, or the first officer's 156 on that side.
    int32_t HsiSourceSlot = 88;
    bool HasHsiSource() const { return SlotHasReading(HsiSourceSlot); }
    bool EngineHasReading(const std::array<float, 5> PanelState::*values, int e) const;
    bool EngineHasReading(const std::array<int16_t, 5> PanelState::*values, int e) const;
    // `v` as a display hands it to a gauge element's value input: the value without a reading
    // (noreading::kValue) while the field has none, so that the element shows none.
    double Reading(int32_t index, double v) const {
        return noreading::Or(FieldHasReading(index), v);
    }
    double SlotReading(int32_t slot, double v) const {
        return noreading::Or(SlotHasReading(slot), v);
    }
    template <class T>
    double Reading(const std::array<T, 5> PanelState::*values, int e) const {
        return noreading::Or(EngineHasReading(values, e), static_cast<double>((this->*values)[e]));
    }
    // True once a frame has given frame index `index` a value since the load: before the first
    // frame a field holds only the load's start value, which no display is to take for a reading.
    bool TakenFromFrame(int32_t index) const;

    // --- fixed fields -------------------------------------------------------------------------
    int16_t EngineType = 0;  // field 3: 0 a piston engine
    double MapLatValue = 0;  // field 4, full precision (MapLat() narrows)
    double MapLonValue = 0;  // field 5
    float FrameAltitude = 0;
    int32_t CurrentGAltValue = 0;
    float MagVariation = 0;
    int16_t OnGround = 0;
    float CurrentPitch = 0;
    float CurrentBank = 0;
    float CurrentHeading = 0;
    float CurrentBall = 0;
    int16_t CurrentGSValue = 0;
    float CurrentTAS = 0;
    float CurrentIAS = 0;
    float BarberPole = 0;
    float CurrentVS = 0;
    float TurnRate = 0;
    std::array<NavRadio, 3> NavRadios{};
    float Dme1Speed = 0;
    float Dme2Speed = 0;
    float AdfBearing = 0;
    float FuelAuxLeft = 0;
    float FuelAuxRight = 0;
    float FuelMainLeft = 0;
    float FuelMainRight = 0;
    float FuelCenter = 0;
    float FuelOnBoard = 0;
    float FrameWeight = 0;

    // --- engine blocks ------------------------------------------------------------------------
    PerEngine<float> EngEPR{}, EngRPM1{}, EngRPM2{}, EngManifold{}, EngOilPressure{}, EngOilTemp{},
        EngEGT{}, EngFuelFlow{}, EngCHT{}, EngITT{}, EngPropRPM{}, EngTorque{}, EngOilQuantity{},
        EngVibration{}, EngHydPressure{}, EngHydQuantity{}, EngFuelPressure{};
    PerEngine<int16_t> EngCarbHeat{}, EngMagneto{}, EngThrottle{};
    PerEngine<float> EngFuelUsed{}, EngRotor{};
    PerEngine<int16_t> EngMixture{};
    PerEngine<float> EngGenVolts{}, EngGenAmps{};

    // --- tail slots ---------------------------------------------------------------------------
    float Com1Freq = 0, Nav1Freq = 0, Nav2Freq = 0, Adf1Freq = 0, XpdrCode = 0, Com2Freq = 0;
    int16_t DmeStatus = 0;
    int16_t HsiSource = 0;
    float FoBaroValue = 0;
    float AdfCard = 0;
    std::string Nav1Ident, Nav2Ident, AdfIdent;
    int32_t Elevator = 0, Aileron = 0, AileronTrim = 0, Rudder = 0, RudderTrim = 0;
    int16_t FlapLever = 0;
    int16_t Spoilers = 0;
    int16_t Magnetos = 0, MagnetoSwitch = 0, MagnetoId = 0;
    int16_t Lights = 0, Strobes = 0, GearLever = 0, TankSelector = 0, ParkingBrakes = 0;
    int16_t PitotHeat = 0, CarbHeat = 0;
    float CurrentTAT = 0;
    float ElevatorTrim = 0;
    float EfisBaroValue = 0;   // the altimeter setting, hPa
    float SimBaroSetting = 0;  // the simulator's barometric setting, hPa
    int16_t PanelLight = 0;
    int16_t NavLights = 0;
    float CurrentOAT = 0;
    float FuelTemperature = 0;
    std::array<int16_t, 3> FuelSelector{};  // 1 and 2
    float WindDirection = 0, WindSpeed = 0;
    int32_t WindTopAltitude = 0;
    int16_t ParamSet1 = 0, ParamSet2 = 0, ParamSet3 = 0;
    float McpAlt = 0, McpHeading = 0, McpCourse = 0, McpMach = 0, McpSpeed = 0, McpVSpeed = 0,
          McpRpm = 0;
    float CurrentMach = 0;
    int16_t FlapsLeft = 0, FlapsRight = 0;
    float GearNose = 16383, GearLeft = 0, GearRight = 0;
    int16_t PanelSwap = 0;
    float GMT = 0;
    float FdPitch = 0, FdBank = 0;
    float GrossWeight = 0;
    float GyroChart = 0;
    float Suction = 0;
    float CompassAngle = 0;  // radians
    std::string FoHsiSource;
    // Slots 157 to 160, kept for the controls gauge and the annunciators.
    std::array<int16_t, 4> Slot157To160{};
    int32_t DecisionHeight = 0;                // slot 162
    int16_t RmiSelect1 = 0, FoRmiSelect1 = 0;  // slots 163, 164
    int16_t RmiSelect2 = 0, FoRmiSelect2 = 0;  // slots 165, 166
    std::string FmaThrustMode, FmaRollMode, FmaPitchMode, FmaRollArmed, FmaPitchArmed, FmaCwsRoll,
        FmaCwsPitch, FmaAutopilotMode;
    float EfisMinsValue = 0;
    std::string FrameActiveWaypoint;  // slot 188
    int16_t EfisNavSwitchL = 0, EfisNavSwitchR = 0;
    int16_t NdRange = 0;
    int16_t EfisAnalog106 = 0;
    int16_t NdMode = 0;
    int16_t EfisSwitch69 = 0, EfisSwitch70 = 0;
    int16_t ShowAirports = 0, EfisSwitch75 = 0, EfisSwitch76 = 0, EfisSwitch77 = 0,
            ShowStations = 0, ShowWaypoints = 0, EfisSwitch71 = 0;
    // The frame's last range and map options (slots 191, 196, 200, 201), kept to see a change.
    struct FrameEfisValues {
        std::optional<int16_t> NdRange, ShowAirports, ShowStations, ShowWaypoints;
        bool operator==(const FrameEfisValues&) const = default;
    } FrameEfis;
    float Adf2Freq = 0, Adf2Bearing = 0;
    std::string Adf2Ident;
    int16_t GpsSwitch = 0, Autobrake = 0, BatterySwitch = 0, AvionicsSwitch = 0, Autofeather = 0,
            PropSync = 0;
    float AsiPressure = 0, BatteryVoltage = 0, TotalLoadAmps = 0, BatteryLoad = 0,
          MainBusVoltage = 0, MainBusAmps = 0, AvionicsBusVoltage = 0, AvionicsBusAmps = 0,
          HotBatteryBusVoltage = 0, HotBatteryBusAmps = 0, BatteryBusVoltage = 0,
          BatteryBusAmps = 0;
    // Indexes 1 to 18 ("0" until a frame sets them); 5 gates COM1, 6 COM2, 13 the transponder.
    std::array<std::string, 19> StatusTexts;

    // --- the autopilot flag words, decoded (0 or 1) ---------------------------------------------
    int16_t McpSpd = 0, McpAltHld = 0, McpGsHld = 0, McpAttHld = 0, McpBcHld = 0, McpHdgHld = 0,
            McpLocHld = 0, McpAtSpd = 0;
    int16_t McpApDiscon = 0, McpCmdLA = 0, McpCwsL = 0, McpCmdRB = 0, McpVorLoc = 0, McpVs = 0,
            McpN1 = 0, McpCwsR = 0;
    int16_t McpAt = 0, McpToga = 0, McpYawDamper = 0, McpCo = 0, McpLnav = 0, McpVnav = 0,
            McpLvlChg = 0, McpApp = 0;
    int16_t McpMachHld = 0, McpWingLeveler = 0, McpCmdC = 0;

    // --- derived values -----------------------------------------------------------------------
    float CurrentAlt = 0;      // corrected for the altimeter setting
    float EfisBaroInches = 0;  // the altimeter setting in inches of mercury, two decimals
    bool GearDown = false;
    bool GearInTransit = false;
    float SmoothAlt = 0, SmoothIAS = 0, SmoothPitch = 0, SmoothBank = 0, SmoothHeading = 0;
    float BallDeflection = 0;
    float SlowSmoothing = 0, FastSmoothing = 0;
    float FdPitchSmooth = 0, FdBankSmooth = 0;
    int16_t FdSwitch = 0;
    float ClockHours = 0;
    int16_t ClockMinutes = 0, ClockSeconds = 0;

    // --- tick and lighting ----------------------------------------------------------------------
    int16_t PanelLightApplied = 0;
    int16_t Backlight = 0;  // 1 at night
    LightingColors Lighting;
    PanelColors Colors;
    SetupOptions Setup;
    // The radio values last shown or set by the panel: 0 COM1, 1 NAV1, 2 NAV2, 3 ADF,
    // 4 transponder, 8 COM2, 9 COM1 standby, 10 NAV1 standby, 11 NAV2 standby, 12 ADF
    // standby, 17 COM2 standby.
    std::array<float, 18> RadioMemory{};
    // The custom gauges' smoothed needle values: needle 0..4 of gauge 0.
    std::array<std::array<float, 1>, 5> CustomNeedleTable{};

    // --- EFIS, map and command state --------------------------------------------------------
    int16_t EfisMins = 0, EfisBaro = 0;
    int16_t NdModeMin = 0, NdModeMax = 0;
    std::string AirportsCaption, WaypointsCaption, StationsCaption;
    int16_t LastSign = 0;

    // --- properties of the panel window ---------------------------------------------------------
    bool UpdateMap = false;
    float PlanLat = 0, PlanLon = 0;
    bool NavModeFMS = false;
    std::string ActiveWaypoint;
    int16_t FlapIndex = 0;
    int16_t RadioDigitsOnly = 0;

    // What the load and the flap file gave that the main window shows of the panel: it reads
    // them when the panel tells it so (shell::PanelNews).
    struct LoadedFacts {
        std::string Name;             // the panel file's [General] Name
        int16_t ResolutionEntry = 6;  // the Conversion entry of the design resolution (6: other)
        float XRes = 0, YRes = 0;     // the design resolution, [General] XRes and YRes
        std::string FlapLine;         // the flap angles as read
        bool FlapsTyped = false;      // no flap increment from the simulator: the user types them
        int16_t FmsType = -1;         // the FMS type of the FMS's aircraft, -1 none
        bool operator==(const LoadedFacts&) const = default;
    } Facts;

    float MapLat() const { return static_cast<float>(MapLatValue); }
    void SetMapLat(float v) { MapLatValue = v; }
    float MapLon() const { return static_cast<float>(MapLonValue); }
    void SetMapLon(float v) { MapLonValue = v; }
    float CurrentGAlt() const { return static_cast<float>(CurrentGAltValue); }
    float CurrentGS() const { return static_cast<float>(CurrentGSValue); }
    // No part of the system writes it.
    float CurrentBaro() const { return 0; }
    // 1 while the ND steps through its centred modes (NdModeMax 7), else 0.
    int16_t CTRMode() const { return NdModeMax == 7 ? 1 : 0; }

    // What the window's load sets: the receivers, the map range, the status texts, the flap
    // and gear start positions, every frame field and the custom needle table.
    void ResetForLoad();

    PanelState();
    // Member by member (the fuzz targets compare whole states).
    bool operator==(const PanelState&) const = default;
};

// The key of frame index `index` in the per-field tables above (LastGoodTokens ...), with
// `engines` engine blocks in the frame; kFieldKeys for an index that is no field.
size_t FrameFieldKey(int32_t index, int32_t engines);
// The field table's row of a field key, or nullptr: found once for every key, so that the intake
// and every display's question of a reading cost a look-up.
const FrameFieldTable::Row* FieldRow(size_t key);
// Every key's row (kFieldKeys of them), for a loop over the fields.
const FrameFieldTable::Row* const* FieldRows();

// The run's one instance.
PanelState& State();
// A fresh instance (tests).
void ResetState();

// --- values kept by the shell for the whole run, shared with the main window ---------------
int16_t& BacklightAuto();   // 1: the lighting follows the simulator's light switch
int16_t& BacklightDepth();  // opacity 0..255 of the backlight overlay
int32_t& BacklightColor();  // colour of the backlight overlay
int16_t& GlareOn();         // 1: the 3D gauges show their dark glare
int16_t& FlapIncrement();   // the raw lever travel of one flap detent
// The FMC master: writing the host derives the share folder and this PC's flag file name.
const std::string& FMC();
void SetFMC(const std::string& host);
const std::string&
FMCShare();  // "\\" + host + "\Avionel\FMS\"; empty for a host name that is no host name
const std::string& NDFile();  // "ND_" + this PC's host name in capitals
bool HasMaster();
bool IsMaster();

}  // namespace panel
