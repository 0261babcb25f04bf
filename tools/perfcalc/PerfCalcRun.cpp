/*
 * Turns a command line into Options and runs the performance calculation for one trip file, giving
 * the figures as text. ParseArgs() reports through its error string, whereas Run() raises on
 * missing files. Run() loads the configuration, the aircraft and the trip in that order, builds
 * the context and route distance, and does the pre-flight calculation first. A phase in flight
 * then recalculates on the same aircraft object and the same distance and speed variables, so the
 * printed figures mix both passes.
 */
#include "tools/perfcalc/PerfCalcRun.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "performance/PerfTables.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "shell/clsIniRw.h"

namespace perfcalc {

const char* const kUsage =
    "usage: perfcalc TRIP.trp [--share DIR] [--aircraft NAME] [--oat C] [--tat C]\n"
    "                [--alternate NM] [--wind DIR/KT] [--flap-index N]\n"
    "                [--phase preflight|climb|cruise|descent|approach]\n"
    "                [--altitude FT] [--vs FPM] [--tas KT] [--gross-weight LB]\n"
    "Runs the performance calculation of the trip's aircraft for the trip file and prints\n"
    "the figures. The share folder holds plan.cfg and acft\\ (default: the folder above the\n"
    "trip's plan folder). In flight, the pre-flight calculation runs first (and in the\n"
    "approach the descent's). A figure the calculations run do not compute reads\n"
    "\"not computed\".\n";

namespace {

// Accepts the text only if it is a number to its last character: "12kt" stops at the k and fails,
// as does empty text. The out value is written even on failure, so callers must look at the
// result.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

vb::Variant Ini(const std::string& file, const char* section, const char* key) {
    return clsIniRw::ReadIniValue(section, key, file);
}

// A number key of the trip, or the default when empty.
double IniNumber(const std::string& file, const char* section, const char* key, double def) {
    // Only a missing or empty value takes the default; a written 0 stays 0.
    vb::Variant v = Ini(file, section, key);
    return vb::CStr(v).empty() ? def : vb::CDbl(v);
}

struct Position {
    double lat = 0, lon = 0;
};

// Great-circle distance in NM (60 NM per degree of arc).
double DistanceNm(Position a, Position b) {
    constexpr double rad = 3.14159265358979 / 180;
    const double c =
        std::sin(a.lat * rad) * std::sin(b.lat * rad) +
        std::cos(a.lat * rad) * std::cos(b.lat * rad) * std::cos((b.lon - a.lon) * rad);
    // Rounding can push the cosine of two equal or opposite points just past 1, where acos gives
    // no number; the clamp prevents that. One degree of arc comes out as 60 NM.
    return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / rad * 60;
}

// The airport temperatures a new airport record takes from the outside air temperature and
// the altitude the panel reports (on the ground: the field elevation).
performance::AirportData Airport(const std::string& trip, const char* section, float oat,
                                 const Options& o) {
    // With an elevation of 1000 ft and 15 degrees outside, sea level gets 1000 * 2 / 1000 + 15 =
    // 17, the next level 17 - 6 = 11, and the last 17 / 30 * 6 - 60 = -56.6, rounded to -57. The
    // same outside temperature and wind serve whichever airport is asked for.
    performance::AirportData a;
    a.RwElev = vb::CInt(IniNumber(trip, section, "Elevation", 0));
    a.RwAzim = vb::CInt(IniNumber(trip, section, "RwDir", 0));
    a.AptTempGL = vb::CInt(static_cast<double>(oat));
    a.AptTempMSL = vb::CInt(a.RwElev * 2 / 1000.0 + a.AptTempGL);
    a.AptTempLL = static_cast<int16_t>(a.AptTempMSL - 6);
    a.AptTempFL = vb::CInt(a.AptTempMSL / 30.0 * 6 - 60);
    a.AptWDG = static_cast<int16_t>(o.WindDir);
    a.AptWSG = static_cast<int16_t>(o.WindSpeed);
    return a;
}

// One figure; one that the calculation run did not compute says so instead of showing the 0 it
// starts from. A value that rounds to zero prints as 0, never as -0.
std::string Line(const char* label, std::optional<double> value, const char* unit,
                 int decimals = 0) {
    char buf[128];
    if (!value) {
        std::snprintf(buf, sizeof buf, "%-24s %10s\n", label, "not computed");
        return buf;
    }
    double v = *value;
    // The limit is half of the last printed digit: with one decimal it is 0.05, so -0.04 is set to
    // 0 before printing.
    if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
    std::snprintf(buf, sizeof buf, "%-24s %10.*f %s\n", label, decimals, v, unit);
    return buf;
}

// A figure that only some calculations compute.
std::optional<double> If(bool computed, double value) {
    return computed ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

// Stops at the first error and returns the options as filled so far, so the caller must check
// error before using them.
Options ParseArgs(const std::vector<std::string>& args, std::string& error) {
    Options o;
    error.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return {};
            }
            // The value is taken whatever it looks like, so "--oat -5" works although an argument
            // with a leading dash is otherwise an option.
            return args[++i];
        };
        // Keeps the "needs a value" error that next() may have set instead of covering it with a
        // second message. On failure the option becomes 0.
        auto number = [&](float& out) {
            double v = 0;
            std::string t = next();
            if (error.empty() && !ParseNumber(t, v)) error = a + ": not a number: " + t;
            out = static_cast<float>(v);
        };
        // Whole-number options are read through this float and cut towards zero: an alternate of
        // 120.7 becomes 120 NM.
        float f = 0;
        if (a == "--share")
            o.Share = next();
        else if (a == "--aircraft")
            o.Aircraft = next();
        else if (a == "--phase")
            o.Phase = next();
        else if (a == "--oat")
            number(o.OAT);
        else if (a == "--tat")
            number(o.TAT), o.TatGiven = true;
        else if (a == "--alternate")
            number(f), o.AlternateNm = static_cast<int>(f);
        else if (a == "--flap-index")
            number(f), o.FlapIndex = static_cast<int>(f);
        else if (a == "--altitude")
            number(o.Altitude);
        else if (a == "--vs")
            number(o.VerticalSpeed);
        else if (a == "--tas")
            number(o.TAS);
        else if (a == "--gross-weight")
            number(o.GrossWeightLb);
        else if (a == "--wind") {
            // Both halves must be numbers by themselves, so "270/15" passes, while "270" and
            // "270/" are refused.
            std::string t = next();
            double d = 0, s = 0;
            auto slash = t.find('/');
            if (slash == std::string::npos || !ParseNumber(t.substr(0, slash), d) ||
                !ParseNumber(t.substr(slash + 1), s))
                error = "--wind wants DIR/KT";
            o.WindDir = static_cast<int>(d), o.WindSpeed = static_cast<int>(s);
        } else if (!a.empty() && a[0] == '-')
            error = "unknown option " + a;
        else if (o.TripFile.empty())
            o.TripFile = a;
        else
            error = "more than one trip file";
        // Checked after each argument, so a later one cannot replace the first message.
        if (!error.empty()) return o;
    }
    if (o.TripFile.empty()) error = "no trip file";
    static const char* phases[] = {"preflight", "climb", "cruise", "descent", "approach"};
    // The phase is checked after the loop and only if nothing failed before, so an earlier error
    // keeps its message.
    bool known = false;
    for (const char* p : phases) known = known || o.Phase == p;
    if (error.empty() && !known) error = "unknown phase " + o.Phase;
    return o;
}

