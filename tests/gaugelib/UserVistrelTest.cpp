/*
 * Checks the control in memory, without loading a gauge file: setters go in, getters and the shape
 * tables come out. Elements are reached in two steps, a selector such as NeedleID and then the
 * member, so the order of calls matters throughout. Values given to needles, rings, bugs and tics
 * pass through the ranges of a scale, so a scale has to exist before they are set. Failures are
 * compared as Visual Basic error numbers: 6 overflow, 9 subscript out of range, 11 division by
 * zero, 13 type mismatch.
 */
#include "gaugelib/UserVistrel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VistrelTestSupport.h"
#include "platform/win32/NumberFormat.h"

using vistreltest::Bits;
using vistreltest::ErrorOf;
using vistreltest::TempFolder;

namespace {

// Radians per degree, slightly above pi/180 because 180 * kK is pi rounded to a Single
// (3.14159274). The exact pi/180 would miss the tight comparisons below: 135 degrees is expected
// as 2.35619456, not 2.35619449.
constexpr double kK = 0.0174532930056254;

// A scale with value range 100 and angle range 270, as the scene build leaves it.
void Scale270(UserVistrel& c, int16_t scale = 0) {
    // The selector stays on this scale after the helper returns, which later checks of ScaleID
    // have to allow for.
    c.ScaleID(scale);
    c.ScaleMinValue(0);
    c.ScaleMaxValue(100);
    c.ScaleStartAngle(0);
    c.ScaleStopAngle(4.71238898038469);
    // Must follow the four setters, since it derives the ranges from them: values 0 to 100 over 0
    // to 1.5 pi give 100 and 270, so an input of 50 lands on 135 degrees.
    c.SetScaleRanges(scale);
}

}  // namespace

TEST(UserVistrelFrame, ElementsAreReachedThroughTheirSelector) {
    UserVistrel c;
    EXPECT_EQ(c.Annulars(), 0);
    c.AnnularOn(true);  // slot 0 exists before any count is set
    ASSERT_NE(c.Shapes().annulars.slots[0], nullptr);
    // Unlike the rings, overlays have no slot until a count is set.
    EXPECT_EQ(ErrorOf([&] { c.OverlayOn(true); }), 9);
    c.Overlays(1);
    c.OverlayOn(true);
    EXPECT_TRUE(c.OverlayOn());

    c.Annulars(3);
    // A selector takes an index out of range without complaint; the error comes when a member of
    // the element is used.
    c.AnnularID(3);
    EXPECT_EQ(ErrorOf([&] { c.AnnularOn(); }), 9);
    c.AnnularID(2);
    c.AnnularInnerRadius(7);
    c.Annulars(0);
    EXPECT_EQ(c.Annulars(), 0);
    EXPECT_EQ(c.AnnularInnerRadius(), 7);  // the table keeps its slots
    // A count of 0 keeps the slots, but a count of 1 does cut the table, so index 1 is now out of
    // range.
    c.Annulars(1);
    c.AnnularID(1);
    EXPECT_EQ(ErrorOf([&] { c.AnnularOn(); }), 9);
    c.AnnularID(-1);
    EXPECT_EQ(ErrorOf([&] { c.AnnularOn(true); }), 9);

    c.Needles(0);
    EXPECT_EQ(c.DigitalCount(), 0);
    // The needle count also sizes the digital readouts and the smoothed angles, which share the
    // needle's index.
    c.Needles(4);
    EXPECT_EQ(c.Shapes().needles.Size(), 4u);
    EXPECT_EQ(c.Shapes().digitals.Size(), 4u);
    EXPECT_EQ(c.NeedleSmoothAngles().size(), 4u);
}

