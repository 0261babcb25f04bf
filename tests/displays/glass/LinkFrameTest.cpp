// What the PFD and the ND show of the frame as the FS link writes it, whose FMS status block is
// placeholders: flight-mode boxes left blank rather than reading "0", and the distance to the
// active waypoint derived from the aircraft's position, one value for the ND's corner, its time
// of arrival and the FMS's trip.

#include <cmath>
#include <string>
#include <vector>

#include "GlassTestSupport.h"
#include "displays/glass/GlassSupport.h"
#include "panel/FrameIntake.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "tests/simlink/DecodeTestSupport.h"

namespace {

using namespace glasstest;
namespace pfd = glass::el::pfd;
namespace nd = glass::el::nd;

// The link's frame of a one-engine aircraft at a position; `tokens` then replaces tail slots
// (frame index = slot with one engine).
std::string LinkFrame(float lat, float lon,
                      const std::vector<std::pair<int, std::string>>& tokens = {}) {
    FlightDataGlobals g;
    g.EngineCount = 1;
    g.Latitude = lat;
    g.Longitude = lon;
    g.GroundSpeed = 240;
    g.TrueAirspeed = 290;
    // GMT as the link gives it: the hour and the minutes as hundredths (14:30).
    g.GmtTime = 14.30f;
    g.TimeText = "14 30 40";
    SimDataFrame::AppendEngineBlock(g.EngineBlocksText, g.EngineRecords[1]);
    SimDataFrame::Assemble(g);
    std::vector<std::string> t = decodetest::Tokens(g.SimDataFrame);
    for (const auto& [slot, token] : tokens) t[static_cast<size_t>(slot - 1)] = token;
    std::string frame;
    for (const std::string& s : t) frame += s + " ";
    return frame;
}

// Great-circle distance in NM (a minute of arc each), by the haversine formula.
double Haversine(double lat1, double lon1, double lat2, double lon2) {
    const double r = M_PI / 180;
    const double a =
        std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
        std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * 60 * 180 / M_PI;
}

class FsLinkFrame : public GlassTest {
  protected:
    void Take(const std::string& frame) {
        ASSERT_TRUE(panel::TakeFrame(frame, S(), {}, actions));
        panel::SmoothValues(S());
    }
    panel::FrameIntakeActions actions;
    rendertest::RecordingDevices devices;
    MapFolder folder;
};

TEST_F(FsLinkFrame, FlightModeBoxesWithThePlaceholderAreBlank) {
    UserVistrel g;
    LoadSample(g, "PFD", 200);
    const int16_t boxes[] = {pfd::kFmaThrust,    pfd::kFmaRoll,       pfd::kFmaPitch,
                             pfd::kFmaRollArmed, pfd::kFmaPitchArmed, pfd::kFmaAutopilot,
                             pfd::kFmaCwsRoll,   pfd::kFmaCwsPitch};
    Take(LinkFrame(50, 8));
    glass::DisplayPfdBoeing(g);
    for (int16_t box : boxes) EXPECT_EQ(CaptionOf(g, box), "") << "box " << box;
    // A frame that carries modes shows them, the placeholder boxes beside them blank.
    Take(LinkFrame(50, 8, {{180, "LNAV"}, {186, "CMD"}, {179, "MCP_SPD"}}));
    glass::DisplayPfdBoeing(g);
    EXPECT_EQ(CaptionOf(g, pfd::kFmaRoll), "LNAV");
    EXPECT_EQ(CaptionOf(g, pfd::kFmaAutopilot), "CMD");
    EXPECT_EQ(CaptionOf(g, pfd::kFmaThrust), "MCP SPD");
    EXPECT_EQ(CaptionOf(g, pfd::kFmaPitch), "");
    EXPECT_EQ(folder.Log(), "");
    // A mode field that carries the text of a number that is none ("-1.#IND") names no mode:
    // its box is blank, the others show theirs, and a mode again shows.
    for (const char* none : {"-1.#IND", "1.#INF", "-1.#INF"}) {
        SCOPED_TRACE(none);
        Take(LinkFrame(50, 8, {{180, none}, {186, "CMD"}, {179, none}}));
        glass::DisplayPfdBoeing(g);
        EXPECT_EQ(CaptionOf(g, pfd::kFmaRoll), "");
        EXPECT_EQ(CaptionOf(g, pfd::kFmaThrust), "");
        EXPECT_EQ(CaptionOf(g, pfd::kFmaAutopilot), "CMD");
        Take(LinkFrame(50, 8, {{180, "LNAV"}, {186, "CMD"}, {179, "MCP_SPD"}}));
        glass::DisplayPfdBoeing(g);
        EXPECT_EQ(CaptionOf(g, pfd::kFmaRoll), "LNAV");
    }
}

// On the FS link the frame carries no distance to the active waypoint: the ND's corner shows the
// great circle from the aircraft to leg 1 and the time of arrival over it, and the FMS holds
// the same value for its trip.
TEST_F(FsLinkFrame, TheDistanceToTheActiveWaypointComesFromThePosition) {
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8), Leg("ZOBIK", 49.6f, 8.1f), FlightplanLeg{}};
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    const double expected = Haversine(49.9, 8.05, 49.6f, 8.1f);
    Take(LinkFrame(49.9f, 8.05f));
    glass::SetVorAdfDisplay1(g);
    EXPECT_NEAR(planning::Fms().DxToActiveWaypoint, expected, 0.01);
    EXPECT_EQ(planning::Fms().DxFrom, planning::DxSource::Position);
    char text[16];
    std::snprintf(text, sizeof text, "%04.1f ", expected);
    EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 3), text);
    EXPECT_EQ(CaptionOf(g, nd::kCorner0), "ZOBIK");
    // 14:30:40 and the distance at 240 kt, in tenths of a minute.
    const double tenths = std::nearbyint((14 * 3600 + 30 * 60 + 40 + expected / 240 * 3600) / 6);
    const int t = static_cast<int>(tenths);
    std::snprintf(text, sizeof text, "%02d%02d.%d", t / 600, t / 10 % 60, t % 10);
    EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 1), text);
    // Closer in, the same.
    Take(LinkFrame(49.7f, 8.08f));
    EXPECT_NEAR(planning::Fms().DxToActiveWaypoint, Haversine(49.7f, 8.08f, 49.6f, 8.1f), 0.01);
    // A frame that carries a distance is taken as it comes.
    Take(LinkFrame(49.7f, 8.08f, {{177, "12.5"}}));
    EXPECT_FLOAT_EQ(planning::Fms().DxToActiveWaypoint, 12.5f);
    EXPECT_EQ(planning::Fms().DxFrom, planning::DxSource::Frame);
}

