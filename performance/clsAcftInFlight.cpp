// The recalculations in flight, one per phase: climb, cruise (and pre-descent), descent and
// approach. They work on the planner's kept values and the profile tables of the pre-flight
// calculation.

#include <algorithm>
#include <cmath>

#include "performance/PerfMath.h"
#include "performance/PerfTables.h"
#include "performance/clsAcft.h"
#include "platform/vb/Error.h"
#include "platform/vb/Math.h"

using namespace performance::math;
using performance::PerfContext;

namespace {

constexpr int kProfileRows = 17;

// Deviation from ISA at FL250 from the cruise level's temperature down to the departure.
struct InFlightTemperatures {
    double dISA = 0;
    double dISAp = 0;
};

InFlightTemperatures TemperatureHead(const PerfContext& ctx, int32_t maxCruiseFL) {
    const performance::AirportData& dep = ctx.Departure;
    if (maxCruiseFL == 0) vb::Raise(vb::err::DivisionByZero, "Division by zero: cruise level is 0");
    const double fl10 = maxCruiseFL / 10.0;
    const double T_FL = maxCruiseFL >= 360
                            ? -57
                            : Round((dep.AptTempMSL - 15) / fl10 * (36 - fl10) + 15 - 2 * fl10);
    const double E = dep.RwElev;
    const double L = Divide(dep.AptTempLL - T_FL, fl10 - (E / 1000 + 3),
                            "cruise level at the departure's low level");
    const double T250 = dep.AptTempLL - (22 - E / 1000) * L;
    InFlightTemperatures t;
    t.dISA = T250 + 35;
    t.dISAp = T250 < -35 ? 0 : t.dISA;
    return t;
}

// Walks the profile rows from 1 while the row's level is above 0 and not above the limit; calls
// visit(row) for each. The walk ends after the last row the table holds.
template <class Visit>
void WalkProfile(const clsAcft::Profile& p, double limit, Visit visit) {
    for (int i = 1; i <= kProfileRows && p[i][1] > 0 && p[i][1] <= limit; ++i) visit(p[i]);
}

// What the climb and the cruise recalculation start with: the guards of their weight
// fractions, the trip's landing flap and the temperature head.
struct CruiseSide {
    InFlightTemperatures t;
    float arg = 0;  // the tables' temperature argument
    double pLow = 0;
    double Fraction(const clsAcft& a, double weight) const {
        return (weight * 100 / a.TableWeightCCHigh - pLow) / (100 - pLow);
    }
};

CruiseSide StartCruiseSide(clsAcft& a, const PerfContext& ctx) {
    if (a.TableWeightCCHigh == 0 || a.TableWeightCCLow == a.TableWeightCCHigh)
        vb::Raise(vb::err::DivisionByZero, "Climb table weights are 0 or equal");
    a.LandingFlap = ctx.LdFlap;
    CruiseSide c;
    c.t = TemperatureHead(ctx, a.MaxCruiseFL);
    c.arg = static_cast<float>(c.t.dISAp);
    c.pLow = a.TableWeightCCLow * 100.0 / a.TableWeightCCHigh;
    return c;
}

// Cruise fuel flow per engine at the mid-cruise weight.
double MidCruiseFuelFlow(const clsAcft& a, const CruiseSide& c) {
    const int32_t Wm = Round((static_cast<double>(a.TopOfDescentWeight) + a.TopOfClimbWeight) / 2);
    const double ffl = clsAcft::ReadABC(a.name, "ffl", a.MaxCruiseFL, c.arg);
    const double ffh = clsAcft::ReadABC(a.name, "ffh", a.MaxCruiseFL, c.arg);
    return ffl + (ffh - ffl) * c.Fraction(a, Wm);
}

// The TAS at the end of the cruise for the top-of-descent weight, and its IAS.
void EndOfCruiseSpeed(clsAcft& a, const PerfContext& ctx, float& CRTF) {
    const float sf = clsAcft::ReadPairValue(a.name, "csp", a.CalculatedCruiseFL, true);
    CRTF = static_cast<float>(
        sf - sf * ((a.TableWeightTas - a.TopOfDescentWeight) * a.CorrCruiseIasForWeight));
    float mach = 0;
    a.CruiseIAS = Round16(clsAcft::IasMachFromTas(
        ctx.CurrentOAT, static_cast<float>(a.CalculatedCruiseFL), sf, mach));
}

}  // namespace

