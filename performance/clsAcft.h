#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "performance/PerfContext.h"

// The aircraft of the performance model: the figures of one type loaded from its aircraft file,
// the pilot's entries (V-speeds, cruise level, fuel reserve) and the results of the
// calculations. Members that a property only stores and returns are public fields under that
// name; properties that round, prefer an entry over a computed value or check an index are
// methods, over a private member with a trailing underscore.
//
// Weights are in the aircraft file's unit (kilograms for the sample aircraft), speeds in knots,
// levels in FL (hundreds of feet), distances in NM, times in hours.
class clsAcft {
  public:
    clsAcft();

    // --- [General] ---------------------------------------------------------------------------
    std::string name;     // "Name": folder and stem of the performance tables
    std::string FSModel;  // "FSName": model name on the IDENT page
    std::string ThrustUnit;
    std::string ProcExe;
    int16_t TaxiFuel = 0, HoldingFuel = 0, ApproachFuel = 0;
    float AFuel = 0, BFuel = 0, CFuel = 0;
    float AStallIas = 0, BStallIas = 0, CStallIas = 0;
    double CorrCruiseIasForWeight = 0;

    // --- [Weights] ---------------------------------------------------------------------------
    int32_t DryOperatingWeight = 0, TableWeightTakeoff = 0, TableWeightLow = 0, TableWeightHigh = 0,
            TableWeightCCLow = 0, TableWeightCCHigh = 0, TableWeightTas = 0;

    // --- [TakeOff] ---------------------------------------------------------------------------
    int16_t TakeOffFlap1 = 0, TakeOffFlap2 = 0, TakeOffFlap3 = 0, TakeOffPitch = 0,
            AddSafetyIas = 0;
    float BVeeOneTakeOffFlap1 = 0, CVeeOneTakeOffFlap1 = 0, BVeeOneTakeOffFlap2 = 0,
          CVeeOneTakeOffFlap2 = 0, BVeeOneTakeOffFlap3 = 0, CVeeOneTakeOffFlap3 = 0;
    float BVeeRotateTakeOffFlap1 = 0, CVeeRotateTakeOffFlap1 = 0, BVeeRotateTakeOffFlap2 = 0,
          CVeeRotateTakeOffFlap2 = 0, BVeeRotateTakeOffFlap3 = 0, CVeeRotateTakeOffFlap3 = 0;

    // --- [Climb] -----------------------------------------------------------------------------
    int16_t ClimbFuelTOC = 0, CorFacClimbDistanceForLevel = 0;
    float CorFacClimbDistanceForTemp = 0, CorrFacClimbFuelHighHot = 0;
    float AEstimatedClimbFuel = 0, BEstimatedClimbFuel = 0, CEstimatedClimbFuel = 0;
    float AInterpolClimbFuelCorr = 0, BInterpolClimbFuelCorr = 0, CInterpolClimbFuelCorr = 0;
    int16_t ClimbIasLowSegment = 0, ClimbIasHighSegment = 0;
    float ClimbMach = 0;

    // --- [Cruise] ----------------------------------------------------------------------------
    int16_t InitialCruiseDist = 0, DistanceInitialCruiseLevel = 0;
    float AWeightPerc79LimitCruiseLevel = 0, BWeightPerc79LimitCruiseLevel = 0,
          CWeightPerc79LimitCruiseLevel = 0, AWeightPerc82LimitCruiseLevel = 0,
          BWeightPerc82LimitCruiseLevel = 0, CWeightPerc82LimitCruiseLevel = 0,
          AWeightPerc86LimitCruiseLevel = 0, BWeightPerc86LimitCruiseLevel = 0,
          CWeightPerc86LimitCruiseLevel = 0, AWeightPerc91LimitCruiseLevel = 0,
          BWeightPerc91LimitCruiseLevel = 0, CWeightPerc91LimitCruiseLevel = 0,
          AWeightPerc95LimitCruiseLevel = 0, BWeightPerc95LimitCruiseLevel = 0,
          CWeightPerc95LimitCruiseLevel = 0, AWeightPerc100LimitCruiseLevel = 0,
          BWeightPerc100LimitCruiseLevel = 0, CWeightPerc100LimitCruiseLevel = 0;
    float ACalcCruiseLevel = 0, BCalcCruiseLevel = 0, CCalcCruiseLevel = 0;
    float CruiseMach = 0;

    // --- [Descent] ---------------------------------------------------------------------------
    int16_t DescentIasLowSegment = 0, DescentIasHighSegment = 0;
    float DescentMach = 0;

