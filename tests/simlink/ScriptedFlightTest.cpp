// The built-in scripted flight, read through the decoders: over one loop every quantity the
// panel shows moves, and the flight goes through its phases.

#include "tools/simserver/ScriptedFlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DecodeTestSupport.h"

using namespace decodetest;

namespace {

// The frames of one loop, sampled every 10 seconds.
std::vector<std::vector<std::string>> FramesOfOneLoop(simserver::SimKind kind) {
    simserver::ScriptedFlight flight(kind);
    simserver::OffsetSpace space(kind);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;  // the X-Plane link takes it at its start
    std::vector<std::vector<std::string>> frames;
    for (double t = 0; t < simserver::ScriptedFlight::kLoopSeconds; t += 10) {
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
    const auto parked = ScriptedFlight::At(10);
    EXPECT_TRUE(parked.onGround);
    EXPECT_TRUE(parked.parkingBrake);
    const auto climb = ScriptedFlight::At(250);
    EXPECT_FALSE(climb.onGround);
    EXPECT_GT(climb.verticalSpeedFpm, 0);
    EXPECT_FALSE(climb.gearDown);
    const auto cruise = ScriptedFlight::At(600);
    EXPECT_NEAR(cruise.altitudeFt - cruise.groundElevationM * 3.28084, 10000, 1);
    EXPECT_TRUE(cruise.apAltitude);
    const auto descent = ScriptedFlight::At(1000);
    EXPECT_LT(descent.verticalSpeedFpm, 0);
    const auto landed = ScriptedFlight::At(1450);
    EXPECT_TRUE(landed.onGround);
    EXPECT_TRUE(landed.gearDown);
    EXPECT_EQ(landed.flapsDeg, 30);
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
    for (double t : {10.0, 600.0, 1230.0, 1450.0}) {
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
    ASSERT_GT(simserver::ScriptedFlight::At(t + 5).trueHeading, state.trueHeading);
    auto frames = FramesOfOneLoop(GetParam());
    const auto& f = frames[static_cast<size_t>(t / 10)];
    const double pitch = std::stod(f[10 - 1]), bank = std::stod(f[11 - 1]);
    EXPECT_NEAR(pitch, state.pitch, 0.01);
    const double rightDown = GetParam() == simserver::SimKind::FS ? 360 - bank : -bank;
    EXPECT_NEAR(rightDown, state.bank, 0.01);
    // The director commands the attitude flown, in the same convention.
    EXPECT_NEAR(std::stod(f[T + 72 - 1]), -state.pitch, 0.01);
    EXPECT_NEAR(std::stod(f[T + 73 - 1]), -state.bank, 0.01);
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

}  // namespace
