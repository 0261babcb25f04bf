// The CDU pages on the drawn gauge: the sample CDU gauge on the OpenGL ES device, its lines
// written as the pages write them, and where the captions are drawn across (the pictures are
// left in <build>/cdu-shots/ to look at).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fms/CduScreen.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/Device.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

class CduOnTheGauge : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!d3d8::gl::Available())
            GTEST_SKIP() << "no OpenGL ES context: " << d3d8::gl::UnavailableReason();
        d3d8::gl::UseGlDevices();
        gauge.AvionelPath(SKYREND_SOURCE_DIR "/data");
        gauge.CockpitPath("\\Cockpits\\Generic\\gauges1\\");
        gauge.ReadIniFile("CDU");
        gauge.RenderWidth(512);
        gauge.RenderHeight(512);
        gauge.RelativeResolution(1.0f);
        gauge.DirectionX(0);
        gauge.DirectionY(1);
        ASSERT_TRUE(gauge.Initialise());
        gauge.InitScale();
    }
    void TearDown() override { d3d8::SetDeviceFactory({}); }

    // One row of line 2 in the order the pages write it: left, centre (with its alignment),
    // right.
    void Row(int16_t value, const std::string& left, const std::string& centre,
             const std::string& align, float x, const std::string& right) {
        const int16_t l = fms::LeftLabelCaption(2) + value, c = fms::CentreLabelCaption(2) + value,
                      r = fms::RightLabelCaption(2) + value;
        screen.SetCaption(l, left);
        screen.SetCaptionAlign(c, align);
        screen.SetCaptionX(c, x);
        screen.SetCaption(c, centre);
        screen.SetCaptionAlign(r, "R");
        screen.SetCaptionXRight(r, "19.5");
        screen.SetCaption(r, right);
    }
    // Where caption `id` is drawn across, as it stands on the control.
    VistrelRender::Span Drawn(int16_t id) {
        gauge.CaptionID(id);
        VistrelRender::Span s;
        EXPECT_TRUE(VistrelRender::CaptionSpan(gauge, gauge.CaptionFontID(), gauge.Caption(),
                                               gauge.CaptionAlign(), gauge.CaptionX(),
                                               gauge.CaptionXRight(), s));
        return s;
    }
    std::string Text(int16_t id) {
        gauge.CaptionID(id);
        return gauge.Caption();
    }

    UserVistrel gauge;
    fms::VistrelCduScreen screen{[this] { return &gauge; }};
};

TEST_F(CduOnTheGauge, SideTextsStayWholeAndTheCentreClearOfThem) {
    const std::string boxes(5, '\x01');
    struct Case {
        std::string left, centre, align;
        float x;
        std::string right;
        bool staysPut;      // the centre clears both where the page put it
        std::string shows;  // what the centre shows; empty: a shorter part of it
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMN", "<SEL>", "C", 0, "ABCDEFGHI>", false, "<SEL>"},
        {"126.6", "FL330 /", "L", 4, boxes, true, "FL330 /"},
        {"<TO-1", "<ACT>    <SEL>", "L", -8, "CLB-1>", false, "<ACT>    <SEL>"},
        {"ABCDEFGHIJKL", "<ACT>    <SEL>", "L", -8, "CLB-1>", false, "<ACT> <SEL>"},
        {"ABCDEFGHIJKLMN", "WXYZWXYZWXYZ", "C", 0, "ABCDEFGHI>", false, ""},
    };
    const int16_t l = fms::LeftLabelCaption(2) + 1, c = fms::CentreLabelCaption(2) + 1,
                  r = fms::RightLabelCaption(2) + 1;
    int shot = 0;
    for (const Case& k : cases) {
        Row(1, k.left, k.centre, k.align, k.x, k.right);
        EXPECT_EQ(Text(l), k.left);
        EXPECT_EQ(Text(r), k.right);
        const std::string shown = Text(c);
        if (k.shows.empty()) {
            EXPECT_FALSE(shown.empty());
            EXPECT_LT(shown.size(), k.centre.size());
            EXPECT_EQ(k.centre.rfind(shown, 0), 0u) << shown;
        } else {
            EXPECT_EQ(shown, k.shows);
        }
        const VistrelRender::Span left = Drawn(l), centre = Drawn(c), right = Drawn(r);
        EXPECT_GE(centre.left, left.right) << k.centre << " over " << k.left;
        EXPECT_LE(centre.right, right.left) << k.centre << " over " << k.right;
        if (k.staysPut) {
            gauge.CaptionID(c);
            EXPECT_EQ(gauge.CaptionAlign(), k.align);
            EXPECT_EQ(gauge.CaptionX(), k.x);
        }
        gauge.Render();
        const std::string dir = SKYREND_CDU_SHOTS;
        std::filesystem::create_directories(dir);
        d3d8::WritePng(VistrelRender::PresentedImage(gauge),
                       dir + "/row-" + std::to_string(++shot) + ".png");
    }
    // Once the side texts leave room, the centre is back where the page last put it: a page
    // that sends no alignment keeps the one it sent last in force.
    screen.SetCaption(l, "");
    screen.SetCaption(r, "");
    screen.SetCaption(c, "X");
    gauge.CaptionID(c);
    EXPECT_EQ(gauge.Caption(), "X");
    EXPECT_EQ(gauge.CaptionAlign(), "C");
    EXPECT_EQ(gauge.CaptionX(), 0);
}

TEST_F(CduOnTheGauge, LabelRulesMakeWayForTheTextOverThem) {
    Row(0, "--------", "PRE-FLT COMPLETE", "C", 0, "--------");
    gauge.CaptionID(fms::CentreLabelCaption(2));
    EXPECT_EQ(gauge.Caption(), "PRE-FLT COMPLETE");
    EXPECT_EQ(gauge.CaptionAlign(), "C");
    EXPECT_EQ(gauge.CaptionX(), 0);
}

TEST_F(CduOnTheGauge, TheCoursesDegreeMarkIsDrawnAsADegreeSign) {
    // The pages' degree mark is the CDU font's 248; the gauge's face draws 176 as the sign.
    Row(0, "216\xF8", "21 NM", "C", 0, "");
    EXPECT_EQ(Text(fms::LeftLabelCaption(2)), "216\xB0");
    EXPECT_EQ(Text(fms::CentreLabelCaption(2)), "21 NM");
}

}  // namespace