TEST(UserVistrelFrame, GaugeLevelMembers) {
    UserVistrel c;
    c.CockpitPath("Cockpits\\B737");
    // The path gets a backslash at both ends, so an empty one becomes two backslashes.
    EXPECT_EQ(c.CockpitPath(), "\\Cockpits\\B737\\");
    c.CockpitPath("");
    EXPECT_EQ(c.CockpitPath(), "\\\\");

    // What is stored is the product of the two inputs: -1 * -1 = 1 and 2 * 3 = 6.
    struct Blank {
        int16_t enabled, value, stored;
    } blanks[] = {{0, -1, 0}, {-1, -1, 1}, {2, 3, 6}};
    for (const Blank& b : blanks) {
        c.BlackGaugeEnabled(b.enabled);
        c.RenderBlank(b.value);
        EXPECT_EQ(c.RenderBlank(), b.stored);
    }
    c.BlackGaugeEnabled(300);
    // 300 * 300 = 90000 does not fit a 16-bit Integer; the error leaves the earlier 6 in place.
    EXPECT_EQ(ErrorOf([&] { c.RenderBlank(300); }), 6);
    EXPECT_EQ(c.RenderBlank(), 6);

    // Below 1 the height is stretched by the reciprocal, 1 / 0.5 = 2; at 2 the height factor is
    // back at 1. Zero fails in the division.
    c.AspectRatio(0.5f);
    EXPECT_EQ(c.HeightFactor(), 2.0f);
    EXPECT_EQ(c.WidthFactor(), 1.0f);
    c.AspectRatio(2.0f);
    EXPECT_EQ(c.HeightFactor(), 1.0f);
    EXPECT_EQ(ErrorOf([&] { c.AspectRatio(0); }), 11);

    c.QuadSize(2.5f);
    EXPECT_EQ(c.QuadSize(), 2.5f);
    EXPECT_EQ(c.QuadHeight(), 2.5f);
    c.DirectionX(-3);
    EXPECT_EQ(c.DirectionX(), -3);
    EXPECT_EQ(c.MapSize(), 20.0f);
    c.Scales(2);
    c.ScaleID(0);
    c.ScaleOriginY(4.5f);
    c.ScaleID(1);
    // Scale 1 is selected, yet the offset is that of scale 0: this getter does not follow the
    // selector.
    EXPECT_EQ(c.MapYOffset(), 4.5f);

    EXPECT_TRUE(c.NameOverlayVisible());
    c.ShowNames(false);
    EXPECT_FALSE(c.NameOverlayVisible());
    EXPECT_TRUE(UserVistrel::CreationFlag());
}

TEST(UserVistrelBackground, PicturesAndFrame) {
    UserVistrel c;
    c.BackPicValue(180);
    // Set in degrees, read in radians: 180 * kK.
    EXPECT_EQ(c.BackPicValue(), 3.1415927410125724);
    c.MaskpicValue(180);
    EXPECT_EQ(c.MaskpicValue(), 3.1415927410125724);
    c.BackPicScale(1.1);
    // The value is kept as a Single, so 1.1 comes back as the nearest Single widened to Double.
    EXPECT_EQ(c.BackPicScale(), 1.100000023841858);
    c.InflateLinScale(1.5f);
    EXPECT_EQ(c.InflateLinScale(), 1.5f);
    c.BackColor(-1);
    // A colour of -1 means transparent, alpha 0. Other colours hold red in the low byte, so 255
    // becomes opaque red once the bytes are in ARGB order.
    EXPECT_EQ(static_cast<uint32_t>(c.BackColorA()), 0x00FFFFFFu);
    c.BackColor(255);
    EXPECT_EQ(static_cast<uint32_t>(c.BackColorA()), 0xFFFF0000u);
    c.FrameColor(5);
    // Setting the colour raises the flag and reading the colour clears it, so the flag has to be
    // tested before the getter runs.
    EXPECT_TRUE(c.FrameFlag());
    EXPECT_EQ(c.FrameColor(), 5);
    EXPECT_FALSE(c.FrameFlag());
    c.GaugeBorderStyle(1);
    EXPECT_EQ(c.GaugeBorderStyle(), 1);
    EXPECT_EQ(ErrorOf([&] { c.GaugeBorderStyle(70000); }), 6);
}

