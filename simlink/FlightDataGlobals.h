#pragma once

#include <array>
#include <cstdint>
#include <string>

// The values the simulator link decodes on every data-clock tick, and the raw buffers the read
// sets fill. One instance lives for the whole run (FlightData()); tests build their own.
// Everything here keeps its value from tick to tick: a decode statement that fails leaves its
// target as the previous tick set it.

// One engine as decoded from the simulator.
struct EngineRecord {
    float Throttle = 0;
    float PropRpm = 0;
    int16_t Mixture = 0;
    int16_t Magneto = 0;
    float Rpm1 = 0;
    float Rpm2 = 0;
    float Epr = 0;
    int16_t CarbHeat = 0;
    float OilTemp = 0;
    float OilPressure = 0;
    float Egt = 0;
    float ManifoldPressure = 0;
    int16_t OilQuantity = 0;
    float Vibration = 0;
    float HydPressure = 0;
    int16_t HydQuantity = 0;
    double Cht = 0;
    int16_t Itt = 0;
    float Torque = 0;
    float Rotor = 0;
    float FuelPressure = 0;
    double FuelFlow = 0;
    float N1Target = 0;
    float EprTarget = 0;
    float GenVolts = 0;
    float GenAmps = 0;
};

// One navigation receiver (record 1 NAV1, record 2 NAV2; record 0 stays unused).
struct NavRecord {
    float Heading = 0;
    float DmeDistance = 0;
    float DmeSpeed = 0;
    int16_t Needle = 0;
    int16_t GsNeedle = 0;
    int16_t OuterMarker = 0;
    int16_t MiddleMarker = 0;
    int16_t InnerMarker = 0;
    int16_t Flags = 0;
    int16_t ToFrom = 0;
    int16_t GsActive = 0;
    int16_t Obs = 0;
    int16_t Radial = 0;
};

struct FuelTank {
    float Level = 0;       // percent
    int32_t Capacity = 0;  // US gallons
};

// Tank order in FuelTanks.
enum FuelTankIndex {
    TankCentre = 0,
    TankLeftMain,
    TankLeftAux,
    TankLeftTip,
    TankRightMain,
    TankRightAux,
    TankRightTip,
    FuelTankCount
};

// Receive buffers of the FS read set (several are shared with the X-Plane read set). Index 0
// is never filled except in SimDoubles; element k holds what the request for k delivered.
struct FsReadBuffers {
    std::array<uint8_t, 7> TimeBytes{};
    std::array<uint8_t, 4353> MainBlock{};  // index = IPC offset - 0x0264 + 1
    std::array<uint8_t, 17> ApBlock{};
    std::array<double, 9> EngineDoubles{};
    std::array<double, 70> SimDoubles{};
    std::array<int32_t, 6> SimLongs{};
    // One byte beyond the last index: the last two-byte request lands on index 24 and its
    // second byte needs somewhere harmless to go.
    std::array<uint8_t, 26> MiscBytes{};
    std::array<uint8_t, 38> Block3100{};
    std::array<uint8_t, 97> Block3000{};
    std::array<uint8_t, 17> Block3366{};
    std::array<uint8_t, 257> AircraftPathBytes{};
};

// The fixed destination arrays of the X-Plane read set. They are never cleared: each tick's
// requests overwrite exactly the bytes they cover. Element 0 is never written.
struct XPlaneArrays {
    std::array<int32_t, 3> XpLongs023B{};
    std::array<int32_t, 4> XpLongs0264{};
    std::array<uint8_t, 5> XpBytes0280{};
    std::array<int16_t, 3> XpWords02A0{};
    std::array<int32_t, 6> XpLongs02B4{};
    std::array<int16_t, 4> XpWords02D4{};
    std::array<int16_t, 18> XpWords032C{};
    std::array<uint8_t, 4> XpBytes036C{};
    std::array<int16_t, 5> XpWords0372{};
    std::array<int32_t, 7> XpLongs0560{};
    std::array<int32_t, 4> XpLongs0578{};
    std::array<uint8_t, 2> XpBytes0609{};
    std::array<int32_t, 28> XpLongs0760{};
    std::array<int16_t, 2> XpWords07CC{};
    std::array<int32_t, 5> XpLongs07D0{};
    std::array<int16_t, 2> XpWords07E2{};
    std::array<int32_t, 4> XpLongs07E4{};
    std::array<int16_t, 2> XpWords07F2{};
    std::array<int32_t, 2> XpLongs07F4{};
    std::array<int16_t, 2> XpWords07FA{};
    std::array<int32_t, 9> XpLongs07FC{};
    std::array<int16_t, 3> XpWords0870{};
    std::array<uint8_t, 2> XpBytes0888{};
    std::array<int16_t, 6> XpWords0AEC{};
    std::array<int16_t, 5> XpWords0B20{};
    std::array<int32_t, 15> XpLongs0B74{};
    std::array<int16_t, 16> XpWords0BAC{};
    std::array<int32_t, 13> XpLongs0BCC{};
    std::array<int16_t, 4> XpWords0C3E{};
    std::array<uint8_t, 6> XpBytes0C48{};
    std::array<int16_t, 3> XpWords0C4E{};
    std::array<uint8_t, 6> XpBytes0C59{};
    std::array<int16_t, 7> XpWords0C5E{};
    std::array<int16_t, 29> XpWords0D98{};
    std::array<int16_t, 58> XpWords0F1C{};
    std::array<int16_t, 5> XpWords11BA{};
    // Per engine (index 1..4; index 0 unused).
    std::array<std::array<int16_t, 16>, 5> XpEngineWords{};
    std::array<std::array<int32_t, 5>, 5> XpEngineLongsA{};
    std::array<std::array<double, 2>, 5> XpEngineDouble{};
    std::array<std::array<int32_t, 7>, 5> XpEngineLongsB{};
};