    // --- [Approach] --------------------------------------------------------------------------
    int16_t ApproachFlap1 = 0, ApproachFlap2 = 0, AddApproachIAS0 = 0, AddApproachIAS1 = 0,
            AddApproachIAS2 = 0, ApproachThrustFlap0 = 0, ApproachThrustFlap1 = 0,
            ApproachThrustFlap2 = 0, ApproachThrustFlap3 = 0, AltAglFlap2 = 0, AltAglFlap3 = 0;

    // --- [Landing] ---------------------------------------------------------------------------
    int16_t LandingFlap1 = 0, LandingFlap2 = 0;
    float ALandingDistanceFlap2 = 0, BLandingDistanceFlap2 = 0, CLandingDistanceFlap2 = 0,
          ALandingDistanceFlap3 = 0, BLandingDistanceFlap3 = 0, CLandingDistanceFlap3 = 0;
    int16_t MaxDestinationHeadwind = 0, MaxDestinationCrosswind = 0,
            LandingHeadwindExtensionFlap0 = 0, LandingHeadwindExtensionFlap2 = 0,
            LandingHeadwindExtensionFlap3 = 0, LandingTailwindExtensionFlap0 = 0,
            LandingTailwindExtensionFlap2 = 0, LandingTailwindExtensionFlap3 = 0,
            TresholdWindCorrectionOn = 0, WindCorrectionDivider = 0,
            LandingAltitudeExtensionFlap0 = 0, LandingAltitudeExtensionFlap2 = 0,
            LandingAltitudeExtensionFlap3 = 0, AltAglFlare = 0;
    int16_t AddRefIas = 0;  // property WindCorrection
    int16_t WindCorrection() const { return AddRefIas; }
    void SetWindCorrection(int16_t v) { AddRefIas = v; }

    // --- [Limits] ----------------------------------------------------------------------------
    int32_t MaxZeroFuel = 0, MaxTaxi = 0, MaxLanding = 0, MaxTakeoff = 0, MaxFuel = 0;
    int16_t MaxTakeOffElevation = 0, MaxTakeOffLandingTemp = 0, MinTakeoffTemp = 0, MinTripDist = 0,
            MaxInitialCruiseLevel = 0;
    int16_t MaxToLdgTemp() const { return MaxTakeOffLandingTemp; }
    void SetMaxToLdgTemp(int16_t v) { MaxTakeOffLandingTemp = v; }
    int16_t MinToTemp() const { return MinTakeoffTemp; }
    void SetMinToTemp(int16_t v) { MinTakeoffTemp = v; }

    // --- [ApConfig] --------------------------------------------------------------------------
    float TurnRangeVor = 0, TurnRangeWpt = 0, ControlFactor = 0;
    int16_t MaxBankCourseDeviation = 0, BankLimitLowAlt = 0, BankLimitHighAlt = 0;

    // --- Indexed members ---------------------------------------------------------------------
    // Engine rating labels 1..3 ("Rating1".."Rating3"); index 0 is never filled. Error 9 outside
    // 0..3.
    std::string EngineRating(int32_t index) const;
    void SetEngineRating(int32_t index, const std::string& text);
    // Speed added per flap detent: 0..6 for flaps 0, 1, 2, 5, 10, 15, 25; 7 and 8 stay 0. Error 9
    // outside 0..8.
    int16_t AddManSpeedFlap(int32_t index) const;
    void SetAddManSpeedFlap(int32_t index, int16_t v);

    // --- Entries -----------------------------------------------------------------------------
    std::string filename;        // path of the aircraft file
    int32_t ActualCruiseFL = 0;  // level in use during the flight (set by the planner)
    int16_t ClimbRate = 0;       // current vertical speed, ft/min (set before the climb)
    // Entered V-speeds (0 = none): the getters return the entry when above 0, else the
    // calculated speed, rounded half to even.
    int16_t Velocity1() const;
    int16_t Velocity2() const;
    int16_t VelocityR() const;
    void SetVelocity1(int16_t v) { Velocity1_ = v; }
    void SetVelocity2(int16_t v) { Velocity2_ = v; }
    void SetVelocityR(int16_t v) { VelocityR_ = v; }
    // The pilot's cruise level (0 = none): the getter falls back on MaxCruiseFL.
    int32_t CruiseFL() const { return CruiseFL_ > 0 ? CruiseFL_ : MaxCruiseFL; }
    void SetCruiseFL(int32_t fl) { CruiseFL_ = fl; }
    // The level the pilot entered, 0 when none was.
    int32_t EnteredCruiseFL() const { return CruiseFL_; }
    // The entered cruise level when there is one, else the calculated level at the end of the
    // cruise.
    int32_t FinalCruiseFL() const { return CruiseFL_ > 0 ? CruiseFL_ : CalculatedCruiseFL; }
    // The pilot's fuel reserve (0 = none): the getter falls back on CalculatedFuelReserve.
    float FuelReserve() const { return FuelReserve_ > 0 ? FuelReserve_ : CalculatedFuelReserve; }
    void SetFuelReserve(float v) { FuelReserve_ = v; }
    // The reserve the pilot entered, 0 when none was.
    float EnteredFuelReserve() const { return FuelReserve_; }

