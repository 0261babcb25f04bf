// The primary flight displays' cycles on the recording device (the sample Boeing and Cessna
// PFDs), and the Boeing PFD's speed bugs by flight phase and flap detent.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "GlassTestSupport.h"
#include "displays/glass/GlassSupport.h"
#include "displays/glass/PfdBlocks.h"
#include "planning/clsTrip.h"

namespace {

using namespace glasstest;
namespace pfd = glass::el::pfd;
namespace ce = glass::el::cessna;

class Pfd : public GlassTest {
  protected:
    void SetUp() override {
        GlassTest::SetUp();
        panel::PanelState& s = S();
        s.SmoothIAS = s.CurrentIAS = 240;
        s.SmoothAlt = s.CurrentAlt = 12340;
        s.CurrentGAltValue = 12340 - 364;
        s.SmoothHeading = 58.3f;
        s.McpSpeed = 250;
        s.McpAlt = 17000;
        s.McpHeading = 75;
        s.CurrentGSValue = 262;
        s.CurrentMach = 0.38f;
        s.EfisBaroValue = 1013;
        s.NavRadios[1].SelectedCourse = 271;
    }
    size_t Presents(UserVistrel& g) {
        return rendertest::Recorder(g).CallsOf(d3d8::CallKind::Present).size();
    }
    static double NeedleOf(UserVistrel& g, int16_t n) {
        g.NeedleID(n);
        return g.NeedleValue();
    }
    static bool TicShown(UserVistrel& g, int16_t n) {
        g.TicID(n);
        return g.TicON();
    }
    rendertest::RecordingDevices devices;
    MapFolder folder;
};

// One frame change and what the Boeing cycle then shows.
struct BoeingCase {
    const char* name;
    std::function<void(panel::PanelState&)> frame;
    std::function<void(UserVistrel&)> expect;
};

TEST_F(Pfd, BoeingCycleWritesTheFrame) {
    using P = panel::PanelState;
    using G = UserVistrel;
    const BoeingCase cases[] = {
        {"captions of a climb", [](P&) {},
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kSpeedTens), "24");
             EXPECT_EQ(CaptionOf(g, pfd::kAltThousands), "12");
             EXPECT_EQ(CaptionOf(g, pfd::kAltSelectedThousands), "17");
             EXPECT_EQ(CaptionOf(g, pfd::kAltSelectedRest), "000");
             EXPECT_EQ(CaptionOf(g, pfd::kHeadingText), "HDG 058");
             EXPECT_EQ(CaptionOf(g, pfd::kCourseText), "CRS 271");
             EXPECT_EQ(CaptionOf(g, pfd::kHeadingSelected), "75");
             EXPECT_EQ(CaptionOf(g, pfd::kGroundSpeedOrMach), "262");
             EXPECT_EQ(CaptionOf(g, pfd::kBaro), "1013");
             EXPECT_EQ(CaptionOf(g, pfd::kRadioLabel), "");
         }},
        {"Mach above 0.4", [](P& s) { s.CurrentMach = 0.4001f; },
         [](G& g) { EXPECT_EQ(CaptionOf(g, pfd::kGroundSpeedOrMach), "0.4"); }},
        {"radio height below 3000 ft",
         [](P& s) {
             s.SmoothAlt = 2400;
             s.CurrentGAltValue = 830;
         },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kRadioLabel), "RADIO");
             EXPECT_EQ(CaptionOf(g, pfd::kRadioHeight), "0830");
         }},
        // 1,232 ft above a 1,978-ft field: the altitude is above 3,000 ft, the height is not.
        {"radio height 1232 ft over a high field",
         [](P& s) {
             s.SmoothAlt = 3210;
             s.CurrentGAltValue = 1232;
         },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kRadioLabel), "RADIO");
             EXPECT_EQ(CaptionOf(g, pfd::kRadioHeight), "1232");
         }},
        {"radio height 3000 ft over a valley",
         [](P& s) {
             s.SmoothAlt = 2400;
             s.CurrentGAltValue = 3000;
         },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kRadioLabel), "");
             EXPECT_EQ(CaptionOf(g, pfd::kRadioHeight), "");
         }},
        // The readout in whole hundreds toward level, the same either way.
        {"climbing 767 ft/min", [](P& s) { s.CurrentVS = 767; },
         [](G& g) { EXPECT_EQ(CaptionOf(g, pfd::kVsReadout), "700"); }},
        {"descending 767 ft/min", [](P& s) { s.CurrentVS = -767; },
         [](G& g) { EXPECT_EQ(CaptionOf(g, pfd::kVsReadout), "-700"); }},
        {"descending 50 ft/min", [](P& s) { s.CurrentVS = -50; },
         [](G& g) { EXPECT_EQ(CaptionOf(g, pfd::kVsReadout), "0"); }},
        {"altitude exactly 1000 ft", [](P& s) { s.SmoothAlt = 1000; },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kAltThousands), "1") << "1,000 ft reads 1 000, not 0 000";
             EXPECT_TRUE(TicShown(g, pfd::kAltTapeHigh));
             EXPECT_TRUE(TicShown(g, pfd::kAltTapeBandLabels));
             EXPECT_FALSE(TicShown(g, pfd::kAltTapeLow));
         }},
        {"below 1000 ft", [](P& s) { s.SmoothAlt = 640; },
         [](G& g) {
             EXPECT_TRUE(TicShown(g, pfd::kAltTapeLow));
             EXPECT_TRUE(TicShown(g, pfd::kAltTapeLowLabels));
             EXPECT_FALSE(TicShown(g, pfd::kAltTapeHigh));
             EXPECT_EQ(glass::State().AltBand, -1);
         }},
        {"selected altitude 1000 ft", [](P& s) { s.McpAlt = 1000; },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kAltSelectedThousands), "0");
             EXPECT_EQ(CaptionOf(g, pfd::kAltSelectedRest), "1000");
         }},
        {"selected altitude 1001 ft", [](P& s) { s.McpAlt = 1001; },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kAltSelectedThousands), "1");
             EXPECT_EQ(CaptionOf(g, pfd::kAltSelectedRest), "001");
         }},
        {"selected speed 59 kt above",
         [](P& s) {
             s.SmoothIAS = 240.4f;
             s.McpSpeed = 299;
         },
         [](G& g) { EXPECT_TRUE(BugAt(g, pfd::kSelectedSpeed, 299)); }},
        {"selected speed 60 kt above",
         [](P& s) {
             s.SmoothIAS = 240.4f;
             s.McpSpeed = 300;
         },
         [](G& g) { EXPECT_TRUE(BugAt(g, pfd::kSelectedSpeed, 240.4f + 60.0)); }},
        {"selected speed 80 kt below",
         [](P& s) {
             s.SmoothIAS = 240.4f;
             s.McpSpeed = 160;
         },
         [](G& g) { EXPECT_TRUE(BugAt(g, pfd::kSelectedSpeed, 240.4f - 60.0)); }},
        {"minimums 399 ft away", [](P& s) { s.EfisMinsValue = 12340 + 399; },
         [](G& g) { EXPECT_TRUE(BugShown(g, pfd::kTargetAltitude)); }},
        {"minimums 400 ft away", [](P& s) { s.EfisMinsValue = 12340 - 400; },
         [](G& g) { EXPECT_FALSE(BugShown(g, pfd::kTargetAltitude)); }},
        {"no localiser", [](P& s) { s.NavRadios[1].ToFrom = 0; },
         [](G& g) {
             for (int16_t n : {pfd::kGlideslope, pfd::kLocaliser}) {
                 g.NeedleID(n);
                 EXPECT_FALSE(g.NeedleOn()) << n;
             }
         }},
        // A VOR has no glideslope: the course pointer shows, no centred glideslope diamond.
        {"a VOR received", [](P& s) { s.NavRadios[1].ToFrom = 1; },
         [](G& g) {
             g.NeedleID(pfd::kLocaliser);
             EXPECT_TRUE(g.NeedleOn());
             g.NeedleID(pfd::kGlideslope);
             EXPECT_FALSE(g.NeedleOn());
         }},
        {"on the localiser",
         [](P& s) {
             s.NavRadios[1].ToFrom = 1;
             s.NavRadios[1].GlideslopeActive = 1;
         },
         [](G& g) {
             for (int16_t n : {pfd::kGlideslope, pfd::kLocaliser}) {
                 g.NeedleID(n);
                 EXPECT_TRUE(g.NeedleOn()) << n;
             }
         }},
        {"a DME heard", [](P& s) { s.NavRadios[1].Dme = 12.3f; },
         [](G& g) { EXPECT_EQ(CaptionOf(g, pfd::kNavDme), "12.3"); }},
        {"no DME heard: the link's 0",
         [](P& s) {
             s.Nav1Ident = "KRS  ";
             s.NavRadios[1].Dme = 0;
         },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kNavIdent), "KRS  ");
             EXPECT_EQ(CaptionOf(g, pfd::kNavDme), "") << "not a distance of 0";
         }},
        {"flight-mode texts with blanks",
         [](P& s) {
             s.FmaThrustMode = "MCP_SPD";
             s.FmaAutopilotMode = "CMD";
         },
         [](G& g) {
             EXPECT_EQ(CaptionOf(g, pfd::kFmaThrust), "MCP SPD");
             EXPECT_EQ(CaptionOf(g, pfd::kFmaAutopilot), "CMD");
         }},
    };
    for (const BoeingCase& c : cases) {
        SCOPED_TRACE(c.name);
        glass::ResetState();
        SetUp();
        UserVistrel g;
        LoadSample(g, "PFD", 200);
        c.frame(S());
        const size_t before = Presents(g);
        glass::DisplayPfdBoeing(g);
        EXPECT_EQ(Presents(g), before + 1);
        c.expect(g);
    }
}

