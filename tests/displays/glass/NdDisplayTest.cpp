// The navigation display's cycle on the recording device: what each of the seven sample modes
// writes for one frame, the drift angle, the VOR/ADF blocks and their time of arrival, and a
// definition too small for the cycle.

#include <chrono>
#include <cstdio>
#include <set>

#include "GlassTestSupport.h"
#include "displays/glass/GlassSupport.h"

namespace {

using namespace glasstest;
namespace nd = glass::el::nd;

class NdDisplay : public GlassTest {
  protected:
    void SetUp() override {
        GlassTest::SetUp();
        planning::Fms().DxToActiveWaypoint = 12.5f;
        panel::PanelState& s = S();
        s.NdRange = 40;
        s.SmoothHeading = 359.6f;
        s.CurrentGSValue = 250;
        s.CurrentTAS = 298;
        s.CurrentIAS = 240;
        s.WindDirection = 280;
        s.WindSpeed = 35;
        s.McpHeading = 230;
        s.NavRadios[1].ToFrom = 2;
        s.NavRadios[1].GlideslopeActive = 1;
        s.NavRadios[1].SelectedCourse = 236;
        s.NavRadios[1].Dme = 34.2f;
        s.NavRadios[2].ToFrom = 1;
        s.NavRadios[2].Radial = 20;
        s.NavRadios[2].Dme = 99.96f;
        s.Nav1Ident = "KRS  ";
        s.Nav2Ident = "FFM  ";
        s.GMT = 14.30f;  // 14:30, the minutes as hundredths of the hour
        s.ClockMinutes = 30;
        s.ClockSeconds = 40;
        planning::FlightplanLegs() = {Leg("ZXFA", 50, 8), Leg("ZOBIK", 49.6f, 8.1f)};
    }
    rendertest::RecordingDevices devices;
    MapFolder folder;
};

struct ModeCase {
    const char* file;
    std::set<int16_t> bugsShown;  // of bugs 0 to 9, all hidden before the cycle
    const char* toFrom;           // caption 30, "x" before the cycle
    const char* corner1;          // caption 6: "CRS" or the time of arrival
    bool glideslope;              // needle 5 switched on
};

TEST_F(NdDisplay, EachModeWritesItsElements) {
    const ModeCase cases[] = {
        {"ND1", {4, 5, 6, 7, 9}, "x", "CRS", true},
        {"ND2", {4, 5, 6, 7, 9}, "FROM", "CRS", false},
        {"ND3", {9}, "x", "1433.7", false},
        {"ND4", {4, 5, 6, 7, 9}, "x", "CRS", true},
        {"ND5", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "x", "CRS", false},
        {"ND6", {0, 1, 2, 3, 9}, "x", "1433.7", false},
        {"ND7", {}, "x", "1433.7", false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.file);
        glass::ResetState();
        UserVistrel g;
        LoadSample(g, c.file, 200);
        for (int16_t b = 0; b < nd::kBugs; ++b) glass::HideBug(g, b);
        glass::SetCaption(g, nd::kToFrom, "x");
        g.NeedleID(nd::kGlideslope);
        g.NeedleOn(false);
        for (int16_t c32 : {nd::kPlanRange1, nd::kPlanRange2}) glass::SetCaption(g, c32, "x");
        const size_t presents = rendertest::Recorder(g).CallsOf(d3d8::CallKind::Present).size();

        glass::DisplayND(g);

        EXPECT_EQ(CaptionOf(g, nd::kGroundSpeed), "250");
        EXPECT_EQ(CaptionOf(g, nd::kTrueAirspeed), "298");
        EXPECT_EQ(CaptionOf(g, nd::kWind), "280\xB0/35");
        EXPECT_EQ(CaptionOf(g, nd::kHeading), "360");
        EXPECT_EQ(CaptionOf(g, nd::kHalfRange1), "20");
        EXPECT_EQ(CaptionOf(g, nd::kHdgLabel), "HDG");
        const bool plan = std::string(c.file) == "ND7";
        EXPECT_EQ(CaptionOf(g, nd::kPlanRange1), plan ? "40" : "x");
        for (int16_t b = 0; b < nd::kBugs; ++b)
            EXPECT_EQ(BugShown(g, b), c.bugsShown.count(b) == 1) << "bug " << b;
        EXPECT_EQ(CaptionOf(g, nd::kToFrom), c.toFrom);
        EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 1), c.corner1);
        g.NeedleID(nd::kGlideslope);
        EXPECT_EQ(g.NeedleOn(), c.glideslope);
        // Selector 1 on VOR, selector 2 on VOR: the two radio blocks.
        EXPECT_EQ(CaptionOf(g, nd::kSelector1), "VOR 1");
        EXPECT_EQ(CaptionOf(g, nd::kSelector1 + 3), "34.2 ");
        EXPECT_EQ(CaptionOf(g, nd::kSelector2 + 3), "100.0 ") << "the pattern of the unrounded";
        EXPECT_EQ(rendertest::Recorder(g).CallsOf(d3d8::CallKind::Present).size(), presents + 1);
    }
}

