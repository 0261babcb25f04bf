// The built-in scripted flight, read through the decoders: over one loop every quantity the
// panel shows moves, the flight goes through its phases, and its numbers agree with one another
// as the physics outside our code has them: the wind triangle, the rate of a banked turn, the
// great-circle distance to the stations of the sample navigation data, the altimeter.

#include "tools/simserver/ScriptedFlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DecodeTestSupport.h"
#include "simlink/modSkyrend.h"

using namespace decodetest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;
constexpr double kEarthNm = 60 / kRad;  // a nautical mile is a minute of arc

// The sample program folder's stations, as the simulator stand-in's radios hear them.
const simserver::RadioStations& SampleStations() {
    static const simserver::RadioStations stations =
        simserver::RadioStations::Load(std::string(SKYREND_SOURCE_DIR) + "/data");
    return stations;
}

// The frames of one loop, sampled every 10 seconds, and every second of the last minute before
// the touchdown, where the marker beacons pass in a few seconds each.
std::vector<std::vector<std::string>> FramesOfOneLoop(simserver::SimKind kind) {
    simserver::ScriptedFlight flight(kind, SampleStations());
    simserver::OffsetSpace space(kind);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;  // the X-Plane link takes it at its start
    std::vector<std::vector<std::string>> frames;
    const double touchdown = simserver::ScriptedFlight::Timeline().touchdown;
    for (double t = 0; t < simserver::ScriptedFlight::kLoopSeconds; t += 10) {
        flight.Update(t, space);
        DecodeTick(space, kind == simserver::SimKind::XPlane, g, static_cast<int>(t));
        frames.push_back(Tokens(g.SimDataFrame));
    }
    for (double t = touchdown - 60; t < touchdown; t += 1) {
        flight.Update(t, space);
        DecodeTick(space, kind == simserver::SimKind::XPlane, g, static_cast<int>(t));
        frames.push_back(Tokens(g.SimDataFrame));
    }
    return frames;
}

struct Moving {
    const char* what;
    int index;  // frame index with two engine blocks
};

constexpr int T = 44 + 68;  // tail value t with two engine blocks is T + t

const Moving kMoving[] = {
    {"latitude", 4},
    {"longitude", 5},
    {"altitude", 6},
    {"height", 7},
    {"on ground", 9},
    {"pitch", 10},
    {"bank", 11},
    {"heading", 12},
    {"ball", 13},
    {"groundspeed", 14},
    {"true airspeed", 15},
    {"indicated airspeed", 16},
    {"vertical speed", 18},
    {"turn rate", 19},
    {"glideslope active", 20},
    {"nav1 needle", 22},
    {"nav1 radial", 23},
    {"gs needle", 24},
    {"nav1 heading", 25},
    {"nav2 needle", 28},
    {"nav2 radial", 29},
    {"outer marker", 30},
    {"middle marker", 31},
    {"inner marker", 32},
    {"adf bearing", 37},
    {"main fuel left", 40},
    {"main fuel right", 41},
    {"centre fuel", 42},
    {"fuel weight", 43},
    {"epr", 45},
    {"n1", 46},
    {"n2", 47},
    {"oil pressure", 49},
    {"oil temperature", 50},
    {"egt", 51},
    {"fuel flow", 52},
    {"itt", 54},
    {"torque", 56},
    {"throttle", 64},
    {"generator volts", 68},
    {"engine 2 n1", 80},
    {"com1", T + 1},
    {"transponder", T + 5},
    {"nav1", T + 2},
    {"nav1 ident", T + 18},
    {"adf ident", T + 20},
    {"aileron", T + 22},
    {"rudder", T + 24},
    {"flaps", T + 26},
    {"landing lights", T + 30},
    {"strobes", T + 31},
    {"gear", T + 32},
    {"parking brake", T + 34},
    {"pitot", T + 35},
    {"total air temp", T + 37},
    {"elevator trim", T + 38},
    {"outside air temp", T + 43},
    {"fuel temperature", T + 44},
    {"wind speed", T + 48},
    {"ap mode word a", T + 50},
    {"ap mode word b", T + 51},
    {"ap mode word c", T + 52},
    {"ap altitude", T + 53},
    {"ap heading", T + 54},
    {"ap airspeed", T + 57},
    {"ap vertical speed", T + 58},
    {"mach", T + 60},
    {"flaps left", T + 61},
    {"gear nose", T + 63},
    {"time seconds", T + 69},
    {"fd active", T + 71},
    {"fd pitch", T + 72},
    {"fd bank", T + 73},
    {"gross weight", T + 74},
    {"adf2 bearing", T + 126},
    {"battery voltage", T + 135},
};