bool clsAcft::FlightparsClimb(const PerfContext& ctx, int32_t& TRX, int32_t& ADX, float& DHW,
                              float& DCW, float& CLX, float& DDX, float& CRTI, float& CRTF,
                              int16_t& Clbgemtas, int16_t& Dscgemtas) {
    (void)ADX, (void)DHW, (void)DCW, (void)Clbgemtas, (void)Dscgemtas;
    const CruiseSide side = StartCruiseSide(*this, ctx);
    const InFlightTemperatures& t = side.t;
    const double TL = ctx.TransAltitude / 100.0;

    // 1-4. Climb fuel at the current weight, cruise fuel flow at the mid-cruise weight.
    double cfl = ReadABC(name, "cfl", ActualCruiseFL, side.arg);
    double cfh = ReadABC(name, "cfh", ActualCruiseFL, side.arg);
    if (MaxCruiseFL < 110) {
        cfl *= ActualCruiseFL / 110.0;
        cfh *= ActualCruiseFL / 110.0;
    }
    const double fW = side.Fraction(*this, ctx.GrossWeight);
    double climbFuel =
        (cfl + (cfh - cfl) * fW) *
        Quad(AInterpolClimbFuelCorr, BInterpolClimbFuelCorr, CInterpolClimbFuelCorr, fW);
    if (t.dISA > 10 && ActualCruiseFL > 250)
        climbFuel *= (t.dISA - 10) * CorrFacClimbFuelHighHot + 1;
    ClimbFuel = static_cast<float>(climbFuel);
    const double FF = MidCruiseFuelFlow(*this, side);

    // 5-6. Climb speed now and at the cruise level, from the climb profile.
    VelocityMachFmc = ClimbProfile[1][4];
    double vc = ClimbProfile[1][3];
    const double below = std::min<double>(ActualCruiseFL, MaxInitialCruiseLevel);
    WalkProfile(ClimbProfile, below, [&](const auto& row) {
        vc = TL > ActualCruiseFL ? row[3] : row[2];
        VelocityMachFmc = row[4];
    });
    double vt = 0;
    WalkProfile(ClimbProfile, MaxCruiseFL,
                [&](const auto& row) { vt = TL > MaxCruiseFL ? row[3] : row[2]; });
    const double vm = (vc + vt) / 2;

    // 7. Time and distance to the top of climb at the mean climb rate.
    MeanClimbRate = (static_cast<float>(ClimbRate) + LastClimbRate) / 2;
    LastClimbRate = ClimbRate;
    if (MeanClimbRate > 0) {
        TimeToTC = static_cast<float>((MaxCruiseFL - ActualCruiseFL) * 100.0 / MeanClimbRate / 60);
        CLX = static_cast<float>(TimeToTC * vm);
    }

    // 8-9. Distances to the top of climb and of descent.
    const bool beyondTC = ctx.IndexBeyondTC && ctx.IndexBeyondTC(ctx.ActiveWaypoint);
    DistanceToTCValue = beyondTC ? CLX : ClimbDistance;
    DistanceToTDValue = TRX - DistanceToTCValue - DDX;

    // 10. N1: go-around at the departure, climb at the current level.
    TakeoffN1 = ReadABC(name, "gn1", ctx.Departure.RwElev, ctx.Departure.AptTempGL);
    ClimbN1 = ReadABC(name, "cn1", ActualCruiseFL, ctx.CurrentTAT);

    // 11-12. Cruise time and fuel, the weight and speed at the end of the cruise.
    TimeToTD = static_cast<float>(
        Divide(DistanceToTDValue, (static_cast<double>(CRTI) + CRTF) / 2, "cruise speed"));
    const double CF = FF * TimeToTD * 2;
    TopOfDescentWeight = static_cast<float>(TopOfClimbWeight - CF);
    EndOfCruiseSpeed(*this, ctx, CRTF);

    // 13-14. Climb IAS of the segment, FMC target.
    ClimbIas = TL > ActualCruiseFL ? ClimbIasLowSegment : ClimbIasHighSegment;
    VelocityFmc = ctx.FlapIndex == 0 ? ClimbIas
                                     : Round16(AddManSpeedFlap(FlapDetentIndex(ctx)) +
                                               static_cast<double>(VelocityRefValue));
    return true;
}

bool clsAcft::FlightparsCruise(const PerfContext& ctx, int32_t& TRX, int32_t& ADX, float& DHW,
                               float& DCW, float& CLX, float& DDX, float& CRTI, float& CRTF,
                               int16_t& Clbgemtas, int16_t& Dscgemtas) {
    (void)ADX, (void)DHW, (void)DCW, (void)Clbgemtas, (void)Dscgemtas;
    const CruiseSide side = StartCruiseSide(*this, ctx);

    // 1. Fuel flow at the mid-cruise weight.
    const double FF = MidCruiseFuelFlow(*this, side);

    // 2-3. Cruise and descent still to fly.
    DistanceToTDValue = TRX - CLX - DDX;
    TimeToTD = static_cast<float>(
        Divide(DistanceToTDValue, (static_cast<double>(CRTI) + CRTF) / 2, "cruise speed"));
    const double CF = FF * TimeToTD * 2;
    const double DF =
        Divide(DDX, ReadPairValue(name, "dsp", CalculatedCruiseFL, true), "descent speed") * FF;

    // 4. Weights from the current gross weight.
    TopOfDescentWeight = static_cast<float>(ctx.GrossWeight - CF);
    LandingWeight = static_cast<float>(TopOfDescentWeight - DF);
    FuelAtDestination = LandingWeight - ZeroFuelWeight;

    // 5-7. End-of-cruise speed, N1, FMC target.
    EndOfCruiseSpeed(*this, ctx, CRTF);
    TakeoffN1 = ReadABC(name, "gn1", ctx.Departure.RwElev, ctx.Departure.AptTempGL);
    ClimbN1 = ReadABC(name, "cn1", ActualCruiseFL, ctx.CurrentTAT);
    VelocityFmc = ctx.FlapIndex == 0 ? CruiseIAS
                                     : Round16(AddManSpeedFlap(FlapDetentIndex(ctx)) +
                                               static_cast<double>(VelocityRefValue));
    return true;
}