TEST(UserVistrelScales, TablesAndRanges) {
    UserVistrel c;
    EXPECT_EQ(c.ScaleMaxValue(), 0);
    EXPECT_EQ(ErrorOf([&] { c.ScaleEndArc(); }), 9);
    // With no scale counted the value range is 0: 10 / 0 is a division by zero, while 0 / 0 counts
    // as an overflow in Visual Basic.
    EXPECT_EQ(ErrorOf([&] { c.NeedleValue(10); }), 11);
    EXPECT_EQ(ErrorOf([&] { c.NeedleValue(0); }), 6);

    c.Scales(2);
    c.ScaleID(1);
    EXPECT_EQ(c.ScaleEndArc(), 0);
    c.NeedleScaleID(1);
    c.NeedleValue(42);
    // Scales(2) left both ranges at 360, so the input is taken as degrees unchanged.
    EXPECT_NEAR(c.NeedleValue(), 42 * kK, 1e-15);
    EXPECT_EQ(c.ScaleID(), 1);

    c.ScaleClipMin(30);
    // The getter gives an adjusted value, about 8.28427 below the raw one: 30 reads as 21.71573.
    // The raw getter returns what was set.
    EXPECT_EQ(Bits(c.ScaleClipMin()), 0x41ADB9D0u);
    EXPECT_EQ(c.ScaleClipMinRaw(), 30.0f);

    // The zero arc is where value 0 would lie. In the second row 20 of 100 units is a fifth of 180
    // degrees, so zero lies 36 degrees (0.628 radians) before the start. In the third the sweep 0
    // - 90 is negative and wraps to 270.
    struct Range {
        double min, max, start, stop;
        int16_t direction;
        float valueRange, angleRange, zeroArc;
    } ranges[] = {
        {0, 100, 0, 4.71238898038469, 0, 100, 270, 0},
        {20, 120, 0, 3.14159265358979, 0, 100, 180, -0.6283185482025146f},
        {0, 100, 1.5707963267949, 0, 0, 100, 270, 1.5707963267949f},
    };
    for (const Range& r : ranges) {
        c.ScaleID(0);
        c.ScaleMinValue(r.min);
        c.ScaleMaxValue(r.max);
        c.ScaleStartAngle(r.start);
        c.ScaleStopAngle(r.stop);
        c.ScaleDirection(r.direction);
        c.SetScaleRanges(0);
        EXPECT_FLOAT_EQ(c.ScaleData().valueRange[0], r.valueRange);
        EXPECT_FLOAT_EQ(c.ScaleData().angleRange[0], r.angleRange);
        EXPECT_FLOAT_EQ(c.ScaleZeroArc(), r.zeroArc);
    }
    // Setting the count puts every scale back to 360 by 360, even scale 0 computed just above, so
    // SetScaleRanges has to run after Scales.
    c.Scales(3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(c.ScaleData().valueRange[s], 360.0f);
        EXPECT_EQ(c.ScaleData().angleRange[s], 360.0f);
    }
    c.Scales(1);
    c.ScaleID(1);
    EXPECT_EQ(ErrorOf([&] { c.ScaleON(); }), 9);
}

TEST(UserVistrelNeedles, ValueInputStopsMapsSmoothsAndShows) {
    UserVistrel c;
    c.Scales(1);
    Scale270(c);
    c.Needles(1);
    c.NeedleID(0);
    c.NeedleValue(50);
    EXPECT_DOUBLE_EQ(c.NeedleValue(), 135 * kK);

    c.NeedleDigital(true);
    c.NeedleValue(-5);  // below the stop of 0
    EXPECT_EQ(c.NeedleValue(), 0);
    // The readout shows the input as given, while the needle itself is held at its stop.
    EXPECT_EQ(c.Shapes().digitals.slots[0]->Caption(), "-5");
    // Clearing the flag by hand shows that an unchanged text does not raise it again.
    c.Shapes().digitals.slots[0]->CaptionFlag(false);
    c.NeedleValue(-5);
    EXPECT_FALSE(c.Shapes().digitals.slots[0]->CaptionFlag());
    c.NeedleValue(std::nan(""));
    EXPECT_EQ(c.NeedleValue(), 0);

    c.NeedleDigital(false);
    c.NeedleSmoothing(true);
    // Each call moves a tenth of the remaining way to 135 degrees: 0 + 13.5 = 13.5, then 13.5 +
    // 12.15 = 25.65.
    const float expected[] = {13.5f, 25.65f, 36.585f, 46.4265f};
    for (float e : expected) {
        c.NeedleValue(50);
        EXPECT_FLOAT_EQ(c.NeedleSmoothAngles()[0], e);
    }
    c.NeedleSmoothing(false);
    c.NeedleValue(0);
    c.NeedleSmoothing(true);
    c.NeedleValue(50);  // resumes from the last smoothed angle
    EXPECT_FLOAT_EQ(c.NeedleSmoothAngles()[0], 46.4265f + (135 - 46.4265f) * 0.1f);

    UserVistrel fresh;
    fresh.Scales(1);
    fresh.NeedleValue(10);
    EXPECT_EQ(fresh.Shapes().digitals.slots[0], nullptr);  // no readout without NeedleDigital
    fresh.NeedleScaleID(2);
    EXPECT_EQ(ErrorOf([&] { fresh.NeedleValue(10); }), 9);
    // The scale selector has already moved to the needle's scale when the error is raised, and it
    // stays there.
    EXPECT_EQ(fresh.ScaleID(), 2);
}