// The vertical-speed needle follows a plain sign with a dead band of a tenth of a foot a
// minute: no value near 0 divides or jumps, and the needle stops at 7 either way.
TEST_F(Pfd, VerticalSpeedNeedleHasNoPoleNearZero) {
    for (const auto& [file, isBoeing] : {std::pair{"gauges1", true}, {"gauges2", false}}) {
        const bool boeing = isBoeing;  // clang 14 takes no binding into a lambda
        SCOPED_TRACE(file);
        UserVistrel g;
        LoadSample(g, "PFD", 200, file);
        auto needleAt = [&](float vs) {
            S().CurrentVS = vs;
            if (boeing)
                glass::DisplayPfdBoeing(g);
            else
                glass::DisplayPfdCessna(g);
            return NeedleOf(g, boeing ? pfd::kVerticalSpeed : ce::kVerticalSpeed);
        };
        const double level = needleAt(0);
        for (float vs : {-0.1f, -0.0999f, -0.05f, 0.1f}) {
            const double v = needleAt(vs);
            // The Cessna needle shows the vertical speed itself once the cycle has run.
            if (boeing) {
                EXPECT_NEAR(v, level, 1e-9) << vs;
            }
        }
        if (boeing) {
            const double top = needleAt(1600);
            EXPECT_NEAR(needleAt(6000), top, 1e-9) << "stops at 7";
            EXPECT_NEAR(needleAt(-6000) - level, -(top - level), 1e-6);
            EXPECT_GT(needleAt(900), level);
            EXPECT_LT(needleAt(-900), level);
        }
        EXPECT_EQ(folder.Log(), "") << "no cycle failed";
    }
}