// In APP mode the glideslope pointer shows only while a glideslope is received: tuned to a
// VOR (a signal, no glideslope) the course shows, the diamond does not.
TEST_F(NdDisplay, ApproachModeShowsNoGlideslopeForAVor) {
    UserVistrel g;
    LoadSample(g, "ND1", 200);
    for (const auto& [active, shown] : {std::pair{int16_t{0}, false}, {int16_t{1}, true}}) {
        S().NavRadios[1].ToFrom = 1;
        S().NavRadios[1].GlideslopeActive = active;
        glass::DisplayND(g);
        EXPECT_TRUE(BugShown(g, nd::kCourse));
        g.NeedleID(nd::kGlideslope);
        EXPECT_EQ(g.NeedleOn(), shown) << "glideslope active " << active;
    }
}

TEST_F(NdDisplay, CentredVorPointsTheToFromArrowByTheFlag) {
    UserVistrel g;
    LoadSample(g, "ND5", 200);
    for (const auto& [flag, value] : {std::pair{1, 236.0}, {2, 416.0}}) {
        S().NavRadios[1].ToFrom = static_cast<int16_t>(flag);
        glass::DisplayND(g);
        EXPECT_TRUE(BugShown(g, nd::kToFromArrow));
        EXPECT_TRUE(BugAt(g, nd::kToFromArrow, value)) << "flag " << flag;
    }
    S().NavRadios[1].ToFrom = 0;
    glass::DisplayND(g);
    for (int16_t b = nd::kCourse; b <= nd::kToFromArrow; ++b)
        EXPECT_FALSE(BugShown(g, b)) << "no signal: bug " << b;
}

// The course pointer, its line and tail, the deviation bar and the centred VOR's TO/FROM arrow
// stand on the rose, which turns with the heading: without a reading of the heading (field 12)
// or of the course (tail slot 84) none of them shows, as the HSI takes its course off; without
// the deviation (field 22) only the bar goes.
TEST_F(NdDisplay, TheCourseOnTheRoseShowsNoneWithoutTheHeadingOrTheCourse) {
    const size_t heading = panel::FrameFieldKey(12, S().FrameEngines);
    const size_t course = panel::FrameFieldKey(84 + 34 * (S().FrameEngines - 1), S().FrameEngines);
    const size_t deviation = panel::FrameFieldKey(22, S().FrameEngines);
    struct Case {
        const char* what;
        size_t key;
        bool pointer;  // the pointer, line, tail and arrow; the bar needs the deviation too
    };
    const Case cases[] = {
        {"the heading", heading, false},
        {"the course", course, false},
        {"the deviation", deviation, true},
    };
    for (const char* file : {"ND2", "ND5"}) {
        UserVistrel g;
        LoadSample(g, file, 200);
        const bool centred = std::string(file) == "ND5";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ", " + c.what);
            S().FieldBad[c.key] = true;
            glass::DisplayND(g);
            for (int16_t b : {nd::kCourse, nd::kCourseLine, nd::kCourseTail})
                EXPECT_EQ(BugShown(g, b), c.pointer) << "bug " << b;
            EXPECT_FALSE(BugShown(g, nd::kDeviationBar));
            if (centred) {
                EXPECT_EQ(BugShown(g, nd::kToFromArrow), c.pointer);
            }
            S().FieldBad[c.key] = false;
            glass::DisplayND(g);
            for (int16_t b : {nd::kCourse, nd::kCourseLine, nd::kCourseTail, nd::kDeviationBar})
                EXPECT_TRUE(BugShown(g, b)) << "bug " << b;
            if (centred) {
                EXPECT_TRUE(BugShown(g, nd::kToFromArrow));
            }
        }
    }
}