TEST(UserVistrelNeedles, ReadoutTextFollowsTheLocale) {
    win32::NumberFormat::Scope comma(',', '.');
    UserVistrel c;
    c.Scales(1);
    c.NeedleDigital(true);
    c.NeedleValue(12.5);
    EXPECT_EQ(c.Shapes().digitals.slots[0]->Caption(), "12,5");
}

TEST(UserVistrelValues, AnnularBugAndTicInputs) {
    UserVistrel c;
    c.Scales(2);
    Scale270(c, 0);
    Scale270(c, 1);
    c.AnnularValue(50);
    EXPECT_DOUBLE_EQ(c.AnnularValue(), 2.356194555759429);
    c.AnnularValue(-20);
    // Rings are not held at a stop here: -20 * 2.7 = -54 degrees.
    EXPECT_DOUBLE_EQ(c.AnnularValue(), -54 * kK);
    c.BugScaleID(1);
    c.BugValue(50);
    // Bugs and tics read back in degrees, unlike needles and rings, which read back in radians.
    EXPECT_NEAR(c.BugValue(), 135, 1e-12);
    EXPECT_EQ(c.ScaleID(), 1);
    c.ScaleID(1);
    c.TicValue(50);
    EXPECT_NEAR(c.TicValue(), 135, 1e-12);
    // Setting the tic value moved the selector from 1 to the tic's own scale, 0.
    EXPECT_EQ(c.ScaleID(), 0);

    UserVistrel fresh;
    EXPECT_EQ(ErrorOf([&] { fresh.TicValue(10); }), 11);
    EXPECT_EQ(ErrorOf([&] { fresh.TicValue(0); }), 6);
    EXPECT_EQ(fresh.ScaleID(), 0);

    c.TicLabelRepeat(1);
    c.TicLabels(4);
    c.LabelValue(vb::Variant("1"), "ten");
    EXPECT_EQ(c.LabelValue(vb::Variant(int16_t{1})), "ten");
    EXPECT_EQ(c.LabelValue(vb::Variant(0.6)), "ten");  // fractions round
    EXPECT_EQ(ErrorOf([&] { c.LabelValue(vb::Variant("a")); }), 13);
    c.SymbolVar(10);
    c.SymbolValue(20);
    // The two inputs add up in degrees: (10 + 20) * kK.
    EXPECT_EQ(c.SymbolValue(), 0.5235987901687622);
    c.MapLabelD3DY(0.1);
    EXPECT_EQ(c.MMapLabelD3DY(), 0.10000000149011612);
}

