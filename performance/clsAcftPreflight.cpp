// The pre-flight calculation: fuel plan, weights, cruise levels, distances, cruise speeds and
// N1, then the take-off, flap and landing speeds, the runway wind and the speed profiles.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "performance/PerfMath.h"
#include "performance/PerfTables.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "platform/vb/Error.h"
#include "platform/vb/Math.h"

using namespace performance::math;
using performance::PerfContext;

namespace {

// The temperature picture of the departure: the lapse between 3000 ft above the airport and
// 30,000 ft, and the deviation from ISA at FL250 (dISAp: 0 when colder than ISA).
struct DepartureTemperatures {
    double Lapse = 0;
    double dISA = 0;
    double dISAp = 0;
};

DepartureTemperatures TemperaturesAtFL250(const performance::AirportData& dep) {
    const double E = dep.RwElev;
    DepartureTemperatures t;
    t.Lapse = Divide(dep.AptTempLL - dep.AptTempFL, 30 - (E / 1000 + 3),
                     "departure elevation at the upper temperature level");
    const double T250 = dep.AptTempLL - (22 - E / 1000) * t.Lapse;
    t.dISA = T250 + 35;
    t.dISAp = T250 < -35 ? 0 : t.dISA;
    return t;
}

}  // namespace

float clsAcft::StallIas(float flap) const {
    return static_cast<float>(Quad(AStallIas, BStallIas, CStallIas, flap));
}

int16_t clsAcft::LowestTakeoffSpeed() const {
    if (DryOperatingWeight <= 0 || TableWeightHigh <= 0) return 0;
    // The stall speeds of the tables are at the high table weight: the weight factor of the
    // take-off speeds scales them to the lightest the aircraft is.
    const double s = std::sqrt(static_cast<double>(DryOperatingWeight) / TableWeightHigh);
    double lowest = std::numeric_limits<double>::max();
    for (const int16_t flap : {TakeOffFlap1, TakeOffFlap2, TakeOffFlap3})
        lowest = std::min(lowest, static_cast<double>(StallIas(flap)) * s);
    if (!(lowest > 0) || lowest > std::numeric_limits<int16_t>::max()) return 0;
    return static_cast<int16_t>(std::ceil(lowest));
}

int16_t clsAcft::FlapDetentIndex(const PerfContext& ctx) const {
    const int16_t spacing = ctx.FlapDetents[1].Position;
    const int16_t d = Round16(Divide(ctx.FlapIndex, spacing, "flap detent spacing"));
    if (d < 0 || d > 16) vb::Raise(vb::err::SubscriptOutOfRange, "Flap detent out of range");
    return d;
}

void clsAcft::LandingSpeeds(float s) {
    LandingSpeed0 = Round16(StallIas(5) * 1.3 * s + AddRefIas);
    LandingSpeed1 = Round16(StallIas(15) * 1.3 * s + AddRefIas);
    LandingSpeed2 = Round16(StallIas(30) * 1.3 * s + AddRefIas);
    LandingSpeedFinal = Round16(AddRefIas + VelocityRefValue);
}