    // --- Results -----------------------------------------------------------------------------
    // "True" after a successful pre-flight calculation, else "False".
    std::string FPCalculated() const { return FPCalculated_ ? "True" : "False"; }
    bool IsFPCalculated() const { return FPCalculated_; }

    float TimeToTC = 0;  // h
    float TimeToTD = 0;  // h (before flight: the cruise time from the top of climb)
    // Distances to the top of climb and of descent, NM; the properties round half to even.
    float DistanceToTCValue = 0;
    float DistanceToTDValue = 0;
    int16_t DistanceToTC() const;
    void SetDistanceToTC(int16_t v) { DistanceToTCValue = v; }
    int16_t DistanceToTD() const;
    void SetDistanceToTD(int16_t v) { DistanceToTDValue = v; }

    float TakeoffN1 = 0, ClimbN1 = 0;  // %
    float ClimbDistance = 0;           // NM, take-off to top of climb, before flight
    int16_t CruiseIAS = 0;             // IAS at the end of the cruise
    int16_t InitialCruiseIAS = 0;      // IAS at the start of the cruise
    int16_t DescentIas = 0;
    int16_t ClimbIas = 0;
    int32_t MaxCruiseFL = 0;         // initial (maximum) cruise level
    int32_t CalculatedCruiseFL = 0;  // level at the end of the cruise
    float CalculatedFuelReserve = 0;
    float TripFuel = 0, FuelAtDestination = 0, ZeroFuelWeight = 0;
    float TakeoffWeight = 0, LandingWeight = 0;
    float TopOfClimbWeight = 0, TopOfDescentWeight = 0;
    float ClimbFuel = 0;
    float MeanClimbRate = 0, LastClimbRate = 0;
    float CalculatedVR = 0, CalculatedV1 = 0, CalculatedV2 = 0;
    int16_t VelocityFmc = 0;    // FMC target speed
    float VelocityMachFmc = 0;  // FMC target Mach
    int16_t TakeoffSpeed0 = 0, TakeoffSpeedVGD = 0, TakeoffSpeed1 = 0, TakeoffSpeed2 = 0,
            TakeoffSpeed5 = 0, TakeoffSpeed10 = 0, TakeoffSpeed15 = 0;
    int16_t LandingSpeed0 = 0, LandingSpeed1 = 0, LandingSpeed2 = 0, LandingSpeedTreshold = 0,
            LandingSpeedFinal = 0;
    int16_t LandingFlap = 0;  // the trip's landing flap, copied at the start of a calculation
    // Stall speed: empty until a calculation or an entry sets it; the getter rounds, 0 when
    // empty.
    int16_t VelocityStall() const;
    void SetVelocityStall(int16_t v) { VelocityStall_ = v; }
    // The reference landing speed: kept fractional, the property rounds.
    float VelocityRefValue = 0;
    int16_t VelocityRef() const;
    void SetVelocityRef(int16_t v) { VelocityRefValue = v; }

    // Speed profiles: rows 1..17 hold level, first speed, second speed and Mach in columns 1..4;
    // row 0 and column 0 are unused.
    using Profile = std::array<std::array<float, 5>, 18>;
    Profile ClimbProfile{};
    Profile DescentProfile{};

    // The lowest speed a take-off speed (V1, VR, V2) of this aircraft can have: its stall speed
    // at its lightest (the dry operating weight) in the take-off flap that stalls lowest, in
    // whole knots rounded up; 0 where the aircraft file gives no stall speed or weights. Any
    // V1 of the aircraft lies above it (the file has no minimum control speed, V1's own floor).
    int16_t LowestTakeoffSpeed() const;

    int16_t TakeoffFlapPos1() const { return TakeOffFlap1; }
    int16_t TakeoffFlapPos2() const { return TakeOffFlap2; }
    int16_t TakeoffFlapPos3() const { return TakeOffFlap3; }