// The altitude readout read as a pilot reads a drum counter: the thousands in the box, on the
// hundreds drum the digit that fills most of its window, on the tens drum the nearest of its
// marks every 20 ft. What they read together is the altitude to within 10 ft, on both PFDs,
// in a climb through every hundred; at 9,996 ft the readout has rolled into 10,000, never
// 9,900 with the tens already at 00.
TEST_F(Pfd, TheAltitudeReadoutReadsTheAltitudeAsADrumCounter) {
    struct Family {
        const char* file;
        bool boeing;
        int16_t tens, hundreds, thousands;
    };
    // The readout is what the drums and the box are given: the drawing is left out.
    glass::SetRenderHook([](UserVistrel&) {});
    struct Drawn {
        ~Drawn() { glass::SetRenderHook({}); }
    } drawnAgainAfter;
    for (const Family& f : {Family{"gauges1", true, pfd::kAltTens, pfd::kAltHundreds, pfd::kAltThousands},
                            Family{"gauges2", false, ce::kAltTens, ce::kAltHundreds, ce::kAltThousands}}) {
        SCOPED_TRACE(f.file);
        UserVistrel g;
        LoadSample(g, "PFD", 200, f.file);
        auto reading = [&](float alt) {
            S().SmoothAlt = S().CurrentAlt = alt;
            if (f.boeing)
                glass::DisplayPfdBoeing(g);
            else
                glass::DisplayPfdCessna(g);
            // A drum's value from the angle it turned to, against the angle of a value of 1.
            auto drum = [&](int16_t tic) {
                g.TicID(tic);
                const double angle = g.TicValue();
                g.TicValue(1);
                return angle / g.TicValue();
            };
            const double tens = std::fmod(-drum(f.tens), 10.0);  // the drum turns once in 100 ft
            const double hundreds = -drum(f.hundreds);
            const long mark = 2 * std::lround(tens / 2) % 10;           // 00, 20, .. 80
            const long digit = std::lround(hundreds) % 10;
            return std::stol(CaptionOf(g, f.thousands)) * 1000 + digit * 100 + mark * 10;
        };
        EXPECT_EQ(reading(9996), 10000);
        EXPECT_EQ(reading(9999), 10000);
        EXPECT_EQ(reading(9991), 10000);
        EXPECT_EQ(reading(9989), 9980);
        EXPECT_EQ(reading(12340), 12340);
        EXPECT_EQ(reading(1000), 1000);
        EXPECT_EQ(reading(997), 1000);
        for (float alt = 1.3f; alt < 41000; alt += 47.1f)
            ASSERT_LE(std::abs(reading(alt) - alt), 10.0f) << alt << " ft";
    }
}