bool clsAcft::Flightpars(const PerfContext& ctx, int32_t TRX, int32_t ADX, float& THW, float& TCW,
                         float& DHW, float& DCW, float& CLX, float& DDX, float& CRTI, float& CRTF,
                         int16_t& Clbgemtas, int16_t& Dscgemtas, int16_t MinTripDist) {
    (void)DHW;
    (void)DCW;
    const clsCfg& cfg = ctx.Cfg();
    const performance::AirportData& dep = ctx.Departure;
    // The divisors that come from outside the calculation, checked before anything is written.
    if (TRX <= 0) vb::Raise(vb::err::DivisionByZero, "Trip distance is 0");
    if (TableWeightCCHigh == 0 || TableWeightCCLow == TableWeightCCHigh)
        vb::Raise(vb::err::DivisionByZero, "Climb table weights are 0 or equal");
    if (TableWeightHigh <= 0) vb::Raise(vb::err::DivisionByZero, "Table weight high is 0");
    if (CorFacClimbDistanceForLevel == 0)
        vb::Raise(vb::err::DivisionByZero, "Climb distance factor for level is 0");

    LandingFlap = ctx.LdFlap;
    const double E = dep.RwElev;
    const DepartureTemperatures t = TemperaturesAtFL250(dep);
    const double H = HoldingFuel * static_cast<double>(cfg.HoldTime) / 45;
    const double k = cfg.TFuelResPerc / 100.0 + 1;
    const double zfw = static_cast<double>(DryOperatingWeight) + cfg.AcftPld;
    const double pLow = TableWeightCCLow * 100.0 / TableWeightCCHigh;
    auto weightFraction = [&](double w) {
        return (w * 100 / TableWeightCCHigh - pLow) / (100 - pLow);
    };
    auto weightCorrected = [&](double tableSpeed, double weight) {
        return tableSpeed - tableSpeed * ((TableWeightTas - weight) * CorrCruiseIasForWeight);
    };

    double trx = TRX;
    double A = 0, FF = 0, D = 0;
    double prevD = 0, prevCLX = 0, prevDDX = 0;
    for (int pass = 1;; ++pass) {
        PreflightPasses = pass;
        // 2. First estimate of the fuel and the weights.
        TripFuel = static_cast<float>(Quad(AFuel, BFuel, CFuel, trx));
        A = Divide(TripFuel * static_cast<double>(ADX), trx, "trip distance");
        double F = TripFuel * k + TaxiFuel + A + H + ApproachFuel;
        F = F + t.dISA * 0.002 * F;
        TakeoffWeight = static_cast<float>(F + zfw);
        TopOfDescentWeight = static_cast<float>(zfw + A + H + ApproachFuel);
        if (TakeoffWeight > MaxTakeoff) TakeoffWeight = static_cast<float>(MaxTakeoff);

        // 3. The level the trip distance allows.
        double lvl;
        if (trx <= MinTripDist) {
            trx = MinTripDist;
            lvl = Quad(ACalcCruiseLevel, BCalcCruiseLevel, CCalcCruiseLevel, trx);
        } else if (trx < InitialCruiseDist) {
            lvl = Quad(ACalcCruiseLevel, BCalcCruiseLevel, CCalcCruiseLevel, trx);
        } else {
            lvl = MaxInitialCruiseLevel;
        }
        double v = Round(lvl / 10) * 10.0;
        if (pass > 1) {
            const double a = -prevD / (Divide(prevDDX, prevCLX, "climb distance") + 1);
            v = Round((1 - a / prevCLX) * v);
        }

        // 4. The highest level for the weight at the top of climb, and at the end of cruise.
        const double C0 = Quad(AEstimatedClimbFuel, BEstimatedClimbFuel, CEstimatedClimbFuel, v);
        const int32_t W1 = Round(TakeoffWeight - C0);
        const int32_t Wm = Round(W1 - (TripFuel - C0) / 2);
        const int32_t maxFL = ToTens(ReadABC(name, "cwl", W1, static_cast<float>(t.dISAp)));
        if (v < maxFL) {
            MaxCruiseFL = static_cast<int32_t>(v);
            CalculatedCruiseFL = static_cast<int32_t>(v);
        } else {
            MaxCruiseFL = maxFL;
            CalculatedCruiseFL = ToTens(
                ReadABC(name, "cwl", Round(TopOfDescentWeight), static_cast<float>(t.dISAp)));
        }

        // 5. Deviation from ISA at the cruise level. The climb, the cruise and the descent are
        // planned for the level the pilot entered, where one was (CruiseFL), else for the
        // highest the weight allows; the cruise ends at the entered level too (FinalCruiseFL).
        const double fl10 = CruiseFL() / 10.0;
        double devFL = 0;
        if (CruiseFL() < 360) {
            const double T_FL = dep.AptTempLL - (fl10 - (E / 1000 + 3)) * t.Lapse;
            devFL = T_FL - (15 - 2 * fl10);
        }

        // 6. Climb fuel and cruise fuel flow between the two table weights.
        const float arg = static_cast<float>(t.dISAp);
        double cfl = ReadABC(name, "cfl", CruiseFL(), arg);
        double cfh = ReadABC(name, "cfh", CruiseFL(), arg);
        if (CruiseFL() < 110) {
            cfl *= CruiseFL() / 110.0;
            cfh *= CruiseFL() / 110.0;
        }
        const double ffl = ReadABC(name, "ffl", CruiseFL(), arg);
        const double ffh = ReadABC(name, "ffh", CruiseFL(), arg);
        const double fTO = weightFraction(TakeoffWeight);
        const double fMid = weightFraction(Wm);
        double climbFuel =
            (cfl + (cfh - cfl) * fTO) *
            Quad(AInterpolClimbFuelCorr, BInterpolClimbFuelCorr, CInterpolClimbFuelCorr, fTO);
        if (t.dISA > 10 && CruiseFL() > 250)
            climbFuel = ((t.dISA - 10) * CorrFacClimbFuelHighHot + 1) * climbFuel;
        ClimbFuel = static_cast<float>(climbFuel);
        FF = ffl + (ffh - ffl) * fMid;

        // 7. Climb distance, longer on a warm day from a high airport.
        double clx = Divide(
            ClimbFuel,
            (310 - CruiseFL()) / static_cast<double>(CorFacClimbDistanceForLevel) + ClimbFuelTOC,
            "climb distance divisor");
        if (15 > 15 - 2 * E / 1000) clx = clx + devFL * CorFacClimbDistanceForTemp * clx;
        CLX = static_cast<float>(clx);
        ClimbDistance = CLX;

        // 8. (The cruise speed at the top of climb of this pass is taken again in step 11.)
        // 9. Descent at 3 NM per 1000 ft down to 2000 ft above the destination.
        DDX = static_cast<float>((CruiseFL() - HalfUp((ctx.Destination.RwElev + 2000) / 100.0)) *
                                 3 / 10.0);
        D = trx - CLX - DDX;
        if (D >= 0) break;
        if (pass == kMaxPreflightPasses) {
            // Climb and descent still do not fit: keep this pass, with no cruise.
            D = 0;
            break;
        }
        prevD = D;
        prevCLX = CLX;
        prevDDX = DDX;
        trx = Round(CLX + DDX + 1);
    }

    // 10. Cruise time, fuel plan and weights.
    const double sTOC = ReadPairValue(name, "csp", CruiseFL(), true);
    const double TAScr = weightCorrected(sTOC, TakeoffWeight - ClimbFuel);
    DistanceToTDValue = static_cast<float>(D);
    TimeToTD = static_cast<float>(Divide(D, TAScr, "cruise speed"));
    const double CF = FF * TimeToTD * 2;
    const double dsp = ReadPairValue(name, "dsp", FinalCruiseFL(), true);
    const double DF = Divide(DDX, dsp, "descent speed") * FF;
    const double A2 = A * (1 + 0.002 * t.dISA);
    const double H2 = H * (1 + 0.002 * t.dISA);
    CalculatedFuelReserve = static_cast<float>(H2 + A2);
    const double T = (CF + ClimbFuel) * k + TaxiFuel + DF + ApproachFuel + CalculatedFuelReserve;
    TripFuel = static_cast<float>(T - CalculatedFuelReserve);
    ZeroFuelWeight = static_cast<float>(zfw);
    TakeoffWeight = static_cast<float>(ZeroFuelWeight + T);
    TopOfClimbWeight = TakeoffWeight - ClimbFuel;

    // 11. Cruise speeds at the start and the end of the cruise.
    const float si = ReadPairValue(name, "csp", CruiseFL(), true);
    CRTI = static_cast<float>(weightCorrected(si, TopOfClimbWeight));
    float mach = 0;
    InitialCruiseIAS =
        Round16(IasMachFromTas(ctx.CurrentOAT, static_cast<float>(CruiseFL()), si, mach));
    TopOfDescentWeight = static_cast<float>(TopOfClimbWeight - CF);
    const float sf = ReadPairValue(name, "csp", FinalCruiseFL(), true);
    CRTF = static_cast<float>(weightCorrected(sf, TopOfDescentWeight));
    CruiseIAS =
        Round16(IasMachFromTas(ctx.CurrentOAT, static_cast<float>(FinalCruiseFL()), sf, mach));

    // 12. N1 targets.
    TakeoffN1 = ReadABC(name, "tn1", dep.RwElev, ctx.CurrentOAT);
    ClimbN1 = ReadABC(name, "cn1", ActualCruiseFL, ctx.CurrentTAT);

    PreflightSpeeds(ctx, THW, TCW, Clbgemtas, Dscgemtas);
    FPCalculated_ = true;
    return true;
}