// The wind correction angle is heading less the track that the true airspeed along the heading
// and the wind make over the ground (the values from the triangle's two vectors added): its
// sign is the side the wind comes from. The indicated airspeed plays no part: at height it is
// far below the true. Nothing while the aircraft barely moves through the air.
TEST_F(NdDisplay, DriftAngleIsTheWindTrianglesAtTheTrueAirspeed) {
    struct Case {
        float heading, ias, tas, windDir, windSpeed, drift;
    };
    const Case cases[] = {
        {0, 180, 200, 90, 20, 5.7106f},    {0, 180, 200, 270, 20, -5.7106f},
        {350, 180, 200, 80, 20, 5.7106f},  {217, 250, 285, 250, 30, 3.5981f},
        {0, 280, 470, 90, 80, 9.6599f},    {90, 280, 470, 45, 100, -10.0425f},
        {0, 180, 200, 0, 50, 0},           {0, 20, 20, 90, 20, 45},
        {0, 200, 5, 90, 20, 0},            {0, 0, 0, 90, 20, 0},
    };
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    for (const Case& c : cases) {
        S().SmoothHeading = c.heading;
        S().CurrentIAS = c.ias;
        S().CurrentTAS = c.tas;
        S().WindDirection = static_cast<int16_t>(c.windDir);
        S().WindSpeed = static_cast<int16_t>(c.windSpeed);
        glass::DisplayND(g);
        EXPECT_NEAR(glass::State().DriftAngle, c.drift, 2e-3)
            << c.heading << " " << c.tas << " " << c.windDir << "/" << c.windSpeed;
    }
}

TEST_F(NdDisplay, TimeOfArrivalInSecondsWrappedAtMidnight) {
    struct Case {
        float gmt;
        int16_t minutes, seconds, gs;
        float dist;
        const char* eta;
    };
    // The frame's GMT carries its minutes as hundredths of the hour, as the clock's.
    const Case cases[] = {
        {14.30f, 30, 40, 250, 12.5f, "1433.7"},
        {23.50f, 50, 0, 300, 100, "0010.0"},  // 20 minutes of flight past midnight
        {14.59f, 59, 59, 250, 0, "1500.0"},   // never "1460"
        {47, 0, 0, 250, 0, "2300.0"},     // a second day folds too
        {14, 0, 0, 0, 10, "000.0"},       // standing: no division
    };
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    for (const Case& c : cases) {
        S().GMT = c.gmt;
        S().ClockMinutes = c.minutes;
        S().ClockSeconds = c.seconds;
        S().CurrentGSValue = c.gs;
        planning::Fms().DxToActiveWaypoint = c.dist;
        glass::SetVorAdfDisplay1(g);
        EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 1), c.eta) << c.gmt << ":" << c.minutes;
    }
    EXPECT_EQ(CaptionOf(g, nd::kCorner0), "ZOBIK");
    EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 2), "Z");
    EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 4), "NM");
    // Without a route the corner is empty, the units of its time and distance too.
    planning::FlightplanLegs().clear();
    glass::SetVorAdfDisplay1(g);
    for (int16_t i = 0; i <= 4; ++i) EXPECT_EQ(CaptionOf(g, nd::kCorner0 + i), "") << "corner " << i;
}