// With breakpoints the slopes apply piece by piece: 30 gives 10 * 1 + 10 * 2 + 10 * 0.5 = 35, and
// a negative input mirrors the positive one. With all breakpoints 0 the factors form a quadratic:
// 2 gives 0.5 * 4 + 2 * 2 + 1 = 7. The last row multiplies by the scalar alone, 250 * 0.01.
TEST(UserVistrelSensitivity, CurvesShapeTheInput) {
    struct Case {
        const char* curve;
        float m1, x2, m2, x3, m3, x4, m4, scalar;
        float fs, expected;
    } cases[] = {
        {"linear", 1, 10, 2, 20, 0.5f, 40, 0, 1, 5, 5},
        {"linear", 1, 10, 2, 20, 0.5f, 40, 0, 1, 15, 20},
        {"linear", 1, 10, 2, 20, 0.5f, 40, 0, 1, 30, 35},
        {"linear", 1, 10, 2, 20, 0.5f, 40, 0, 1, 50, 40},
        {"linear", 1, 10, 2, 20, 0.5f, 40, 0, 1, -15, -20},
        {"linear", 1, 10, 2, 20, 0.5f, 40, 0, 1, 10, 10},
        {"quadratic", 0.5f, 0, 2, 0, 1, 0, 0, 1, 2, 7},
        {"quadratic", 0.5f, 0, 2, 0, 1, 0, 0, 1, -2, -1},
        {"scaled", 1, 1000, 1, 2000, 1, 3000, 1, 0.01f, 250, 2.5f},
    };
    for (const Case& k : cases) {
        UserVistrel c;
        c.Scales(1);
        c.Needles(2);
        c.NeedleID(0);
        c.NeedleM1(k.m1);
        c.NeedleX2(k.x2);
        c.NeedleM2(k.m2);
        c.NeedleX3(k.x3);
        c.NeedleM3(k.m3);
        c.NeedleX4(k.x4);
        c.NeedleM4(k.m4);
        c.NeedleScalar(k.scalar);
        c.NeedleID(1);
        // Moves needle 1's stop far down; at the default of 0 the negative results would be held
        // at 0.
        c.NeedleStopValue(-1e9);
        c.NeedleID(0);
        c.DoSensitivity(0, 1, k.fs);  // needle 1 driven through needle 0's curve
        EXPECT_EQ(c.NeedleID(), 1);
        EXPECT_NEAR(c.NeedleValue(), k.expected * kK, 1e-6) << k.curve << " " << k.fs;
    }
    UserVistrel c;
    c.Scales(1);
    c.NeedleScalar(1);
    c.DoSensitivity(2, 0, 5);
    c.DoSensitivityPositive(0, 5);
    EXPECT_EQ(c.NeedleValue(), 0);
}

TEST(UserVistrelCaptions, CaptionsFontsAndDump) {
    UserVistrel c;
    c.CaptionDrawOrder(2);
    c.CaptionID(5);
    c.CaptionDrawOrder(3);  // no element is touched
    EXPECT_EQ(c.CaptionDrawOrder(), 3);
    c.CaptionID(0);
    c.CaptionX(4);
    EXPECT_FALSE(c.CaptionFlag());
    c.CaptionLength(99);
    EXPECT_EQ(c.CaptionLength(), 99);

    EXPECT_EQ(c.Fontname(), "");
    c.FontID(5);
    EXPECT_EQ(ErrorOf([&] { c.FontBold(); }), 9);
    c.FontID(0);
    // The size is stored relative to the quad size, which is 0 on a new control, so the division
    // fails and the size stays 0.
    EXPECT_EQ(ErrorOf([&] { c.FontSize(16); }), 11);
    EXPECT_EQ(c.FontSize(), 0);
    c.QuadSize(8);
    c.FontSize(16);
    EXPECT_EQ(c.FontSize(), 16);
    c.QuadSize(4);
    // 16 set at quad size 8 is a ratio of 2, which at quad size 4 reads as 8.
    EXPECT_EQ(c.FontSize(), 8);

    TempFolder dir;
    c.SetDumpFolder(dir.Path());
    c.writeparameters();
    EXPECT_EQ(dir.Read("cap.txt"), "\"===========================\"\r\n");
    c.Captions(1);
    c.CaptionID(0);
    c.Caption("ALT");
    c.CaptionOn(true);
    c.CaptionColor(0xFFFFFF);
    c.CaptionBackColor(-1);
    c.CaptionAlign("C");
    c.CaptionX(12.5);
    c.CaptionY(-3);
    c.writeparameters();
    // The second dump replaces the first. Its layout is that of Visual Basic's Write statement:
    // quoted texts, commas and #TRUE#.
    EXPECT_EQ(dir.Read("cap.txt"),
              "\"---------------------------\"\r\n"
              "\"CaptionID         \",0\r\n"
              "\"CaptionOn         \",#TRUE#\r\n"
              "\"Caption           \",\"ALT\"\r\n"
              "\"CaptionColor      \",16777215\r\n"
              "\"CaptionBackColor  \",-1\r\n"
              "\"CaptionAlign      \",\"C\"\r\n"
              "\"CaptionFontID     \",0\r\n"
              "\"CaptionX          \",12.5\r\n"
              "\"CaptionY          \",-3\r\n"
              "\"===========================\"\r\n");
}