    // --- The aircraft file -------------------------------------------------------------------
    // Reads one of the ten sections ("General" .. "ApConfig", exact case; any other name reads
    // nothing). Keys with a default or a zero fall-back take it when empty; any other number
    // key that is empty or no number raises vb::Error 13 (6 out of range) and ends the read
    // there, the keys before it kept.
    void ReadAcftSection(const std::string& FileName, const std::string& Section);
    // Writes one section "General" .. "Limits" (not [ApConfig], not the AddManSpeedFlap keys);
    // failures are not reported.
    void WriteAcftSection(const std::string& FileName, const std::string& Section) const;
    // The ten sections in the order a load reads them.
    static const std::array<const char*, 10>& SectionNames();

    // --- Table look-ups (performance/PerfTables.h) --------------------------------------------
    static float ReadABC(const std::string& Acft, const std::string& Table, int32_t Key, float Arg);
    static float ReadPairValue(const std::string& Acft, const std::string& Table, int32_t Key,
                               bool Average);
    static void ReadRowValues(const std::string& Acft, const std::string& Table, int32_t Key,
                              float& First, int32_t& Second);

    // --- Atmosphere and speeds ----------------------------------------------------------------
    // Sea-level density over the density at the level (1.0112 at FL 0).
    static double DensityRatio(int32_t FL);
    // Indicated airspeed (kt) for a true airspeed at a level and temperature; Mach receives
    // the Mach number.
    static double IasMachFromTas(float OAT, float FL, float TAS, float& Mach);
    // TAS / speed of sound at OAT; the second argument is not used.
    static double MachFromTas(float OAT, float unused, float TAS);
    // Mach (2 decimals) of an indicated airspeed at an altitude in feet, in the standard
    // atmosphere: 2 deg C per 1000 ft down to the tropopause, -56.5 deg C above 36,089 ft.
    static float CalcMachForFL(const float& ias, const int32_t& ALT);

    // --- Calculations -------------------------------------------------------------------------
    // Errors: every calculation raises vb::Error to its caller (a missing or bad table, a
    // divisor that is 0, a flap detent beyond the tables); the members written before keep
    // their values and FPCalculated keeps its old value. Callers at an event boundary report it
    // with performance::ReportPerfError.

    // The pre-flight calculation: fuel plan, weights, cruise levels, climb and descent
    // distances, cruise speeds, N1, then the take-off, flap and landing speeds, the runway wind
    // and the speed profiles. TRX and ADX are the trip and alternate distances (NM).
    bool Flightpars(const performance::PerfContext& ctx, int32_t TRX, int32_t ADX, float& THW,
                    float& TCW, float& DHW, float& DCW, float& CLX, float& DDX, float& CRTI,
                    float& CRTF, int16_t& Clbgemtas, int16_t& Dscgemtas, int16_t MinTripDist);

    // The in-flight recalculations, on the planner's kept values. Before each the planner sets
    // ActualCruiseFL (and ClimbRate before the climb; CLX = 0 and CRTI = current TAS before the
    // cruise and the descent).
    bool FlightparsClimb(const performance::PerfContext& ctx, int32_t& TRX, int32_t& ADX,
                         float& DHW, float& DCW, float& CLX, float& DDX, float& CRTI, float& CRTF,
                         int16_t& Clbgemtas, int16_t& Dscgemtas);
    bool FlightparsCruise(const performance::PerfContext& ctx, int32_t& TRX, int32_t& ADX,
                          float& DHW, float& DCW, float& CLX, float& DDX, float& CRTI, float& CRTF,
                          int16_t& Clbgemtas, int16_t& Dscgemtas);
    bool FlightparsDescent(const performance::PerfContext& ctx, int32_t& TRX, int32_t& ADX,
                           float& DHW, float& DCW, float& DDX, float& CRTI, float& CRTF,
                           int16_t& Clbgemtas, int16_t& Dscgemtas);
    bool FlightparsApproach(const performance::PerfContext& ctx, float& DHW, float& DCW);

    // The most repeated passes the pre-flight calculation makes when climb and descent do not
    // fit the trip; the last pass counts.
    static constexpr int kMaxPreflightPasses = 5;
    // How many passes the last pre-flight calculation made.
    int PreflightPasses = 0;

  private:
    friend struct AcftFileKeys;
    void PreflightSpeeds(const performance::PerfContext& ctx, float& THW, float& TCW,
                         int16_t& Clbgemtas, int16_t& Dscgemtas);
    float StallIas(float flap) const;
    int16_t FlapDetentIndex(const performance::PerfContext& ctx) const;
    void LandingSpeeds(float s);

    std::array<std::string, 4> EngineRating_{};
    std::array<int16_t, 9> AddManSpeedFlap_{};
    float Velocity1_ = 0, Velocity2_ = 0, VelocityR_ = 0;
    int32_t CruiseFL_ = 0;
    float FuelReserve_ = 0;
    bool FPCalculated_ = false;
    std::optional<float> VelocityStall_;
};