// The pitch ladder shows the rungs, each with its numbers, that lie inside the attitude window
// (8.4 either side of its centre, 8.2 above, 8.0 below) as the bank turns them, on both of its
// labelled rings; the others come back as the definition gives them when the pitch and bank
// bring them in again. Rung d degrees from the pitch stands 15 sin d from the centre, its
// numbers 4.65 either side.
TEST_F(Pfd, TheLadderShowsTheRungsInsideItsWindow) {
    UserVistrel g;
    LoadSample(g, "PFD", 200);
    auto shown = [&](float pitch, float bank) {
        S().SmoothPitch = pitch;
        S().SmoothBank = bank;
        glass::DisplayPfdBoeing(g);
        std::string out;
        for (int16_t ring : {0, 1}) {
            g.TicID(ring);
            const int n = static_cast<int>(std::lround((g.TicStopValue() - g.TicStartValue()) * 180 /
                                                       3.14159265358979 / g.TicDelta())) + 1;
            for (int32_t k = 0; k < n; ++k) {
                const std::string text = g.LabelValue(vb::Variant(k));
                if (!text.empty()) out += (ring == 0 ? "L" : "R") + text + " ";
            }
        }
        return out;
    };
    const std::string level = "L30 L20 L10 L10 L20 L30 R30 R20 R10 R10 R20 R30 ";  // -30 to 30
    EXPECT_EQ(shown(0, 0), level);
    EXPECT_EQ(shown(40, 0), "L10 L20 L30 L40 L50 L60 L70 R10 R20 R30 R40 R50 R60 R70 ");
    EXPECT_EQ(shown(-12, 0), "L40 L30 L20 L10 L10 L20 R40 R30 R20 R10 R10 R20 ");
    // In a left turn of 35 degrees the corners of the window come nearer: -20 to 20.
    EXPECT_EQ(shown(0, 35), "L20 L10 L10 L20 R20 R10 R10 R20 ");
    EXPECT_EQ(shown(0, 0), level);
}