// The arrival time a pilot checks against the cockpit clock: the frame's GMT carries the
// minutes as hundredths of its hour (13.05 at 13:05), the clock its minutes and seconds. The
// expected text comes from the calendar clock of the standard library: the time now plus the
// time to fly the distance at the ground speed, to the nearest tenth of a minute, wrapped at
// midnight.
TEST_F(NdDisplay, TheTimeOfArrivalIsTheClockPlusTheTimeToFly) {
    using namespace std::chrono;
    struct Case {
        int h, m, s;
        float nm;
        int16_t gs;
    };
    const Case cases[] = {
        {13, 5, 47, 1.7f, 280},   // FLW ahead
        {13, 7, 23, 6.4f, 280},   // ZOBIK's leg
        {21, 10, 0, 25, 300},     // five minutes out
        {13, 59, 0, 0, 250},      // minute 59: never late by half an hour
        {13, 58, 40, 10, 300},    // across the hour
        {23, 59, 30, 10, 300},    // across midnight
        {23, 59, 30, 0.4f, 280},  // the same minute
    };
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    for (const Case& c : cases) {
        S().GMT = static_cast<float>(c.h + c.m / 100.0);
        S().ClockMinutes = static_cast<int16_t>(c.m);
        S().ClockSeconds = static_cast<int16_t>(c.s);
        S().CurrentGSValue = c.gs;
        planning::Fms().DxToActiveWaypoint = c.nm;
        glass::SetVorAdfDisplay1(g);

        const sys_days day = year{2024} / 3 / 14;
        const auto now = day + hours{c.h} + minutes{c.m} + seconds{c.s};
        const duration<double> toFly{static_cast<double>(c.nm) / c.gs * 3600};
        using Tenths = duration<int64_t, std::ratio<6>>;  // tenths of a minute
        const auto at = round<Tenths>(now + toFly);
        const hh_mm_ss clock{at - floor<days>(at)};
        const int tenth = static_cast<int>(clock.seconds().count() / 6);  // 6 s a tenth
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d%02d.%d", static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()), tenth);
        EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 1), expected)
            << c.h << ":" << c.m << ":" << c.s << ", " << c.nm << " NM at " << c.gs << " kt";
    }
}

// In a zone half or three quarters of an hour off GMT the cockpit clock's minutes are not
// GMT's: the arrival time is GMT's all the same. The clock's local time and the expected text
// come from the calendar clock of the standard library, the zone's offset added apart.
TEST_F(NdDisplay, TheTimeOfArrivalIsGmtsInAHalfHourZone) {
    using namespace std::chrono;
    struct Case {
        int h, m, s;
        int zone;  // minutes ahead of GMT
        float nm;
        int16_t gs;
    };
    const Case cases[] = {
        {10, 59, 50, 330, 20, 272},   // India: MRB 20 NM ahead
        {10, 59, 50, 0, 20, 272},     // the same state at GMT
        {10, 59, 50, -210, 20, 272},  // Newfoundland
        {23, 40, 10, 345, 30, 300},   // Nepal, across midnight
        {6, 15, 0, 570, 5, 250},      // central Australia
    };
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    for (const Case& c : cases) {
        const sys_days day = year{2024} / 3 / 14;
        const sys_seconds gmt = day + hours{c.h} + minutes{c.m} + seconds{c.s};
        const auto local = gmt + minutes{c.zone};
        const hh_mm_ss localClock{local - floor<days>(local)};
        S().GMT = static_cast<float>(c.h + c.m / 100.0);
        S().ClockMinutes = static_cast<int16_t>(localClock.minutes().count());
        S().ClockSeconds = static_cast<int16_t>(localClock.seconds().count());
        S().CurrentGSValue = c.gs;
        planning::Fms().DxToActiveWaypoint = c.nm;
        glass::SetVorAdfDisplay1(g);

        const duration<double> toFly{static_cast<double>(c.nm) / c.gs * 3600};
        using Tenths = duration<int64_t, std::ratio<6>>;
        const auto at = round<Tenths>(gmt + toFly);
        const hh_mm_ss clock{at - floor<days>(at)};
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d%02d.%d",
                      static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count() / 6));
        EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 1), expected)
            << c.h << ":" << c.m << ":" << c.s << " GMT, zone " << c.zone;
    }
}