TEST(UserVistrelAdders, AddAndRemoveWithStartingValues) {
    UserVistrel c;
    c.AddCaption(vb::Variant(int16_t{1}));
    EXPECT_EQ(c.Captions(), 1);
    EXPECT_EQ(c.CaptionID(), 0);
    EXPECT_EQ(c.Caption(), "New");
    EXPECT_EQ(c.CaptionAlign(), "L");
    EXPECT_EQ(c.CaptionColor(), 0xFFFFFF);
    EXPECT_EQ(c.CaptionBackColor(), -1);
    c.AddCaption(vb::Variant(int16_t{1}));
    c.AddCaption(vb::Variant(int16_t{1}));
    c.AddCaption(vb::Variant(int16_t{-1}));
    EXPECT_EQ(c.Captions(), 2);
    // The selector follows the last element after adding and removing, down to -1 when none is
    // left.
    EXPECT_EQ(c.CaptionID(), 1);
    EXPECT_EQ(c.Shapes().captions.Size(), 2u);
    c.AddCaption(vb::Variant(int16_t{-1}));
    c.AddCaption(vb::Variant(int16_t{-1}));
    EXPECT_EQ(c.Captions(), 0);
    EXPECT_EQ(c.CaptionID(), -1);
    c.AddCaption(vb::Variant(int16_t{-1}));  // nothing left to remove
    EXPECT_EQ(c.Captions(), 0);
    EXPECT_EQ(c.CaptionID(), -1);

    c.AddScale(vb::Variant(int16_t{1}));
    EXPECT_EQ(c.Scales(), 1);
    EXPECT_EQ(c.ScaleClipMin(), 13.431459f);
    EXPECT_EQ(c.ScaleClipMinRaw(), 21.71573f);
    // An argument of 0 removes as well, not just a negative one.
    c.AddScale(vb::Variant(int16_t{0}));
    EXPECT_EQ(c.Scales(), 0);

    UserVistrel t;
    // Adding a tic or needle sets a starting value through a scale, so one must exist. At 360 by
    // 360 the tic's stop of 100 becomes 100 degrees.
    t.Scales(1);
    t.AddTic(vb::Variant(1.0));
    EXPECT_TRUE(t.TicLabel());
    EXPECT_EQ(t.TicLabelRadius(), 13);
    EXPECT_EQ(t.TicInnerRadius(), 16);
    EXPECT_EQ(t.TicOuterRadius(), 18);
    EXPECT_EQ(t.TicDelta(), 1);
    EXPECT_NEAR(t.TicStopValue(), 100 * kK, 1e-15);
    t.AddNeedle(vb::Variant(int16_t{1}));
    EXPECT_EQ(t.NeedleShape(), "0");
    EXPECT_NEAR(t.NeedleValue(), 20 * kK, 1e-15);
    EXPECT_EQ(t.NeedleWidth(), 15.3);

    UserVistrel n;
    EXPECT_EQ(ErrorOf([&] { n.AddNeedle(vb::Variant(int16_t{1})); }), 11);
    // The count goes up before the starting values are set, so a failure midway leaves a needle
    // whose width was not reached yet. AddFont stops the same way on the zero quad size.
    EXPECT_EQ(n.Needles(), 1);
    EXPECT_EQ(n.NeedleWidth(), 0);
    EXPECT_EQ(ErrorOf([&] { n.AddFont(vb::Variant(int16_t{1})); }), 11);
    EXPECT_EQ(n.FontResolution(), 0);
}

TEST(UserVistrelEvents, SurfaceEventsReachTheHost) {
    UserVistrel c;
    std::vector<int32_t> seen;
    c.SetEventSink([&](int32_t id, std::vector<vb::Variant>& args) {
        seen.push_back(id);
        // The sink gets the arguments by reference; a change to the third is copied back into the
        // caller's x, from 5 to 99.
        if (id == 3) args[2] = vb::Variant(99.0f);
    });
    c.Pic1_Click();
    c.Pic1_DblClick();
    int16_t button = 1, shift = 0;
    float x = 5, y = 6;
    c.Pic1_MouseDown(button, shift, x, y);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(x, 99.0f);
    ASSERT_EQ(UserVistrel::Events().size(), 3u);
    EXPECT_STREQ(UserVistrel::Events()[2].name, "MouseDown");
}