// The window and the drum are the gauge's own: a user's PFD whose ladder drum is smaller, or
// whose mask picture leaves a taller attitude window open, keeps the rungs inside its window, and
// one without a mask picture shows them all. Rung d degrees from the front of a drum of radius
// 14 r stands (0.93 + 14 r sin d) seen from 203.6 away, its numbers 4.65 either side; the
// sample's window runs from -6.99 to 9.2 and 8.4 either side, times the mask's scale.
TEST_F(Pfd, TheLadderKeepsToTheWindowOfItsOwnGauge) {
    struct Case {
        const char* name;
        std::function<void(UserVistrel&)> edit;
        const char* left;  // ring 0's numbers at 5 degrees nose up
    };
    const std::string all = "90 80 70 60 50 40 30 20 10 10 20 30 40 50 60 70 80 90 ";
    const Case cases[] = {
        {"a drum of half the radius: all of its front half fits",
         [](UserVistrel& g) {
             for (int16_t t : {0, 1, 2}) {
                 g.TicID(t);
                 g.TicLabelRadius(10);
             }
         },
         "80 70 60 50 40 30 20 10 10 20 30 40 50 60 70 80 90 "},
        {"a mask of 1.2 times the size: a window from -8.4 to 11",
         [](UserVistrel& g) { g.MaskPicScale(1.2 * g.MaskPicScale()); }, "30 20 10 10 20 30 40 "},
        {"no mask picture: no window", [](UserVistrel& g) { g.HasMaskImage(false); }, all.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glass::ResetState();  // a gauge of its own, wherever it lies
        UserVistrel g;
        LoadSample(g, "PFD", 200, "gauges1", c.edit);
        S().SmoothPitch = 5;
        S().SmoothBank = 0;
        glass::DisplayPfdBoeing(g);
        for (int16_t ring : {0, 1}) {
            g.TicID(ring);
            const double degrees = (g.TicStopValue() - g.TicStartValue()) * 180 / 3.14159265358979;
            const int n = static_cast<int>(std::lround(degrees / g.TicDelta())) + 1;
            std::string numbers;
            for (int32_t k = 0; k < n; ++k) {
                const std::string text = g.LabelValue(vb::Variant(k));
                if (!text.empty()) numbers += text + " ";
            }
            EXPECT_EQ(numbers, c.left) << "ring " << ring;
        }
    }
}

TEST_F(Pfd, BandLabelsAreWrittenOncePerBand) {
    UserVistrel g;
    LoadSample(g, "PFD", 200);
    S().SmoothAlt = 12340;
    glass::DisplayPfdBoeing(g);
    EXPECT_EQ(glass::State().AltBandShown, 5);
    g.TicID(pfd::kAltTapeBandLabels);
    g.TicFlag(false);
    S().SmoothAlt = 12900;  // the same band
    glass::DisplayPfdBoeing(g);
    g.TicID(pfd::kAltTapeBandLabels);
    EXPECT_FALSE(g.TicFlag());
    S().SmoothAlt = 13100;
    glass::DisplayPfdBoeing(g);
    EXPECT_EQ(glass::State().AltBandShown, 6);
}

TEST_F(Pfd, CessnaCycleWritesTheFrame) {
    UserVistrel g;
    LoadSample(g, "PFD", 200, "gauges2");
    panel::PanelState& s = S();
    s.McpAlt = 35000;
    s.CurrentTAS = 151;
    s.CurrentOAT = -12;
    s.NavRadios[1].ToFrom = 0;
    s.NavRadios[1].Needle = 60;
    s.NavRadios[1].SelectedCourse = 370;
    const size_t before = Presents(g);
    glass::DisplayPfdCessna(g);
    EXPECT_EQ(Presents(g), before + 1);
    EXPECT_EQ(CaptionOf(g, ce::kAltSelectedThousands), "35");
    EXPECT_EQ(CaptionOf(g, ce::kAltSelectedRest), "0");
    EXPECT_EQ(CaptionOf(g, ce::kCourseText), "370");
    EXPECT_TRUE(BugAt(g, ce::kCourse, 10));
    EXPECT_EQ(CaptionOf(g, ce::kTrueAirspeed), "151");
    EXPECT_EQ(CaptionOf(g, ce::kOat), "-12");
    EXPECT_EQ(CaptionOf(g, ce::kHeadingBugText), "75");
    // No NAV 1 signal: the glideslope and the to/from bug hidden, the deviation centred.
    for (int16_t n : {ce::kGlideslope, ce::kGlideslopeScale}) {
        g.NeedleID(n);
        EXPECT_FALSE(g.NeedleOn()) << n;
    }
    EXPECT_FALSE(BugShown(g, ce::kToFrom));
    EXPECT_EQ(s.NavRadios[1].Needle, 0);
    EXPECT_TRUE(BugAt(g, ce::kDeviationBar, 270));

    s.NavRadios[1].ToFrom = 2;
    s.NavRadios[1].SelectedCourse = -10;
    glass::DisplayPfdCessna(g);
    EXPECT_TRUE(BugAt(g, ce::kCourse, 350));
    EXPECT_TRUE(BugShown(g, ce::kToFrom));
    // A VOR: no glideslope and its scale; an ILS's glideslope received: both.
    for (const auto& [active, shown] : {std::pair{int16_t{0}, false}, {int16_t{1}, true}}) {
        s.NavRadios[1].GlideslopeActive = active;
        glass::DisplayPfdCessna(g);
        for (int16_t n : {ce::kGlideslope, ce::kGlideslopeScale}) {
            g.NeedleID(n);
            EXPECT_EQ(g.NeedleOn(), shown) << n << ", glideslope active " << active;
        }
    }
    // From 9000 ft the band labels sit a little higher.
    s.CurrentAlt = 9500;
    glass::DisplayPfdCessna(g);
    g.TicID(ce::kAltTapeHigh);
    EXPECT_NEAR(g.TicLabelOffset(), -2.9, 1e-6);
    s.CurrentAlt = 4000;
    glass::DisplayPfdCessna(g);
    g.TicID(ce::kAltTapeHigh);
    EXPECT_NEAR(g.TicLabelOffset(), -3.3, 1e-6);
}

// A block of a cycle reads on its own: run alone with the field of its value without a reading,
// it takes off its own parts; the family's other blocks, run after it, leave them off; the
// block run again with the field read puts them back.
TEST_F(Pfd, EachBlockTakesOffItsOwnPartsByItsOwnReading) {
    using G = UserVistrel;
    const auto tic = [](int16_t id) { return [id](G& g) { return TicShown(g, id); }; };
    const auto needle = [](int16_t id) {
        return [id](G& g) {
            g.NeedleID(id);
            return g.NeedleOn();
        };
    };
    struct Case {
        bool cessna;
        const char* block;
        int32_t field;
        std::function<bool(G&)> shown;
    };
    // Below the wind's top: the drift's wind direction is made magnetic with the variation.
    S().CurrentAlt = 4000;
    S().WindTopAltitude = 10000;
    const Case cases[] = {
        {false, "Attitude", 10, needle(pfd::kBankPointer)},
        {false, "SpeedTape", 16, tic(pfd::kSpeedTape0)},
        {false, "AltitudeTape", 6, tic(pfd::kAltTapeMarks)},
        {false, "VerticalSpeed", 18, needle(pfd::kVerticalSpeed)},
        {false, "Heading", 12, tic(pfd::kCompass0)},
        {false, "Heading", 8, needle(pfd::kDrift)},
        {true, "Attitude", 11, needle(ce::kBankPointer)},
        {true, "SpeedTape", 16, tic(ce::kSpeedTape0)},
        {true, "AltitudeTape", 6, tic(ce::kAltTapeMarks)},
        {true, "VerticalSpeed", 18, needle(ce::kVerticalSpeed)},
        {true, "Heading", 12, tic(ce::kCompass0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cessna ? "Cessna " : "Boeing ") + c.block);
        G g;
        LoadSample(g, "PFD", 200, c.cessna ? "gauges2" : "gauges1");
        const auto family = c.cessna ? glass::CessnaPfdBlocks() : glass::BoeingPfdBlocks();
        const auto it = std::find_if(family.begin(), family.end(), [&](const auto& b) {
            return std::string_view(b.name) == c.block;
        });
        ASSERT_NE(it, family.end());
        const auto run = [&](glass::PfdBlock block) { block(g, S(), glass::State()); };
        bool& bad = S().FieldBad[panel::FrameFieldKey(c.field, S().FrameEngines)];
        run(it->block);
        ASSERT_TRUE(c.shown(g));
        bad = true;
        run(it->block);
        EXPECT_FALSE(c.shown(g));
        for (const glass::NamedPfdBlock& other : family)
            if (other.block != it->block) run(other.block);
        EXPECT_FALSE(c.shown(g));
        bad = false;
        run(it->block);
        EXPECT_TRUE(c.shown(g));
    }
}

// --- speed bugs --------------------------------------------------------------------------------

class SpeedBugs : public Pfd {
  protected:
    void SetUp() override {
        Pfd::SetUp();
        LoadSample(g, "PFD", 200);
        glass::PfdSpeeds& v = glass::State().Speeds;
        v.Velocity1 = 140;
        v.VelocityR = 145;
        v.VGD = 160;
        v.vft0 = 195;
        v.vft1 = 190;
        v.vft2 = 180;
        v.vft5 = 170;
        v.vft10 = 165;
        v.vft15 = 150;
        v.VelocityRef = 135;
        S().SmoothIAS = S().CurrentIAS = 150;
        S().SmoothAlt = 1500;
        for (int16_t b = pfd::kV1; b < pfd::kBugs; ++b) glass::HideBug(g, b);
    }
    UserVistrel g;
};

TEST_F(SpeedBugs, FlapBugsOfTheCurrentDetent) {
    // Increment 4096: records 1 (up) to 5, one detent every 4095 of lever travel.
    struct Case {
        int16_t flapIndex;
        std::vector<int16_t> shown;  // of the flap bugs
    };
    const std::vector<int16_t> flapBugs = {pfd::kFlaps1, pfd::kFlaps2, pfd::kFlaps5, pfd::kFlaps10,
                                           pfd::kFlaps15};
    const Case cases[] = {
        {0, {}},                                             // flaps up: none
        {4095, {pfd::kFlaps1}},                              // detent 1: flaps 1
        {8190, {pfd::kFlaps1, pfd::kFlaps2, pfd::kFlaps5}},  // detent 2: flaps 5
        {16383, {pfd::kFlaps1, pfd::kFlaps2, pfd::kFlaps5, pfd::kFlaps10, pfd::kFlaps15}},
        {12285, {}},  // detent 3 is 3 degrees: none
    };
    FlapDetents() = BuildFlapDetents("1,5,3,30", 4096).table;
    planning::Fms().PhaseOfFlightEnum = 2;
    for (const Case& c : cases) {
        for (int16_t b : flapBugs) glass::HideBug(g, b);
        S().FlapIndex = c.flapIndex;
        glass::PlaceSpeedBugs(g);
        for (int16_t b : flapBugs)
            EXPECT_EQ(BugShown(g, b), std::count(c.shown.begin(), c.shown.end(), b) == 1)
                << "flap index " << c.flapIndex << " bug " << b;
    }
}

TEST_F(SpeedBugs, NoFlapTableNoFlapBugsAndTheCycleGoesOn) {
    FlapDetents() = {};
    planning::Fms().PhaseOfFlightEnum = 2;
    S().FlapIndex = 4000;
    const size_t before = Presents(g);
    glass::DisplayPfdBoeing(g);
    EXPECT_EQ(Presents(g), before + 1);
    for (int16_t b : {pfd::kFlaps1, pfd::kFlaps2, pfd::kFlaps5, pfd::kFlaps10, pfd::kFlaps15})
        EXPECT_FALSE(BugShown(g, b)) << b;
    EXPECT_TRUE(BugShown(g, pfd::kV1));
    EXPECT_EQ(folder.Log(), "");
}

TEST_F(SpeedBugs, ABugShowsWithin55Knots) {
    for (const auto& [speed, shown] :
         {std::pair{205, false}, {204, true}, {150, true}, {96, true}, {95, false}}) {
        g.BugID(pfd::kV1);
        EXPECT_EQ(glass::PlaceSpeedBug(g, static_cast<int16_t>(speed)), shown) << speed;
    }
}

TEST_F(SpeedBugs, TakeoffSideByAltitudeAndSpeed) {
    planning::Fms().PhaseOfFlightEnum = 2;
    S().SmoothIAS = 70;
    S().CurrentIAS = 150;
    glass::PlaceSpeedBugs(g);
    EXPECT_TRUE(BugShown(g, pfd::kV1));
    EXPECT_TRUE(BugAt(g, pfd::kV1, 140));
    EXPECT_FALSE(BugShown(g, pfd::kVR)) << "rotation speed only above 80 kt";
    EXPECT_TRUE(BugShown(g, pfd::kVgd));
    EXPECT_TRUE(BugShown(g, pfd::kFlaps0));
    // At 20,000 ft: the bug of VGD is hidden every cycle, flaps up keeps its placement.
    S().SmoothAlt = 20000;
    glass::PlaceSpeedBugs(g);
    EXPECT_FALSE(BugShown(g, pfd::kVgd));
    EXPECT_TRUE(BugShown(g, pfd::kFlaps0));
}

TEST_F(SpeedBugs, ApproachPhaseRunwayMarkers) {
    planning::Fms().PhaseOfFlightEnum = 7;
    planning::Trip().Des().RwElev = 0;
    struct Case {
        float alt;
        bool low, high;
        double lowValue, highValue;
    };
    const Case cases[] = {{300, true, true, -300, 200},
                          {500, false, true, 0, 0},
                          {899, false, true, 0, -399},
                          {900, false, false, 0, 0}};
    for (const Case& c : cases) {
        S().SmoothAlt = c.alt;
        glass::PlaceSpeedBugs(g);
        EXPECT_EQ(BugShown(g, pfd::kRunwayLow), c.low) << c.alt;
        EXPECT_EQ(BugShown(g, pfd::kRunwayHigh), c.high) << c.alt;
        if (c.low) {
            EXPECT_TRUE(BugAt(g, pfd::kRunwayLow, c.lowValue));
        }
        if (c.high) {
            EXPECT_TRUE(BugAt(g, pfd::kRunwayHigh, c.highValue));
        }
    }
    // VGD in the approach: the reference speed plus 20.
    EXPECT_TRUE(BugShown(g, pfd::kVgd));
    EXPECT_TRUE(BugAt(g, pfd::kVgd, 155));
}

TEST_F(SpeedBugs, ClimbAndCruiseLeaveThePlacementAlone) {
    for (int16_t phase : {3, 4, 5, 6}) {
        planning::Fms().PhaseOfFlightEnum = phase;
        glass::PlaceSpeedBugs(g);
        for (int16_t b = pfd::kV1; b < pfd::kBugs; ++b) EXPECT_FALSE(BugShown(g, b)) << b;
    }
}

}  // namespace