TEST_F(NdDisplay, SelectorsOffAndOnAdf) {
    UserVistrel g;
    LoadSample(g, "ND2", 200);
    S().AdfIdent = "FA ";
    S().Adf2Ident = "RID";
    // Selector 1 on VOR, selector 2 on ADF: the second block writes the corner last.
    S().EfisNavSwitchL = 0;
    S().EfisNavSwitchR = 2;
    glass::DisplayND(g);
    EXPECT_EQ(CaptionOf(g, nd::kSelector2), "ADF 2");
    EXPECT_EQ(CaptionOf(g, nd::kCorner0), "RID");
    EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 1), "");
    EXPECT_EQ(CaptionOf(g, nd::kCorner0 + 4), "NM");
    // Both off: the radio blocks empty, the corner as it was.
    S().EfisNavSwitchL = 1;
    S().EfisNavSwitchR = 1;
    glass::DisplayND(g);
    for (int16_t c : {nd::kSelector1, int16_t(nd::kSelector1 + 3), nd::kSelector2})
        EXPECT_EQ(CaptionOf(g, c), "") << c;
    EXPECT_EQ(CaptionOf(g, nd::kCorner0), "RID");
    // Selector 1 on ADF.
    S().EfisNavSwitchL = 2;
    glass::DisplayND(g);
    EXPECT_EQ(CaptionOf(g, nd::kSelector1), "ADF 1");
    EXPECT_EQ(CaptionOf(g, nd::kCorner0), "FA ");
}

// A receiver that hears no DME gets 0 from the link: the blocks show the station without a
// distance, never "00.0" as if the aircraft were over it; a DME heard shows its distance, and
// the distance to the active waypoint keeps its "00.0" (the aircraft can be at the waypoint).
TEST_F(NdDisplay, AStationWithoutADmeHeardShowsNoDistance) {
    UserVistrel vor, map;
    LoadSample(vor, "ND2", 200);
    LoadSample(map, "ND3", 200);
    S().EfisNavSwitchL = 0;
    S().EfisNavSwitchR = 0;
    planning::Fms().DxToActiveWaypoint = 0;
    struct Case {
        float dme;
        const char* text;
    };
    for (const Case c : {Case{0, ""}, Case{0.1f, "00.1 "}, Case{12.3f, "12.3 "}}) {
        S().NavRadios[1].Dme = c.dme;
        S().NavRadios[2].Dme = c.dme;
        glass::DisplayND(vor);
        glass::DisplayND(map);
        EXPECT_EQ(CaptionOf(vor, nd::kSelector1 + 2), "DME");
        EXPECT_EQ(CaptionOf(vor, nd::kSelector1 + 3), c.text) << c.dme;
        EXPECT_EQ(CaptionOf(vor, nd::kSelector2 + 3), c.text) << c.dme;
        EXPECT_EQ(CaptionOf(vor, nd::kCorner0 + 4), c.text) << "the VOR mode's corner";
        EXPECT_EQ(CaptionOf(map, nd::kSelector2 + 3), c.text) << c.dme;
        EXPECT_EQ(CaptionOf(map, nd::kCorner0 + 3), "00.0 ") << "the active waypoint's";
    }
}

