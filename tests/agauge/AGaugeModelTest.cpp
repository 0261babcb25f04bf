// The 2D gauge control's contract as the panel, the loader and the instruments rely on it:
// selectors that keep their value, members by name and by dispatch id reaching the same
// element, the inclusive last-element reads, read-back of what was set, the events' places,
// redraws only on change, and the design files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/agauge/AGauge.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"

namespace {

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

class Gauge : public ::testing::Test {
  protected:
    void SetUp() override {
        g.Tics(5);
        g.Captions(4);
        g.Needles(3);
        g.Hubs(2);
        g.Scales(2);
        g.Fonts(2);
    }
    forms::Form form{"frmTest"};
    agauge::AGauge g{&form, "dgN1", 0};
};

TEST_F(Gauge, SelectorsStayUntilSetAgainAndMembersActOnTheSelectedElement) {
    g.TicID(3);
    g.TicColor(0x0000FF);
    g.CaptionID(2);
    g.Caption(std::string("N1"));
    // Other kinds' selections leave the tic selection alone.
    g.CaptionID(1);
    g.NeedleID(2);
    EXPECT_EQ(g.TicID(), 3);
    g.TicInnerRadius(-1.5f);
    g.TicID(0);
    EXPECT_EQ(g.TicColor(), 0xFFFFFF);
    EXPECT_EQ(g.TicInnerRadius(), 0);
    g.TicID(3);
    EXPECT_EQ(g.TicColor(), 0x0000FF);
    EXPECT_EQ(g.TicInnerRadius(), -1.5f);
    g.CaptionID(2);
    EXPECT_EQ(g.CaptionText(), "N1");
}

TEST_F(Gauge, ASelectorOutsideTheElementsFailsAtTheNextMemberUse) {
    g.TicID(5);  // the selection itself is accepted
    EXPECT_EQ(ErrorOf([&] { g.TicColor(1); }), vb::err::SubscriptOutOfRange);
    g.CaptionID(-1);
    EXPECT_EQ(ErrorOf([&] { (void)g.Caption(); }), vb::err::SubscriptOutOfRange);
    g.Captions(0);  // no captions left at all
    g.CaptionID(0);
    EXPECT_EQ(ErrorOf([&] { g.CaptionX(1); }), vb::err::SubscriptOutOfRange);
}

TEST_F(Gauge, CountsGrowWithFreshElementsAndDropThoseBeyond) {
    g.TicID(4);
    g.TicColor(0x123456);
    g.Tics(3);
    g.Tics(6);
    g.TicID(4);
    EXPECT_EQ(g.TicColor(), 0xFFFFFF);  // a fresh tic, not the dropped one
    g.Captions(48);
    EXPECT_EQ(g.Captions(), 48);
    EXPECT_EQ(g.LastTic(), 5);
}

// Each dispatch id the panel's routines use reaches the same member as its name.
TEST_F(Gauge, DispatchIdsAndNamesReachTheSameMembers) {
    struct Case {
        int32_t id;
        const char* name;
        vb::Variant value;
    };
    const Case cases[] = {
        {44, "TicID", int16_t(2)},
        {33, "TicInnerRadius", 1.25f},
        {37, "TicOuterRadius", 2.5f},
        {30, "TicColor", int32_t(0x00FF00)},
        {46, "CaptionID", int16_t(3)},
        {47, "CaptionColor", int32_t(0xFF)},
        {49, "CaptionX", 0.5f},
        {50, "CaptionY", -99.0f},
        {-518, "Caption", std::string("OIL")},
        {66, "NeedleID", int16_t(1)},
        {77, "NeedleValue", std::string("118.95")},
        {69, "NeedleLevel", int16_t(0)},
        {61, "HubID", int16_t(1)},
        {62, "HubColor", int32_t(0x808080)},
        {7, "OutlineColor", int32_t(0x0080FF)},
        {5, "Outline", true},
        {12, "FrameColor", int32_t(0x404040)},
    };
    for (const Case& c : cases) {
        g.Let(c.id, c.value);
        EXPECT_EQ(vb::CStr(g.Get(c.name)), vb::CStr(c.value)) << c.name;
        EXPECT_EQ(g.DispIdOfName(c.name), c.id) << c.name;
    }
    // Names ignore letter case; an unknown member fails with 438.
    EXPECT_EQ(vb::CStr(g.Get("ticcolor")), "65280");
    EXPECT_EQ(ErrorOf([&] { g.Get("ControlTop"); }), vb::err::ObjectDoesNotSupport);
    EXPECT_EQ(ErrorOf([&] { g.Let(43, int16_t(1)); }), vb::err::ObjectDoesNotSupport);
}

// The radio brightness loop runs "0 to [65]" and the controls bar "0 to [43]": both reads are
// the highest element number, so the loops reach every element and no further.
TEST_F(Gauge, TheLastElementReadsMakeInclusiveLoops) {
    EXPECT_EQ(vb::CInt(g.Get(43)), 4);
    EXPECT_EQ(vb::CInt(g.Get(65)), 2);
    const int16_t last = vb::CInt(g.Get(65));
    for (int16_t i = 0; i <= last; ++i) {
        g.Let(66, i);
        g.Let(69, int16_t(0));
    }
    for (int16_t i = 0; i <= last; ++i) {
        g.NeedleID(i);
        EXPECT_EQ(g.NeedleLevel(), 0);
    }
    g.Needles(0);
    EXPECT_EQ(vb::CInt(g.Get(65)), -1);  // no loop at all
}

// What a record sets is what the next save reads back: texts, numbers given as caption text,
// and numbers given as text in the user's locale.
TEST_F(Gauge, ValuesReadBackAsTheyWereSet) {
    win32::NumberFormat::Scope comma(',', '.');
    g.CaptionID(2);
    g.Let("Caption", 1.5);
    EXPECT_EQ(g.Get("Caption").ToDouble(), 1.5);
    EXPECT_EQ(g.CaptionText(), "1,5");
    g.TicID(1);
    g.Let("TicInnerRadius", std::string("2,75"));
    EXPECT_EQ(g.TicInnerRadius(), 2.75f);
    // Single precision, as the tape presets read their radii back.
    g.Let("TicOuterRadius", 2.998639958);
    EXPECT_EQ(g.TicOuterRadius(), 2.998639958f);
    // The method form of Caption sets the selected caption's text.
    std::vector<vb::Variant> args{std::string("Starter")};
    g.Invoke("caption", agauge::InvokeKind::Call, args);
    EXPECT_EQ(g.CaptionText(), "Starter");
    // A needle set from a frame token shows the token as it came; with a pattern, a token that
    // reads as a number is laid out by it (a radio's "121,5" shows "121,50"), any other text
    // still as it came.
    g.NeedleID(0);
    g.Let(77, std::string("118,950"));
    EXPECT_EQ(g.NeedleText(), "118,950");
    g.NeedleFormat("000.00");
    g.Let(77, std::string("121,5"));
    EXPECT_EQ(g.NeedleText(), "121,50");
    g.Let(77, std::string("----"));
    EXPECT_EQ(g.NeedleText(), "----");
}

TEST_F(Gauge, TheThirdAndSeventhEventsAreTheDoubleClickAndThePress) {
    const auto& events = agauge::AGauge::Events();
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[2].id, 3);
    EXPECT_STREQ(events[2].name, "DblClick");
    EXPECT_EQ(events[2].argumentCount, 0);
    EXPECT_EQ(events[6].id, 7);
    EXPECT_STREQ(events[6].name, "MouseDown");
    EXPECT_EQ(events[6].argumentCount, 4);
    std::vector<std::pair<int32_t, std::vector<vb::Variant>>> seen;
    g.SetEventSink(
        [&](int32_t id, std::vector<vb::Variant>& args) { seen.emplace_back(id, args); });
    int dbl = 0, down = 0;
    g.DblClick = [&] { ++dbl; };
    g.MouseDown = [&](int16_t button, int16_t, float, float) { down += button; };
    g.DoDblClick();
    g.DoMouseDown(2, 0, 30, 45);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 3);
    EXPECT_TRUE(seen[0].second.empty());
    EXPECT_EQ(seen[1].first, 7);
    EXPECT_EQ(vb::CInt(seen[1].second[0]), 2);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(down, 2);
}