TEST(UserVistrelNavMap, ListsAndTheWholeLayerMove) {
    UserVistrel c;
    EXPECT_EQ(c.SymbolDrawOrder(), 0);
    EXPECT_FALSE(c.LineOn());  // slot 0 of a new control
    c.Lines(3);
    c.LineID(3);
    EXPECT_EQ(ErrorOf([&] { c.LineX1(); }), 9);
    c.LineID(2);
    c.LineX1(7.5);
    EXPECT_TRUE(c.LineFlag());
    // Clearing sets the count to 0 and lowers the flag, but leaves the element and its
    // coordinates.
    c.ClearLines();
    EXPECT_EQ(c.Lines(), 0);
    EXPECT_EQ(c.LineX1(), 7.5);  // the element stays reachable
    EXPECT_FALSE(c.LineFlag());
    c.LineOpacity(0);
    c.LineColor(255);
    c.LineOpacity(255);
    // The alpha is taken when the colour is set; raising the opacity afterwards does not change
    // it.
    EXPECT_EQ(static_cast<uint32_t>(c.LineColorA()), 0x00FF0000u);

    c.Symbols(2);
    c.MapLabels(1);
    c.Lines(1);
    c.NavLabelOffsetX(2);
    c.NavLabelOffsetY(-4);
    EXPECT_TRUE(c.SetMapTransformationXYR(10, 0, 90));
    EXPECT_EQ(c.SymbolID(), 1);
    // The shift (10, 0) turned by 90 degrees becomes (0, -10).
    EXPECT_NEAR(c.SymbolDX(), 0, 1e-5);
    EXPECT_NEAR(c.SymbolDY(), -10, 1e-5);
    EXPECT_NEAR(c.SymbolValue(), 90 * kK, 1e-7);
    // Labels add half their offset after the turn: 0 + 2 / 2 = 1 and -10 - 4 / 2 = -12.
    EXPECT_NEAR(c.MapLabelDX(), 1, 1e-5);
    EXPECT_NEAR(c.MapLabelDY(), -12, 1e-5);
    EXPECT_NEAR(c.LineValue(), 90 * kK, 1e-7);

    c.SymbolLibrary() = {{"VOR", "vor1.png"}, {"NDB", "ndb.png"}, {"VOR", "vor2.png"}};
    std::string vor = "VOR", vor2 = "vor";
    EXPECT_EQ(c.SymbolFromLib(vor).ToString(), "vor2.png");  // the last match wins
    // Names are matched with case, and no match gives an empty result.
    EXPECT_EQ(c.SymbolFromLib(vor2).ToString(), "");
}

TEST(UserVistrelAdders, StartingValuesOfEveryKind) {
    UserVistrel c;
    c.Scales(1);
    // AddFont divides by the quad size, so it must not be 0 here.
    c.QuadSize(2);
    for (const char* adder : {"AddBug", "AddIcon", "AddHub", "AddAnnular", "AddFont"}) {
        std::vector<vb::Variant> one{vb::Variant(int16_t{1})};
        c.Invoke(adder, InvokeKind::Call, one);
    }
    struct Case {
        const char* member;
        vb::Variant expected;
    } cases[] = {
        {"BugColor", vb::Variant(int32_t{0x0080FF})},
        {"BugBase", vb::Variant(14.5)},
        {"BugOn", vb::Variant(true)},
        {"IconOpacity", vb::Variant(int32_t{255})},
        {"IconColorA", vb::Variant(static_cast<int32_t>(0xFFFFFFFF))},
        {"IconHeight", vb::Variant(10.0)},
        {"HubRadius", vb::Variant(4.3)},
        {"HubColorA", vb::Variant(static_cast<int32_t>(0xFFFFFFFF))},
        {"AnnularOuterRadius", vb::Variant(18.0)},
        {"AnnularStopValue", vb::Variant(100.0)},
        {"Fontname", vb::Variant("Verdana")},
        {"FontSize", vb::Variant(16.0f)},
        {"FontResolution", vb::Variant(int16_t{64})},
        {"Fonts", vb::Variant(int16_t{1})},
        {"FontID", vb::Variant(int16_t{0})},
    };
    // The selectors still point at the elements just added, so the values are read without
    // choosing them again.
    for (const Case& k : cases) EXPECT_EQ(c.Get(k.member), k.expected) << k.member;
}