// Computes and formats everything for one trip. A missing trip or aircraft file is raised as
// FileNotFound, not returned as text.
std::string Run(const Options& o) {
    namespace fs = std::filesystem;
    if (!fs::exists(o.TripFile)) vb::Raise(vb::err::FileNotFound, o.TripFile + " not found");
    // Made absolute first, because a bare file name has no parent folder to climb from. For
    // /share/plan/a.trp the default share is /share.
    const std::string trip = fs::absolute(o.TripFile).string();
    const std::string share =
        o.Share.empty() ? fs::path(trip).parent_path().parent_path().string() : o.Share;
    // Set before ShareFolder() is asked for the place of plan.cfg below.
    performance::SetShareFolderOverride(share);

    clsCfg cfg;
    const std::string cfgFile = performance::ShareFolder() + "plan.cfg";
    for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
        cfg.ReadCfgSection(cfgFile, s);
    // Comes after the sections are read, so the aircraft named on the command line wins over the
    // configured one, and before AircraftFile() is asked for the file.
    if (!o.Aircraft.empty()) cfg.SetAircraft(o.Aircraft);

    clsAcft acft;
    acft.filename = cfg.AircraftFile();
    if (!fs::exists(win32::Path::Native(acft.filename)))
        vb::Raise(vb::err::FileNotFound, acft.filename + " not found");
    for (const char* s : clsAcft::SectionNames()) acft.ReadAcftSection(acft.filename, s);
    // The trip's cruise level and reserve go in after the aircraft's own sections, so reading
    // those cannot replace them.
    acft.SetCruiseFL(vb::CLng(IniNumber(trip, "General", "CruiseFL", 0)));
    acft.SetFuelReserve(static_cast<float>(IniNumber(trip, "General", "FuelReserve", 0)));

    performance::PerfContext ctx;
    ctx.Settings = &cfg;
    ctx.Departure = Airport(trip, "Departure", o.OAT, o);
    ctx.Destination = Airport(trip, "Destination", o.OAT, o);
    // The wind on the command line counts for the departure only; Airport() has put it into both
    // records.
    ctx.Destination.AptWDG = ctx.Destination.AptWSG = 0;
    // A trip that leaves these keys out gets take-off flap 5, landing flap 30, a transition
    // altitude of 10000 and derate 1.
    ctx.ToFlap = vb::CInt(IniNumber(trip, "General", "TakeoffFlap", 5));
    ctx.LdFlap = vb::CInt(IniNumber(trip, "General", "LandingFlap", 30));
    ctx.TransAltitude = vb::CLng(IniNumber(trip, "General", "TransAltitude", 10000));
    ctx.DerateTakeoff = vb::CInt(IniNumber(trip, "General", "DerateTakeoff", 1));
    ctx.CurrentOAT = std::round(o.OAT);
    // Without --tat the outside air temperature stands in for the total one. A separate flag tells
    // this apart from a given value of 0.
    ctx.CurrentTAT = std::round(o.TatGiven ? o.TAT : o.OAT);
    ctx.FlapIndex = static_cast<int16_t>(o.FlapIndex);
    ctx.FlapDetents = performance::EvenFlapDetents({0, 1, 2, 5, 10, 15, 25, 30, 40});

    // The trip distance along the route: departure, the route's waypoints, destination.
    std::vector<Position> points;
    // A coordinate missing from the trip reads as 0, so it still makes a point and lengthens the
    // route accordingly.
    points.push_back({IniNumber(trip, "Departure", "Latitude", 0),
                      IniNumber(trip, "Departure", "Longitude", 0)});
    const int count = vb::CInt(IniNumber(trip, "General", "Waypoints", 0));
    // The trip numbers its waypoints from 1, as Lat1 and Lon1. With a count of 0 the route is the
    // direct leg from departure to destination.
    for (int n = 1; n <= count; ++n) {
        const std::string lat = "Lat" + std::to_string(n), lon = "Lon" + std::to_string(n);
        points.push_back({IniNumber(trip, "Waypoints", lat.c_str(), 0),
                          IniNumber(trip, "Waypoints", lon.c_str(), 0)});
    }
    points.push_back({IniNumber(trip, "Destination", "Latitude", 0),
                      IniNumber(trip, "Destination", "Longitude", 0)});
    double distance = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        distance += DistanceNm(points[i - 1], points[i]);
    // The legs are added up unrounded and only the sum becomes whole miles, so rounding errors do
    // not pile up over many waypoints.
    int32_t TRX = vb::CLng(distance);
    int32_t ADX = o.AlternateNm;

    // These start at zero, pass through the pre-flight calculation and then through the one for
    // the phase, and are printed at the end. A phase that leaves one alone therefore shows its
    // pre-flight value.
    float THW = 0, TCW = 0, DHW = 0, DCW = 0, CLX = 0, DDX = 0, CRTI = 0, CRTF = 0;
    int16_t Clbgemtas = 0, Dscgemtas = 0;
    acft.Flightpars(ctx, TRX, ADX, THW, TCW, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas,
                    0);

    std::string out;
    out += "Trip " + vb::CStr(Ini(trip, "General", "TripName")) + ": " +
           vb::CStr(Ini(trip, "Departure", "Icaocode")) + " to " +
           vb::CStr(Ini(trip, "Destination", "Icaocode")) + ", aircraft " + acft.name + "\n";
    out += Line("Trip distance", TRX, "NM");

    if (o.Phase != "preflight") {
        // The planner's steps before an in-flight recalculation.
        ctx.GrossWeight = performance::AircraftWeightFromFrame(o.GrossWeightLb);
        // Feet become flight levels: 35000 ft gives 350.
        acft.ActualCruiseFL = vb::CLng(o.Altitude / 100.0);
        if (o.Phase == "climb") {
            // The climb is the one phase that uses the vertical speed. It keeps the climb distance
            // and cruise speeds of the pre-flight pass, which the other phases partly replace.
            acft.ClimbRate = vb::CInt(static_cast<double>(o.VerticalSpeed));
            acft.FlightparsClimb(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                 Dscgemtas);
        } else if (o.Phase == "cruise") {
            // No climb remains in the cruise, so its distance is cleared, and the true airspeed
            // given replaces the calculated one at the start of the cruise.
            CLX = 0, CRTI = o.TAS;
            acft.FlightparsCruise(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                  Dscgemtas);
        } else if (o.Phase == "descent") {
            CLX = 0, CRTI = o.TAS;
            acft.FlightparsDescent(ctx, TRX, ADX, DHW, DCW, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas);
            // Cleared only after the call, which still receives the pre-flight distance; the
            // descent distance then prints as 0.0.
            DDX = 0;
        } else {
            // The approach works from the landing weight of the descent before it.
            CLX = 0, CRTI = o.TAS;
            acft.FlightparsDescent(ctx, TRX, ADX, DHW, DCW, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas);
            DDX = 0;
            // Must follow the descent call on the same aircraft object, since the landing weight
            // it needs is stored there.
            acft.FlightparsApproach(ctx, DHW, DCW);
        }
        // The phase is text and cannot go through Line(), so the label is padded by hand to the
        // same column.
        out += "Phase                    " + o.Phase + "\n";
    }
    // What the pre-flight calculation leaves to the recalculations in flight.
    const bool landing = o.Phase == "cruise" || o.Phase == "descent" || o.Phase == "approach";
    // Narrower than the landing weight: of the phases, only the cruise shows this figure, and the
    // others read "not computed".
    const bool fuelAtDestination = o.Phase == "cruise";
    // A climb whose mean rate is zero or negative has no time to the top, so the figure is
    // withheld.
    const bool timeToTC = o.Phase == "climb" && acft.MeanClimbRate > 0;

    // From here the order of the calls is the order of the printout. If() withholds a figure the
    // chosen phase does not provide.
    out += Line("Take-off weight", acft.TakeoffWeight, "kg");
    out += Line("Zero-fuel weight", acft.ZeroFuelWeight, "kg");
    out += Line("Trip fuel", acft.TripFuel, "kg");
    out += Line("Fuel reserve", acft.FuelReserve(), "kg");
    out += Line("Climb fuel", acft.ClimbFuel, "kg");
    out += Line("Landing weight", If(landing, acft.LandingWeight), "kg");
    out += Line("Fuel at destination", If(fuelAtDestination, acft.FuelAtDestination), "kg");
    out += Line("Initial cruise level", acft.CruiseFL(), "FL");
    out += Line("Final cruise level", acft.FinalCruiseFL(), "FL");
    out += Line("Climb distance", CLX, "NM", 1);
    out += Line("Descent distance", DDX, "NM", 1);
    out += Line("Cruise distance", acft.DistanceToTDValue, "NM", 1);
    // Times are held in hours and shown in minutes: 1.5 prints as 90.0.
    out += Line("Cruise time", acft.TimeToTD * 60, "min", 1);
    out += Line("Time to T/C", If(timeToTC, acft.TimeToTC * 60), "min", 1);
    out += Line("Cruise TAS start / end", CRTI, "kt");
    // An empty label marks a further value of the labelled line above, here the end speed after
    // the start speed; the pairs and lists below work the same way.
    out += Line("", CRTF, "kt");
    out += Line("Cruise IAS start / end", acft.InitialCruiseIAS, "kt");
    out += Line("", acft.CruiseIAS, "kt");
    out += Line("Mean climb / descent TAS", Clbgemtas, "kt");
    out += Line("", Dscgemtas, "kt");
    out += Line("Take-off N1", acft.TakeoffN1, "%", 1);
    out += Line("Climb N1", acft.ClimbN1, "%", 1);
    out += Line("V1", acft.Velocity1(), "kt");
    out += Line("VR", acft.VelocityR(), "kt");
    out += Line("V2", acft.Velocity2(), "kt");
    out += Line("VGD", acft.TakeoffSpeedVGD, "kt");
    out += Line("Flaps 0/1/2/5/10/15", acft.TakeoffSpeed0, "kt");
    // Five more lines in the order the label names them, after the flaps 0 speed above.
    for (int16_t v : {acft.TakeoffSpeed1, acft.TakeoffSpeed2, acft.TakeoffSpeed5,
                      acft.TakeoffSpeed10, acft.TakeoffSpeed15})
        out += Line("", v, "kt");
    out += Line("Vref", acft.VelocityRef(), "kt");
    // The three speeds follow the label's order: 5, 15 and then 30.
    out += Line("Approach 5/15/30", acft.LandingSpeed0, "kt");
    out += Line("", acft.LandingSpeed1, "kt");
    out += Line("", acft.LandingSpeed2, "kt");
    out += Line("Final approach", acft.LandingSpeedFinal, "kt");
    out += Line("Stall speed", acft.VelocityStall(), "kt");
    out += Line("FMC speed", acft.VelocityFmc, "kt");
    // Mach has no unit and needs two decimals, as whole numbers would show 0.78 as 1.
    out += Line("FMC Mach", acft.VelocityMachFmc, "", 2);
    out += Line("Take-off head / crosswind", THW, "kt", 1);
    out += Line("", TCW, "kt", 1);
    // Lifts the override so that ShareFolder() no longer points at this trip's share after the
    // run.
    performance::SetShareFolderOverride(std::nullopt);
    return out;
}

}  // namespace perfcalc