TEST_F(Gauge, OnlyAChangeCountsAsARedraw) {
    const uint64_t start = g.Revision();
    g.TicID(1);  // selecting draws nothing new
    g.TicColor(g.TicColor());
    EXPECT_EQ(g.Revision(), start);
    g.TicColor(0x0000FF);
    EXPECT_EQ(g.Revision(), start + 1);
    g.CaptionID(0);
    g.Caption(std::string("A"));
    g.Caption(std::string("A"));
    EXPECT_EQ(g.Revision(), start + 2);
}

TEST_F(Gauge, AnArrayElementStartsAsACopyOfTheFirst) {
    g.TicID(2);
    g.TicColor(0x00FFFF);
    g.FrameShape("Ellipse");
    agauge::AGauge second(&form, "dgN1", 1);
    second.CopyPropertiesFrom(g);
    EXPECT_EQ(second.Tics(), 5);
    second.TicID(2);
    EXPECT_EQ(second.TicColor(), 0x00FFFF);
    EXPECT_EQ(second.FrameShape(), "Ellipse");
    EXPECT_FALSE(second.Visible());
}

TEST(AGaugeDesign, ADesignFileSetsCountsFirstThenElementsAndRanges) {
    forms::Form form("frmTest");
    agauge::AGauge g(&form, "Test");
    win32::NumberFormat::Scope comma(',', '.');  // design files always write "."
    const char* text =
        "; a test design\r\n"
        "[Control]\r\n"
        "FrameShape=Rounded\r\n"
        "Tics=4\r\n"
        "Captions=2\r\n"
        "BackColor=&H102030\r\n"
        "[Tic1-3]\r\n"
        "TicWidth=0.25\r\n"
        "TicColor=&H00FF00\r\n"
        "[Caption1]\r\n"
        "Caption=\" WPT \"\r\n"
        "CaptionY=-99\r\n"
        "[Pointer0]\r\n"
        "PointerPosition=1\r\n";
    std::string error;
    // A pointer section without pointers: the lines before stay, the error names the place.
    EXPECT_FALSE(g.ApplyDesign(text, &error));
    EXPECT_NE(error.find("[Pointer0]"), std::string::npos) << error;
    EXPECT_EQ(g.Tics(), 4);
    EXPECT_EQ(g.BackColor(), 0x102030);
    EXPECT_EQ(g.FrameShape(), "Rounded");
    g.TicID(3);
    EXPECT_EQ(g.TicWidth(), 0.25f);
    EXPECT_EQ(g.TicColor(), 0x00FF00);
    g.TicID(0);
    EXPECT_EQ(g.TicColor(), 0xFFFFFF);
    g.CaptionID(1);
    EXPECT_EQ(g.CaptionText(), " WPT ");
    EXPECT_EQ(g.CaptionY(), -99.0f);
    EXPECT_EQ(g.TicID(), 0);  // every selector back at 0
}

TEST(AGaugeDesign, BadLinesAreNamedAndMissingFilesReported) {
    forms::Form form("frmTest");
    agauge::AGauge g(&form, "Test");
    std::string error;
    EXPECT_FALSE(g.ApplyDesign("[Control]\r\nTics=2\r\nFrobnicate=1\r\n", &error));
    EXPECT_NE(error.find("Frobnicate"), std::string::npos);
    EXPECT_FALSE(g.ApplyDesign("[Control]\r\nTics=two\r\n", &error));
    EXPECT_NE(error.find("Tics"), std::string::npos);
    EXPECT_FALSE(g.ApplyDesign("[Tic9]\r\nTicWidth=1\r\n", &error));
    EXPECT_FALSE(g.LoadDesign("/nonexistent/Radio.ini", &error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

}  // namespace

namespace {

// Every design file the program ships reads without a wrong line.
TEST(AGaugeDesign, TheShippedDesignFilesRead) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(SKYREND_SOURCE_DIR) / "data" / "AGauge";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".ini") continue;
        forms::Form form("frmTest");
        agauge::AGauge g(&form, "Test");
        std::string error;
        EXPECT_TRUE(g.LoadDesign(entry.path().string(), &error)) << entry.path() << ": " << error;
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