bool clsAcft::FlightparsDescent(const PerfContext& ctx, int32_t& TRX, int32_t& ADX, float& DHW,
                                float& DCW, float& DDX, float& CRTI, float& CRTF,
                                int16_t& Clbgemtas, int16_t& Dscgemtas) {
    (void)TRX, (void)ADX, (void)DHW, (void)DCW, (void)CRTI, (void)CRTF, (void)Clbgemtas,
        (void)Dscgemtas;
    if (TableWeightHigh <= 0) vb::Raise(vb::err::DivisionByZero, "Table weight high is 0");
    LandingFlap = ctx.LdFlap;
    const double TL = ctx.TransAltitude / 100.0;

    // 1. Descent distance left from the current level.
    DDX = static_cast<float>((ActualCruiseFL - HalfUp((ctx.Destination.RwElev + 2000) / 100.0)) *
                             3 / 10.0);

    // 2. Profile speed at the current level.
    VelocityMachFmc = DescentProfile[1][4];
    double a = DescentProfile[1][3];
    WalkProfile(DescentProfile, std::min<double>(ActualCruiseFL, 370), [&](const auto& row) {
        a = TL > ActualCruiseFL ? row[3] : row[2];
        VelocityMachFmc = row[4];
    });

    // 3. Descent IAS: the segment speed, or the profile's TAS as IAS when 280 kt would be above
    // Mach 0.78.
    const float ias280 = 280;
    const int32_t alt = ActualCruiseFL * 100;
    const float m = CalcMachForFL(ias280, alt);
    float mach = 0;
    if (m <= 0.78f)
        DescentIas = TL > ActualCruiseFL ? DescentIasLowSegment : DescentIasHighSegment;
    else
        DescentIas = Round16(IasMachFromTas(ctx.CurrentOAT, static_cast<float>(ActualCruiseFL),
                                            static_cast<float>(a), mach));

    // 4. N1 for a go-around at the destination and for the current level.
    TakeoffN1 = ReadABC(name, "gn1", ctx.Destination.RwElev, ctx.Destination.AptTempGL);
    ClimbN1 = ReadABC(name, "cn1", ActualCruiseFL, ctx.CurrentTAT);

    // 5-7. Speeds for the current weight.
    LandingWeight = ctx.GrossWeight;
    const double s = vb::Sqr(LandingWeight / static_cast<double>(TableWeightHigh));
    TakeoffSpeedVGD = Round16(AddManSpeedFlap(0) * s);
    if (ctx.FlapIndex != 0) {
        const int16_t d = FlapDetentIndex(ctx);
        VelocityFmc = Round16(AddManSpeedFlap(d) + static_cast<double>(VelocityRefValue));
        VelocityStall_ = static_cast<float>(s * StallIas(ctx.FlapDetents[d].Angle));
    } else {
        VelocityFmc = DescentIas;
        VelocityStall_ = static_cast<float>(s * CStallIas);
    }
    VelocityRefValue = static_cast<float>(s * StallIas(40) * 1.3);
    LandingSpeeds(static_cast<float>(s));
    return true;
}

bool clsAcft::FlightparsApproach(const PerfContext& ctx, float& DHW, float& DCW) {
    (void)DHW, (void)DCW;
    if (TableWeightHigh <= 0) vb::Raise(vb::err::DivisionByZero, "Table weight high is 0");
    TakeoffN1 = ReadABC(name, "gn1", ctx.Destination.RwElev, ctx.Destination.AptTempGL);
    ClimbN1 = ReadABC(name, "cn1", ActualCruiseFL, ctx.CurrentTAT);

    const double s = vb::Sqr(LandingWeight / static_cast<double>(TableWeightHigh));
    TakeoffSpeedVGD = Round16(AddManSpeedFlap(0) * s);
    VelocityRefValue = static_cast<float>(s * StallIas(40) * 1.3);
    LandingSpeeds(static_cast<float>(s));

    if (ctx.FlapIndex == 0) {
        VelocityFmc = TakeoffSpeedVGD;
        VelocityStall_ = static_cast<float>(s * CStallIas);
        return true;
    }
    const int16_t d = FlapDetentIndex(ctx);
    const int16_t g = ctx.FlapDetents[d].Angle;
    VelocityStall_ = static_cast<float>(s * StallIas(g));
    switch (g) {
        case 5:
            VelocityFmc = LandingSpeed0;
            break;
        case 15:
            VelocityFmc = LandingSpeed1;
            break;
        case 30:
            VelocityFmc = LandingSpeed2;
            break;
        case 40:
            VelocityFmc = LandingSpeedFinal;
            break;
        default:
            VelocityFmc = Round16(AddManSpeedFlap(d) + static_cast<double>(VelocityRefValue));
            break;
    }
    return true;
}