class ScriptedFlightMoves : public ::testing::TestWithParam<simserver::SimKind> {};

TEST_P(ScriptedFlightMoves, EveryShownQuantityChangesOverOneLoop) {
    win32::NumberFormat::Scope locale('.');
    auto frames = FramesOfOneLoop(GetParam());
    for (const auto& f : frames)
        ASSERT_EQ(f.size(), static_cast<size_t>(SimDataFrame::TokenCount(2)));
    for (const Moving& m : kMoving) {
        std::set<std::string> values;
        for (const auto& f : frames) values.insert(f[m.index - 1]);
        EXPECT_GT(values.size(), 1u) << m.what << " (frame index " << m.index << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScriptedFlightMoves,
                         ::testing::Values(simserver::SimKind::FS, simserver::SimKind::XPlane),
                         [](const auto& info) {
                             return info.param == simserver::SimKind::FS ? "FS" : "XPlane";
                         });

TEST(ScriptedFlightPhases, TakeOffClimbCruiseDescentLanding) {
    using simserver::ScriptedFlight;
    const ScriptedFlight::Events& ev = ScriptedFlight::Timeline();
    ASSERT_GT(ev.liftoff, 0);
    ASSERT_LT(ev.liftoff, ev.overFlw);
    ASSERT_LT(ev.overFlw, ev.turnBack);
    ASSERT_LT(ev.turnBack, ev.topOfDescent);
    ASSERT_LT(ev.topOfDescent, ev.localiser);
    ASSERT_LT(ev.localiser, ev.glideslope);
    ASSERT_LT(ev.glideslope, ev.touchdown);
    ASSERT_LT(ev.touchdown, ev.stopped);
    ASSERT_LT(ev.stopped, ScriptedFlight::kLoopSeconds);
    const auto parked = ScriptedFlight::At(10);
    EXPECT_TRUE(parked.onGround);
    EXPECT_TRUE(parked.parkingBrake);
    const auto climb = ScriptedFlight::At(250);
    EXPECT_FALSE(climb.onGround);
    EXPECT_GT(climb.verticalSpeedFpm, 0);
    EXPECT_FALSE(climb.gearDown);
    const auto cruise = ScriptedFlight::At((ev.overFlw + ev.turnBack) / 2);
    EXPECT_TRUE(cruise.apAltitude);
    const auto descent = ScriptedFlight::At(ev.topOfDescent + 60);
    EXPECT_LT(descent.verticalSpeedFpm, 0);
    const auto approach = ScriptedFlight::At((ev.glideslope + ev.touchdown) / 2);
    EXPECT_TRUE(approach.gearDown);
    EXPECT_EQ(approach.flapsDeg, 30);
    const auto landed = ScriptedFlight::At(ev.stopped + 5);
    EXPECT_TRUE(landed.onGround);
    EXPECT_TRUE(landed.gearDown);
    EXPECT_EQ(landed.gs, 0);
    // The loop starts over.
    EXPECT_EQ(ScriptedFlight::At(ScriptedFlight::kLoopSeconds + 10).ias, parked.ias);
}

// The served flap lever sits on the sample aircraft's own detents (its Flaps.cfg), one served
// increment apart: the panel's flap indicator and the flap axis read the same detents.
TEST(ScriptedFlightPhases, FlapsServeTheSampleAircraftsDetents) {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/data/Cockpits/Generic/Flaps.cfg");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The line lists the detents after flaps up.
    std::vector<int> sample{0};
    std::stringstream items(line);
    for (std::string item; std::getline(items, item, ',');) sample.push_back(std::stoi(item));
    ASSERT_EQ(sample, std::vector<int>(std::begin(simserver::kFlapDetents),
                                       std::end(simserver::kFlapDetents)));

    simserver::ScriptedFlight flight(simserver::SimKind::FS);
    simserver::OffsetSpace space(simserver::SimKind::FS);
    const uint16_t increment = 16383 / static_cast<uint16_t>(sample.size() - 1);
    const auto& ev = simserver::ScriptedFlight::Timeline();
    for (double t : {10.0, 600.0, ev.topOfDescent + 150, ev.localiser + 10, ev.touchdown}) {
        flight.Update(t, space);
        const int deg = simserver::ScriptedFlight::At(t).flapsDeg;
        const auto detent = std::find(sample.begin(), sample.end(), deg);
        ASSERT_NE(detent, sample.end()) << deg << " degrees is no detent of the sample";
        EXPECT_EQ(space.U32(0x0BDC), static_cast<uint32_t>(detent - sample.begin()) * increment)
            << t;
        EXPECT_EQ(space.U16(0x3BFA), increment);
        // The position indicators read as a part of the largest angle give the angle itself.
        for (uint32_t indicator : {0x0BE0u, 0x0BE4u})
            EXPECT_EQ(std::lround(space.U32(indicator) / 16383.0 * sample.back()), deg) << t;
    }
    EXPECT_EQ(simserver::FlapLever(40), 16383u);
}

// The climbing right turn after take-off, read through each link as the panel reads it: the
// simulator's convention has right wing down and nose up negative at 0x057C and 0x0578, which
// the FS decoder passes on as 0 to 360 (a right bank above 180) and the X-Plane one signed.
TEST_P(ScriptedFlightMoves, TheRightTurnIsARightBankWithTheNoseUp) {
    win32::NumberFormat::Scope locale('.');
    const double t = 200;
    const auto state = simserver::ScriptedFlight::At(t);
    ASSERT_GT(state.bank, 10);  // right wing down
    ASSERT_GT(state.pitch, 5);  // nose up
    ASSERT_GT(std::remainder(simserver::ScriptedFlight::At(t + 5).trueHeading - state.trueHeading, 360), 0);
    auto frames = FramesOfOneLoop(GetParam());
    const auto& f = frames[static_cast<size_t>(t / 10)];
    const double pitch = std::stod(f[10 - 1]), bank = std::stod(f[11 - 1]);
    EXPECT_NEAR(pitch, state.pitch, 0.01);
    const double rightDown = GetParam() == simserver::SimKind::FS ? 360 - bank : -bank;
    EXPECT_NEAR(rightDown, state.bank, 0.01);
    // The autopilot flies what the director commands: it asks for no more nose up and no
    // more bank than the aircraft has.
    EXPECT_NEAR(std::stod(f[T + 72 - 1]), 0, 0.05);
    EXPECT_NEAR(std::stod(f[T + 73 - 1]), 0, 0.05);
}

// The instrument failure flags stay clear the whole loop: a flag that is set keeps its
// instrument (attitude, compass, fuel, turn coordinator...) frozen on the panel.
TEST(ScriptedFlightPhases, NoInstrumentFails) {
    for (simserver::SimKind kind : {simserver::SimKind::FS, simserver::SimKind::XPlane}) {
        simserver::ScriptedFlight flight(kind);
        simserver::OffsetSpace space(kind);
        for (double t = 0; t < simserver::ScriptedFlight::kLoopSeconds; t += 100) {
            flight.Update(t, space);
            for (uint32_t i = 0; i < 18; ++i) EXPECT_EQ(space.U8(0x3BD6 + i), 0) << t << " " << i;
        }
    }
}

// The twin-jet's starter words are those of a jet's starter switch (0 off, 1 start, 2 generator),
// the engines running with their starters off all through the loop: a piston's magneto word (3,
// both) left its lamps without a caption of their own.
TEST(ScriptedFlightPhases, TheJetsStartersAreOffWhileTheEnginesRun) {
    win32::NumberFormat::Scope locale('.');
    for (simserver::SimKind kind : {simserver::SimKind::FS, simserver::SimKind::XPlane})
        for (const auto& f : FramesOfOneLoop(kind))
            for (int e = 1; e <= 2; ++e)
                ASSERT_EQ(f[static_cast<size_t>(EngineIndex(e, 19) - 1)], "0")
                    << (kind == simserver::SimKind::FS ? "FS" : "X-Plane") << " engine " << e;
}

// --- the numbers agree ------------------------------------------------------------------------

// The decoded frame of the scripted flight at one moment, read as the panel reads it.
struct Frame {
    std::vector<std::string> f;
    double N(int index) const { return std::stod(f[static_cast<size_t>(index - 1)]); }
    const std::string& Text(int index) const { return f[static_cast<size_t>(index - 1)]; }
    double Lat() const { return N(4); }
    double Lon() const { return N(5); }
    double AltitudeFt() const { return N(6); }
    double TrueHeading() const { return N(12) + N(8); }  // magnetic plus the variation
    // Right wing down positive, from the FS link's 0 to 360 or the X-Plane link's signed bank.
    double Bank() const { return std::remainder(360 - N(11), 360); }
    double Gs() const { return N(14); }
    double Tas() const { return N(15); }
};

Frame FrameAt(simserver::SimKind kind, double t) {
    static const simserver::ScriptedFlight fs(simserver::SimKind::FS, SampleStations());
    static const simserver::ScriptedFlight xp(simserver::SimKind::XPlane, SampleStations());
    simserver::ScriptedFlight flight = kind == simserver::SimKind::FS ? fs : xp;
    simserver::OffsetSpace space(kind);
    flight.Update(t, space);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;
    DecodeTick(space, kind == simserver::SimKind::XPlane, g, static_cast<int>(t));
    return {Tokens(g.SimDataFrame)};
}

// Great circles, computed here apart from the stand-in's own.
double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    const double dp = (lat2 - lat1) * kRad, dl = (lon2 - lon1) * kRad;
    const double a = std::pow(std::sin(dp / 2), 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::pow(std::sin(dl / 2), 2);
    return 2 * kEarthNm * std::asin(std::sqrt(a));
}
double BearingDeg(double lat1, double lon1, double lat2, double lon2) {
    const double dl = (lon2 - lon1) * kRad;
    const double y = std::sin(dl) * std::cos(lat2 * kRad);
    const double x = std::cos(lat1 * kRad) * std::sin(lat2 * kRad) -
                     std::sin(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos(dl);
    return std::fmod(std::atan2(y, x) / kRad + 360, 360);
}

// The moments of the loop in the air, every few seconds.
std::vector<double> Airborne(double step) {
    const auto& ev = simserver::ScriptedFlight::Timeline();
    std::vector<double> out;
    for (double t = ev.liftoff + 5; t < ev.touchdown - 5; t += step) out.push_back(t);
    return out;
}

// The take-off rotates and climbs away: through the first minute after the lift-off the
// vertical speed of the frame is upward and the height above the field (field 7, what the PFD's
// radio height shows) never below 0; and over the whole loop the stand-in's aircraft is never
// below the ground it stands on.
TEST(ScriptedFlightPhases, TheTakeOffClimbsAwayAndNothingSinksBelowTheGround) {
    win32::NumberFormat::Scope locale('.');
    using simserver::ScriptedFlight;
    const ScriptedFlight::Events& ev = ScriptedFlight::Timeline();
    for (double t = 0; t < ScriptedFlight::kLoopSeconds; t += 0.1) {
        const ScriptedFlight::State s = ScriptedFlight::At(t);
        ASSERT_GE(s.altitudeFt - s.groundElevationM * 3.28084, -1e-6) << t << " s";
    }
    for (double t = ev.liftoff - 5; t < ev.liftoff + 60; t += 0.5) {
        SCOPED_TRACE(t);
        const Frame f = FrameAt(simserver::SimKind::FS, t);
        EXPECT_GE(f.N(7), 0) << "the height above the field";
        if (t >= ev.liftoff + 1) {
            EXPECT_GT(f.N(18), 0) << "the vertical speed";
        }
    }
}

// Ground speed and track are the true airspeed along the heading plus the wind, and the
// aircraft moves over the ground along that track: its drift is the wind correction the
// triangle gives.
TEST(ScriptedFlightPhysics, GroundSpeedTrackAndDriftAreTheWindTriangle) {
    win32::NumberFormat::Scope locale('.');
    constexpr int T = 44 + 68;
    double most = 0, mostDrift = 0;
    for (double t : Airborne(13)) {
        SCOPED_TRACE(t);
        const Frame now = FrameAt(simserver::SimKind::FS, t);
        const Frame before = FrameAt(simserver::SimKind::FS, t - 1);
        const Frame after = FrameAt(simserver::SimKind::FS, t + 1);
        // The wind blows from its direction.
        const double from = now.N(T + 47) * kRad, wind = now.N(T + 48);
        const double h = now.TrueHeading() * kRad, tas = now.Tas();
        const double e = tas * std::sin(h) - wind * std::sin(from);
        const double n = tas * std::cos(h) - wind * std::cos(from);
        const double gs = std::hypot(e, n);
        const double track = std::fmod(std::atan2(e, n) / kRad + 360, 360);
        EXPECT_NEAR(now.Gs(), gs, 2) << "TAS " << tas << ", wind " << now.N(T + 47) << "/" << wind;
        // Over the two seconds about the moment.
        const double moved = DistanceNm(before.Lat(), before.Lon(), after.Lat(), after.Lon());
        const double way = BearingDeg(before.Lat(), before.Lon(), after.Lat(), after.Lon());
        EXPECT_NEAR(moved * 1800, gs, 3) << "the ground speed the positions give";
        EXPECT_NEAR(std::remainder(way - track, 360), 0, 1) << "the track the positions give";
        const double drift = std::remainder(way - now.TrueHeading(), 360);
        const double expected = std::asin(wind * std::sin(from - track * kRad) / tas) / kRad;
        EXPECT_NEAR(drift, -expected, 1) << "the drift";
        most = std::max(most, std::abs(now.Gs() - tas));
        mostDrift = std::max(mostDrift, std::abs(drift));
    }
    // The wind is felt: the ground speed is not the airspeed, the track not the heading.
    EXPECT_GT(most, 20);
    EXPECT_GT(mostDrift, 3);
}

// The heading turns at the rate the bank gives at the true airspeed (g tan(bank) / V), the
// turn coordinator's word says the same (512 a rate-one turn), and the turns are rate one at
// most, banked no steeper than 25 degrees: at a high speed they take longer.
TEST(ScriptedFlightPhysics, TheTurnRateIsTheBanksAtTheAirspeed) {
    win32::NumberFormat::Scope locale('.');
    constexpr double kG = 9.80665, kMpsPerKt = 1852.0 / 3600;
    double fastest = 0, steepest = 0;
    for (double t : Airborne(5)) {
        SCOPED_TRACE(t);
        const Frame before = FrameAt(simserver::SimKind::FS, t - 0.5);
        const Frame after = FrameAt(simserver::SimKind::FS, t + 0.5);
        const Frame now = FrameAt(simserver::SimKind::FS, t);
        const double rate = std::remainder(after.TrueHeading() - before.TrueHeading(), 360);
        const double bank = now.Bank();
        const double expected = kG * std::tan(bank * kRad) / (now.Tas() * kMpsPerKt) / kRad;
        EXPECT_NEAR(rate, expected, 0.1) << "bank " << bank << ", TAS " << now.Tas();
        EXPECT_NEAR(now.N(19) / (512.0 / 3), rate, 0.1) << "the turn coordinator's word";
        EXPECT_LE(std::abs(rate), 3.05);
        EXPECT_LE(std::abs(bank), 25.01);
        fastest = std::max(fastest, std::abs(rate));
        steepest = std::max(steepest, std::abs(bank));
    }
    EXPECT_GT(steepest, 24);
    EXPECT_GT(fastest, 2);
    // At 250 kt a rate-one turn would need 38 degrees: the 25 degrees flown give 1.8 a second.
    const auto cruiseTurn = simserver::ScriptedFlight::At(simserver::ScriptedFlight::Timeline().overFlw + 30);
    ASSERT_GT(cruiseTurn.tas, 270);
    EXPECT_NEAR(std::abs(cruiseTurn.bank), 25, 0.5);
    EXPECT_LT(std::abs(cruiseTurn.turnRate), 2);
}

// Each tuned station's DME is the distance to that station of the sample navigation data (its
// slant range; the great-circle distance itself where the height is small beside it), the VOR
// radial the bearing from the station, and the ILS's needles centred while the aircraft flies
// its localiser and glideslope.
TEST(ScriptedFlightPhysics, TheRadiosReadTheStationsOfTheNavigationData) {
    win32::NumberFormat::Scope locale('.');
    constexpr int T = 44 + 68;
    const auto& ev = simserver::ScriptedFlight::Timeline();
    int dmes = 0, radials = 0, ils = 0;
    for (double t : Airborne(11)) {
        SCOPED_TRACE(t);
        const Frame now = FrameAt(simserver::SimKind::FS, t);
        const std::string& ident = now.Text(T + 18);
        const simserver::Station* station = nullptr;
        for (const simserver::Station& s : SampleStations().All())
            if (s.ident == ident && s.HasDme()) station = &s;
        if (ident.empty() || !station) continue;
        const double gc = DistanceNm(now.Lat(), now.Lon(), station->lat, station->lon);
        const double up = (now.AltitudeFt() - station->elevationFt) / 6076.12;
        const double dme = now.N(33);
        ASSERT_GT(dme, 0) << ident;
        EXPECT_NEAR(dme, std::hypot(gc, up), 0.2) << ident;
        if (gc > 10) {
            EXPECT_NEAR(dme, gc, 0.2) << ident;
        }
        ++dmes;
        if (station->kind == simserver::Station::Kind::VorDme) {
            const double radial = BearingDeg(station->lat, station->lon, now.Lat(), now.Lon()) - now.N(8);
            EXPECT_NEAR(std::remainder(now.N(23) - radial, 360), 0, 1) << ident;
            ++radials;
        }
        if (station->kind == simserver::Station::Kind::Ils && t > ev.localiser + 40) {
            EXPECT_EQ(now.N(21), 1) << "the localiser received";
            EXPECT_NEAR(now.N(22), 0, 12) << "on the localiser";
            // Down to the flare, where the aircraft leaves the beam for the runway.
            if (t > ev.glideslope + 20 && now.AltitudeFt() > 364 + 100) {
                EXPECT_EQ(now.N(20), 1) << "the glideslope received";
                EXPECT_NEAR(now.N(24), 0, 15) << "on the glideslope";
            }
            ++ils;
        }
    }
    EXPECT_GT(dmes, 40);
    EXPECT_GT(radials, 10);
    EXPECT_GT(ils, 5);
    // Before the localiser's capture the aircraft is on its base leg south of it, left of the
    // inbound course: the needle stands to the right, and below the glideslope it says up.
    const Frame base = FrameAt(simserver::SimKind::FS, ev.localiser - 5);
    EXPECT_GT(base.N(22), 60);
    const Frame low = FrameAt(simserver::SimKind::FS, ev.glideslope - 20);
    EXPECT_EQ(low.N(20), 1);
    EXPECT_GT(low.N(24), 20);
}

// A program folder without navigation data: the server says which files it could not read,
// and the radios hear nothing (no ident, no signal, no DME) while the flight goes on.
TEST(ScriptedFlightPhysics, WithoutNavigationDataTheRadiosReceiveNothing) {
    win32::NumberFormat::Scope locale('.');
    std::string why;
    const auto none = simserver::RadioStations::Load("/nonexistent/skyrend", &why);
    EXPECT_TRUE(none.All().empty());
    EXPECT_NE(why.find("wpNavAid.txt cannot be read"), std::string::npos) << why;
    EXPECT_NE(why.find("wpNavApt.txt cannot be read"), std::string::npos) << why;
    simserver::ScriptedFlight flight(simserver::SimKind::FS, none);
    simserver::OffsetSpace space(simserver::SimKind::FS);
    flight.Update(simserver::ScriptedFlight::Timeline().overFlw, space);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;
    DecodeTick(space, false, g);
    const Frame f{Tokens(g.SimDataFrame)};
    constexpr int T = 44 + 68;
    EXPECT_EQ(f.Text(T + 18), "");
    EXPECT_EQ(f.N(21), 0) << "no signal";
    EXPECT_EQ(f.N(33), 0) << "no DME";
    EXPECT_GT(f.AltitudeFt(), 5000) << "the flight goes on";
}

// The autopilot holds the selected altitude on the altimeter: set to the standard pressure at
// sea level, it reads the altitude above the sea, not the height above the field.
TEST(ScriptedFlightPhysics, SelectedAltitudesAreHeldOnTheAltimeter) {
    win32::NumberFormat::Scope locale('.');
    constexpr int T = 44 + 68;
    const auto& ev = simserver::ScriptedFlight::Timeline();
    int held = 0;
    for (double t = ev.overFlw + 100; t < ev.topOfDescent; t += 17) {
        SCOPED_TRACE(t);
        const Frame now = FrameAt(simserver::SimKind::FS, t);
        ASSERT_NEAR(now.N(T + 39), 1013.25, 0.1) << "the altimeter's setting";
        ASSERT_NEAR(now.N(T + 40), 1013.25, 0.1) << "the sea-level pressure";
        EXPECT_NEAR(now.AltitudeFt(), now.N(T + 53), 50);
        ++held;
    }
    EXPECT_GT(held, 10);
    const auto cruise = simserver::ScriptedFlight::At(ev.topOfDescent - 10);
    EXPECT_EQ(cruise.apAltitudeFt, 10000);
}

// The circuit flies the places of the sample navigation data: it starts on runway 25L of ZXFA,
// passes FLW and turns back over ZOBIK, and flies the 25L localiser down to the runway.
TEST(ScriptedFlightPhysics, TheCircuitFliesThePlacesOfTheNavigationData) {
    auto place = [](const std::string& file, const std::string& key, size_t latColumn) {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/data/Data/" + file);
        std::string line;
        while (std::getline(in, line))
            if (line.find(key) != std::string::npos && line[0] != ';')
                return std::pair{std::stod(line.substr(latColumn, 10)), std::stod(line.substr(latColumn + 10, 11))};
        ADD_FAILURE() << key << " not in " << file;
        return std::pair{0.0, 0.0};
    };
    using simserver::ScriptedFlight;
    const auto& ev = ScriptedFlight::Timeline();
    auto near = [](const ScriptedFlight::State& s, std::pair<double, double> p) {
        return DistanceNm(s.latitude, s.longitude, p.first, p.second);
    };
    EXPECT_LT(near(ScriptedFlight::At(0), place("wpNavApt.txt", "ZXFA25L", 39)), 0.01);
    EXPECT_LT(near(ScriptedFlight::At(ev.overFlw), place("wpNavAid.txt", "FLW ", 33)), 0.3);
    EXPECT_LT(near(ScriptedFlight::At(ev.turnBack), place("wpNavFix.txt", "ZOBIK", 29)), 0.3);
    const auto down = ScriptedFlight::At(ev.touchdown);
    EXPECT_LT(near(down, place("wpNavApt.txt", "ZXFA25L", 39)), 1);
}

}  // namespace

namespace {

// The scripted flight on both links, side by side: every field of the two links' frames agrees
// within what its two conversions leave apart (a Single's last digits, feet from metres by the
// two factors the links use; a value rounded to whole units, or carried in the module's unit,
// one step either way; the bank a full turn round, 0 to 360 on one link and -180 to 180 on the
// other), but for what one
// link does not give; and neither link says, at any moment, that a value does not fit.
TEST(ScriptedFlightBothLinks, TheFramesAgreeFieldByFieldAndNothingIsSaid) {
    std::vector<std::string> said;
    const auto writeLog = simlink::Host().WriteLog;
    const auto setStatus = simlink::Host().SetStatusText;
    simlink::Host().WriteLog = [&](const std::string& line) { said.push_back(line); };
    simlink::Host().SetStatusText = [&](int16_t, const std::string& text) { said.push_back(text); };
    const auto fs = FramesOfOneLoop(simserver::SimKind::FS);
    const auto xp = FramesOfOneLoop(simserver::SimKind::XPlane);
    simlink::Host().WriteLog = writeLog;
    simlink::Host().SetStatusText = setStatus;
    for (const std::string& line : said) ADD_FAILURE() << line;

    // One step of a value the links round or carry in a unit of their own.
    auto step = [](int index) {
        if (index == 7 || index == 19) return 1.0;  // the radio altitude in whole feet, turn rate
        if (index == 18) return 60 * 3.28084 / 256;  // V/S: one 1/256 m/s of the module's word
        if (!SimDataFrame::InEngineBlocks(index, 2)) return 0.0;
        const int position = SimDataFrame::EngineFieldAt(index).position;
        return position == 7 || position == 10 ? 1.0 : 0.0;  // EGT, ITT in whole degrees
    };
    ASSERT_EQ(fs.size(), xp.size());
    std::map<int, std::string> apart;
    for (size_t f = 0; f < fs.size(); ++f) {
        ASSERT_EQ(fs[f].size(), xp[f].size()) << "frame " << f;
        for (size_t i = 0; i < fs[f].size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            const std::string &a = fs[f][i], &b = xp[f][i];
            if (a == b || OneLinkOnly(index)) continue;
            char* ae = nullptr;
            char* be = nullptr;
            const double p = std::strtod(a.c_str(), &ae), q = std::strtod(b.c_str(), &be);
            bool alike = !*ae && !*be && ae != a.c_str() && be != b.c_str();
            if (alike) {
                double d = std::fabs(p - q);
                if (index == 11) d = std::fabs(std::remainder(p - q, 360.0));
                alike = d <= std::max(1e-3 * std::max(std::fabs(p), std::fabs(q)), 1e-3) ||
                        d <= step(index) * 1.01;
            }
            if (!alike && !apart.count(index))
                apart[index] = "frame " + std::to_string(f) + ": FS " + a + ", X-Plane " + b;
        }
    }
    for (const auto& [index, what] : apart) ADD_FAILURE() << "field " << index << ": " << what;
}

}  // namespace