struct FlightDataGlobals {
    // --- Set by the link start (SimExchanges copies them in before each tick) -----------
    int16_t EngineCount = 0;
    int16_t SimVersionCode = 0;
    int16_t Fs2kVersion = 2;
    float StandardQnh = 1013.0f;
    std::array<int16_t, 14> EfisPresets{0, 0, 5, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int16_t FlapIncrement = 0;
    int16_t FlapPositionCount = 0;
    // The autopilot heading scale of the link (65536 / 360 cut to four decimals).
    float FactorApHeading = 182.0444f;

    std::array<EngineRecord, 5> EngineRecords{};  // 1..4
    std::array<NavRecord, 3> NavRecords{};        // 1..2

    // --- Raw buffers -------------------------------------------------------------------
    FsReadBuffers Fs;
    XPlaneArrays Xp;

    // --- Aircraft state, navigation and fuel -------------------------------------------
    int16_t EngineType = 0;
    float Latitude = 0;
    float Longitude = 0;
    double Altitude = 0;
    int32_t HeightAboveGround = 0;
    float MagVariation = 0;
    int16_t OnGround = 0;
    float Pitch = 0;
    float Bank = 0;
    float TrueHeading = 0;
    float MagHeading = 0;
    float Ball = 0;
    int16_t GroundSpeed = 0;
    int16_t TrueAirspeed = 0;
    float IndicatedAirspeed = 0;
    float BarberPole = 0;
    float VerticalSpeed = 0;
    float TurnRate = 0;
    float AdfBearing = 0;
    std::array<FuelTank, FuelTankCount> FuelTanks{};
    float TotalFuelWeight = 0;
    float FuelWeight = 0;
    int16_t SimPaused = 0;
    float GmtTime = 0;

    // Radios
    float Com1Freq = 0, Nav1Freq = 0, Nav2Freq = 0;
    float Adf1Freq = 0;
    float TransponderCode = 0;
    float Com2Freq = 0;
    int16_t DmeSelector = 0;
    float Com1Standby = 0, Com2Standby = 0, Nav1Standby = 0, Nav2Standby = 0;
    float Adf2Freq = 0;
    float Adf2Bearing = 0;
    std::string Adf2Ident;
    // The three terms of each ADF frequency, each computed by its own statement.
    int16_t Adf1MainTerm = 0, Adf1ThousandsTerm = 0;
    double Adf1TenthsTerm = 0;
    int16_t Adf2MainTerm = 0, Adf2ThousandsTerm = 0;
    double Adf2TenthsTerm = 0;

    // Switches
    int16_t LightsSwitch = 0, StrobesSwitch = 0, PitotSwitch = 0, NavLightsSwitch = 0;
    float AltimeterSetting = 0;

    // Autopilot
    int32_t ApAltitude = 0;
    float ApHeading = 0;
    float ApMach = 0;
    int16_t ApAirspeed = 0;
    int32_t ApVerticalSpeed = 0;
    int16_t ApMaster = 0, ApWingLeveler = 0, ApNav1Hold = 0, ApHeadingHold = 0, ApAltitudeHold = 0,
            ApAttitudeHold = 0, ApAirspeedHold = 0, ApMachHold = 0, ApGlideslopeHold = 0,
            ApLocalizerHold = 0, ApBackcourseHold = 0, ApYawDamper = 0, ApToga = 0,
            ApAutothrottle = 0;
    int16_t ApModeWordA = 0, ApModeWordB = 0, ApModeWordC = 0;

    float Suction = 0;
    uint8_t EngineSelectBits = 0;

    // --- Controls, systems, environment ------------------------------------------------
    int32_t ElevatorInput = 0, AileronInput = 0, RudderInput = 0, ElevatorTrimInput = 0;
    double AileronTrim = 0, RudderTrim = 0;
    int32_t ParkingBrake = 0;
    int16_t SpoilerControl = 0;
    int16_t FlapsControl = 0;
    int16_t FlapsLeft = 0, FlapsRight = 0;
    int16_t GearControl = 0, GearNose = 0, GearLeft = 0, GearRight = 0;
    int16_t TankSelector = 0;
    int32_t GrossWeight = 0;
    float GyroDrift = 0;
    int16_t FdActive = 0;
    float FdPitch = 0, FdBank = 0;
    int16_t Autobrake = 0;
    float OutsideAirTemp = 0, TotalAirTemp = 0;
    float WindSpeed = 0, WindDirection = 0;
    float SeaLevelPressure = 0;
    int32_t WindTopAltitude = 0;
    float MachNumber = 0;
    int16_t GpsSwitch = 0;
    int16_t BatterySwitch = 0, AvionicsSwitch = 0, AutofeatherSwitch = 0, PropSyncSwitch = 0;
    float AsiPressure = 0;
    std::array<float, 11> ElectricalValues{};
    std::array<int16_t, 4> StatusBytes{};
    std::string TimeText = "0 0 0";
    std::string Nav1Ident, Nav2Ident, AdfIdent;
    std::string MiscByteText = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";
    float FuelTemperature = 0;

    std::array<float, 17> RadioTailValues{};
    std::array<float, 6> LegacyStandbyValues{};
    std::array<float, 23> SystemTailValues{};

    // --- The frame ---------------------------------------------------------------------
    std::string EngineBlocksText;
    // Counts the frames the link has built: a frame that comes again unchanged (every value
    // without one, the simulator paused) is still a new frame.
    uint64_t FramesBuilt = 0;
    std::string SimDataFrame;

    // What the link start does to the per-start state: receivers and engines from zero.
    void ResetRecords() {
        EngineRecords = {};
        NavRecords = {};
    }
};

// The run's one instance.
FlightDataGlobals& FlightData();