namespace {

// A profile row's speeds corrected for the departure's deviation from ISA, which fades to 0 at
// 36,000 ft; returns the temperature at the level.
double CorrectProfileRow(const performance::ProfileRow& row, int16_t tempMSL, float& s1,
                         float& s2) {
    const double lvl10 = row.Level / 10.0;
    double T = -57, dev = 0;
    if (row.Level < 360) {
        T = (tempMSL - 15) / 36.0 * (36 - lvl10) + 15 - 2 * lvl10;
        dev = T - (15 - 2 * lvl10);
    }
    s1 = HalfUp(row.Speed1 + dev * 0.00202 * row.Speed1);
    s2 = HalfUp(row.Speed2 + dev * 0.00202 * row.Speed2);
    return T;
}

float SpeedOfSoundAt(double celsius) {
    return static_cast<float>(643 * vb::Sqr((celsius + 273) / 273));
}

}  // namespace

void clsAcft::PreflightSpeeds(const PerfContext& ctx, float& THW, float& TCW, int16_t& Clbgemtas,
                              int16_t& Dscgemtas) {
    const performance::AirportData& dep = ctx.Departure;

    // 13. Take-off speeds.
    const double s = vb::Sqr(Divide(TakeoffWeight, TableWeightHigh, "table weight high"));
    const double f = ctx.ToFlap;
    CalculatedV2 = static_cast<float>(StallIas(static_cast<float>(f)) * 1.2 * s);
    float bV1 = BVeeOneTakeOffFlap1, cV1 = CVeeOneTakeOffFlap1;
    float bVR = BVeeRotateTakeOffFlap1, cVR = CVeeRotateTakeOffFlap1;
    if (f == TakeOffFlap1) {
    } else if (f == TakeOffFlap2) {
        bV1 = BVeeOneTakeOffFlap2, cV1 = CVeeOneTakeOffFlap2;
        bVR = BVeeRotateTakeOffFlap2, cVR = CVeeRotateTakeOffFlap2;
    } else if (f == TakeOffFlap3) {
        bV1 = BVeeOneTakeOffFlap3, cV1 = CVeeOneTakeOffFlap3;
        bVR = BVeeRotateTakeOffFlap3, cVR = CVeeRotateTakeOffFlap3;
    }
    const double overLow = static_cast<double>(TakeoffWeight) - TableWeightLow;
    CalculatedV1 = static_cast<float>(overLow * bV1 + cV1);
    CalculatedVR = static_cast<float>(overLow * bVR + cVR);
    const float derate = ctx.DerateTakeoff == 2 ? 2.0f : ctx.DerateTakeoff == 3 ? 4.0f : 0.0f;
    CalculatedV1 += derate;
    CalculatedVR += derate;
    // The derate moves V1 and VR but not V2: the speeds keep their order V1 <= VR <= V2, as
    // the pages ask of every speed entered.
    CalculatedV2 = std::max(CalculatedV2, CalculatedVR);
    CalculatedV1 = std::min(CalculatedV1, CalculatedVR);
    TakeoffSpeedVGD = Round16(CalculatedV2 + 15.0);

    // 14. Reference and flap manoeuvring speeds (the weight factor applies twice).
    VelocityRefValue = static_cast<float>(StallIas(40) * 1.3 * s);
    int16_t* flapSpeeds[] = {&TakeoffSpeed0, &TakeoffSpeed1,  &TakeoffSpeed2,
                             &TakeoffSpeed5, &TakeoffSpeed10, &TakeoffSpeed15};
    for (int i = 0; i < 6; ++i)
        *flapSpeeds[i] = Round16((AddManSpeedFlap_[i] + static_cast<double>(VelocityRefValue)) * s);

    // 15. Wind on the departure runway: headwind and crosswind from the right positive.
    const double angle = (dep.AptWDG - dep.RwAzim) * 3.14159265358979 / 180;
    THW = static_cast<float>(dep.AptWSG * std::cos(angle));
    TCW = static_cast<float>(dep.AptWSG * std::sin(angle));

    // 16. Climb profile; the target Mach is that of the first row at or above the cruise level,
    // or of the top row when the profile ends below it.
    const std::vector<performance::ProfileRow> climb = performance::ReadSpeedProfile(name, "clsp");
    if (climb.empty()) vb::Raise(vb::err::InputPastEndOfFile, "Climb profile has no rows");
    float firstS1 = 0, lastS1 = 0;
    bool reading = true;
    for (std::size_t i = 0; i < climb.size(); ++i) {
        float s1 = 0, s2 = 0;
        const double T = CorrectProfileRow(climb[i], dep.AptTempMSL, s1, s2);
        const float mach = Round2(s2 / static_cast<double>(SpeedOfSoundAt(T)));
        ClimbProfile[i + 1] = {0, static_cast<float>(climb[i].Level), s1, s2, mach};
        if (reading) {
            if (i == 0) firstS1 = s1;
            lastS1 = s1;
            VelocityMachFmc = mach;
            reading = climb[i].Level < CruiseFL();
        }
    }
    Clbgemtas = Round16((static_cast<double>(firstS1) + lastS1) / 2);

    // 17. Descent profile, with the same temperature correction; its Mach is of the first speed.
    const std::vector<performance::ProfileRow> descent = performance::ReadSpeedProfile(name, "dsp");
    if (descent.empty()) vb::Raise(vb::err::InputPastEndOfFile, "Descent profile has no rows");
    for (std::size_t i = 0; i < descent.size(); ++i) {
        float s1 = 0, s2 = 0;
        const double T = CorrectProfileRow(descent[i], dep.AptTempMSL, s1, s2);
        const float mach = Round2(s1 / static_cast<double>(SpeedOfSoundAt(T)));
        DescentProfile[i + 1] = {0, static_cast<float>(descent[i].Level), s1, s2, mach};
    }
    Dscgemtas = Round16(
        (static_cast<double>(DescentProfile[1][2]) + DescentProfile[descent.size()][2]) / 2);

    // 18. FMC target and stall speed for the flap lever as it stands.
    if (ctx.FlapIndex == 0) {
        VelocityFmc = TakeoffSpeedVGD;
        VelocityStall_ = static_cast<float>(CStallIas * s);
    } else {
        const int16_t d = FlapDetentIndex(ctx);
        VelocityFmc = Round16(AddManSpeedFlap(d) + static_cast<double>(VelocityRefValue));
        VelocityStall_ = static_cast<float>(StallIas(ctx.FlapDetents[d].Angle) * s);
    }

    // 19. Landing speeds.
    LandingSpeeds(static_cast<float>(s));
}