// Without a position that was ever good, or without a route, nothing is derived.
TEST_F(FsLinkFrame, NoDistanceWithoutAPositionOrARoute) {
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8), Leg("ZOBIK", 49.6f, 8.1f), FlightplanLeg{}};
    Take(LinkFrame(49.9f, 8.05f, {{4, "-1.#IND"}}));
    EXPECT_EQ(planning::Fms().DxFrom, planning::DxSource::None);
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8), FlightplanLeg{}};
    Take(LinkFrame(49.9f, 8.05f));
    EXPECT_EQ(planning::Fms().DxFrom, planning::DxSource::None);
}

// Flight-director commands that have never been good are no command: the bars stay away
// although the director is on, and come with the first good command.
TEST_F(FsLinkFrame, TheDirectorBarsWaitForACommand) {
    UserVistrel g;
    LoadSample(g, "PFD", 200);
    auto barsShown = [&] {
        g.NeedleID(pfd::kFdBank);
        const bool bank = g.NeedleOn();
        g.NeedleID(pfd::kFdPitch);
        return bank && g.NeedleOn();
    };
    Take(LinkFrame(50, 8, {{149, "1"}, {150, "-1.#IND"}, {151, "1.#INF"}}));
    glass::DisplayPfdBoeing(g);
    EXPECT_FALSE(barsShown());
    Take(LinkFrame(50, 8, {{149, "1"}, {150, "2.5"}, {151, "-10"}}));
    glass::DisplayPfdBoeing(g);
    EXPECT_TRUE(barsShown());
}

}  // namespace