// Whether the wind is magnetic or true depends on the indicated altitude against the wind's
// top (the intake's wind rule): without a reading of either, or of an altimeter setting the
// altitude is corrected by, the readout, the arrow and the drift show none. Below the top the
// direction is made magnetic with the variation, which it then needs too; above, it does not.
TEST_F(NdDisplay, TheWindShowsNoReadingWithoutTheIndicatedAltitudeOrTheTop) {
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    const auto tail = [&](int32_t slot) {
        return panel::FrameFieldKey(slot + 34 * (S().FrameEngines - 1), S().FrameEngines);
    };
    const size_t variation = panel::FrameFieldKey(8, S().FrameEngines);
    struct Case {
        const char* what;
        size_t key;
        bool belowTheTop, reads;
    };
    const Case cases[] = {
        {"the wind direction", tail(125), false, false},
        {"the wind speed", tail(126), false, false},
        {"the wind's top", tail(127), false, false},
        {"the altitude", panel::FrameFieldKey(6, S().FrameEngines), false, false},
        {"the altimeter setting shown", tail(117), false, false},
        {"the simulator's altimeter setting", tail(118), false, false},
        {"the variation, below the top", variation, true, false},
        {"the variation, above the top", variation, false, true},
        {"the wind direction, below the top", tail(125), true, false},
    };
    const auto shown = [&](int16_t n) {
        g.NeedleID(n);
        return g.NeedleOn();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S().CurrentAlt = c.belowTheTop ? 4000 : 12000;
        S().WindTopAltitude = 10000;
        S().FieldBad[c.key] = true;
        glass::DisplayND(g);
        EXPECT_EQ(CaptionOf(g, nd::kWind), c.reads ? "280\xB0/35" : panel::kNoReading);
        EXPECT_EQ(shown(nd::kWindArrow), c.reads);
        EXPECT_EQ(shown(nd::kDrift), c.reads);
        S().FieldBad[c.key] = false;
        glass::DisplayND(g);
        EXPECT_EQ(CaptionOf(g, nd::kWind), "280\xB0/35");
        EXPECT_TRUE(shown(nd::kWindArrow));
        EXPECT_TRUE(shown(nd::kDrift));
    }
}

TEST_F(NdDisplay, HalfRangeInTheLocalFormat) {
    UserVistrel g;
    LoadSample(g, "ND3", 200);
    win32::NumberFormat::Scope comma{',', '.'};
    for (const auto& [range, half] : {std::pair{5, "2,5"}, {640, "320"}}) {
        S().NdRange = static_cast<int16_t>(range);
        glass::DisplayND(g);
        EXPECT_EQ(CaptionOf(g, nd::kHalfRange1), half);
        EXPECT_EQ(CaptionOf(g, nd::kHalfRange2), half);
    }
}

// A definition with fewer elements than the cycle writes: the failure is reported and logged
// once, the gauge is still drawn on every cycle.
TEST_F(NdDisplay, ASmallDefinitionIsReportedAndStillDrawn) {
    UserVistrel g;
    LoadSample(g, "ND3", 200, "gauges1", [](UserVistrel& v) { v.Captions(8); });
    const size_t presents = rendertest::Recorder(g).CallsOf(d3d8::CallKind::Present).size();
    EXPECT_NO_THROW(glass::DisplayND(g));
    // Something new to draw (the failing step writes nothing before it fails).
    g.NeedleID(nd::kAircraft);
    g.NeedleValue(10);
    EXPECT_NO_THROW(glass::DisplayND(g));
    EXPECT_EQ(rendertest::Recorder(g).CallsOf(d3d8::CallKind::Present).size(), presents + 2);
    EXPECT_NE(folder.Log().find("DisplayND Error: "), std::string::npos) << folder.Log();
}

}  // namespace
