// The property window: every tab's load and apply on the fixture gauge, checked by saving and
// reading the gauge file back, and the mechanics the tabs share.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "editor/frmEditSupport.h"
#include "shell/modMain.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using editortest::EditorTest;
using editortest::ReadFile;
using editortest::StateFile;
using forms::Forms;
namespace fs = std::filesystem;

class PropertyWindow : public EditorTest {
  protected:
    frmEdit& Open(frmEdit::Tab tab, const std::string& gauge = "Dial") {
        Start(StateFile("Test", "panel1 - Main panel", gauge));
        Edit().SSTab1.UserSelectTab(tab);
        return Edit();
    }
    void Type(forms::TextBox& box, const std::string& text) {
        box.UserSetText(text);
        int16_t key = 0;
        box.KeyUp.Invoke(key, 0);
    }
};

// --- load, apply, save and read back: one case per tab ----------------------------------------

struct RoundTrip {
    const char* name;
    frmEdit::Tab tab;
    std::function<void(frmEdit&)> edit;
    std::function<bool(frmEdit&)> apply;
    const char* section;
    const char* key;
    const char* expected;
};

class TabRoundTrip : public PropertyWindow, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(TabRoundTrip, AppliedBoxesReachTheGaugeFile) {
    const RoundTrip& c = GetParam();
    frmEdit& e = Open(c.tab);
    c.edit(e);
    ASSERT_TRUE(c.apply(e));
    Save();
    EXPECT_EQ(Key(c.section, c.key), c.expected);
    // What the other keys of the gauge hold passes through the editor untouched.
    EXPECT_EQ(Key("Needle0", "NeedleParameter"), "16");
    EXPECT_TRUE(ui.History().empty()) << ui.Last().text;
}

const RoundTrip kRoundTrips[] = {
    {"CaptionText", frmEdit::kTabCaption, [](frmEdit& e) { e.txtCaption(1).SetText("NEW"); },
     [](frmEdit& e) { return e.ApplyCaption(); }, "Caption0", "Caption", "NEW"},
    {"CaptionAlignUpperCased", frmEdit::kTabCaption,
     [](frmEdit& e) { e.txtCaption(2).SetText("r"); }, [](frmEdit& e) { return e.ApplyCaption(); },
     "Caption0", "CaptionAlign", "R"},
    // An empty right edge shows the 20 a right-aligned caption would take, and stays empty
    // until the caption is right-aligned or the user types another edge.
    {"CaptionEmptyRightEdgeStaysEmpty", frmEdit::kTabCaption,
     [](frmEdit& e) { EXPECT_EQ(e.txtCaption(3).Text(), "20"); },
     [](frmEdit& e) { return e.ApplyCaption(); }, "Caption0", "CaptionXRight", ""},
    {"CaptionEmptyRightEdgeOfARightAlignedCaptionStores20", frmEdit::kTabCaption,
     [](frmEdit& e) { e.txtCaption(2).SetText("R"); },
     [](frmEdit& e) { return e.ApplyCaption(); }, "Caption0", "CaptionXRight", "20"},
    {"CaptionRightEdgeTyped", frmEdit::kTabCaption,
     [](frmEdit& e) { e.txtCaption(3).SetText("18.5"); },
     [](frmEdit& e) { return e.ApplyCaption(); }, "Caption0", "CaptionXRight", "18.5"},
    {"CaptionBackColourMinusOneIsNone", frmEdit::kTabCaption,
     [](frmEdit& e) { e.txtCaption(5).SetText("-1"); }, [](frmEdit& e) { return e.ApplyCaption(); },
     "Caption0", "CaptionBackColor", "-1"},
    {"CaptionBackColourThroughItsSwatch", frmEdit::kTabCaption,
     [](frmEdit& e) { e.txtCaption(5).SetText("65280"); },
     [](frmEdit& e) { return e.ApplyCaption(); }, "Caption0", "CaptionBackColor", "65280"},
    {"ScaleStartAngleInDegrees", frmEdit::kTabScale,
     [](frmEdit& e) { e.txtScale(2).SetText("90"); }, [](frmEdit& e) { return e.ApplyScale(); },
     "Scale0", "ScaleStartAngle", "1.57079637050629"},
    {"ScaleClipMinAsGiven", frmEdit::kTabScale, [](frmEdit&) {},
     [](frmEdit& e) { return e.ApplyScale(); }, "Scale0", "ScaleClipMin", "21.71573"},
    {"TicDelta", frmEdit::kTabTic, [](frmEdit& e) { e.txtTic(4).SetText("5"); },
     [](frmEdit& e) { return e.ApplyTic(); }, "Tic0", "TicDelta", "5"},
    {"TicFloatOffsetInDegrees", frmEdit::kTabTic, [](frmEdit& e) { e.txtTic(6).SetText("90"); },
     [](frmEdit& e) { return e.ApplyTic(); }, "Tic0", "TicFloatOffset", "1.57079637050629"},
    {"TicStopValueAsTyped", frmEdit::kTabTic, [](frmEdit&) {},
     [](frmEdit& e) { return e.ApplyTic(); }, "Tic0", "TicStopValue", "270"},
    {"TicOpacityLastBoxWins", frmEdit::kTabTic,
     [](frmEdit& e) {
         e.txtTic(10).SetText("128");
         e.txtTic(16).SetText("200");
     },
     [](frmEdit& e) { return e.ApplyTic(); }, "Tic0", "TicOpacity", "200"},
    {"AnnularOuterRadius", frmEdit::kTabAnnular,
     [](frmEdit& e) { e.txtAnnular(1).SetText("19.5"); },
     [](frmEdit& e) { return e.ApplyAnnular(); }, "Annular0", "AnnularOuterRadius", "19.5"},
    {"NeedleLength", frmEdit::kTabNeedle, [](frmEdit& e) { e.txtNeedle(0).SetText("12.5"); },
     [](frmEdit& e) { return e.ApplyNeedle(); }, "Needle0", "NeedleLength", "12.5"},
    {"NeedleImageKeepsItsFileName", frmEdit::kTabNeedle, [](frmEdit&) {},
     [](frmEdit& e) { return e.ApplyNeedle(); }, "Needle0", "NeedleImage", "needle.png"},
    {"BugLength", frmEdit::kTabBug, [](frmEdit& e) { e.txtBug(0).SetText("5"); },
     [](frmEdit& e) { return e.ApplyBug(); }, "Bug0", "BugLength", "5"},
    {"IconHeight", frmEdit::kTabIcon, [](frmEdit& e) { e.txtIcon(0).SetText("7"); },
     [](frmEdit& e) { return e.ApplyIcon(); }, "Icon0", "IconHeight", "7"},
    {"HubRadius", frmEdit::kTabHub, [](frmEdit& e) { e.txtHub(0).SetText("2.5"); },
     [](frmEdit& e) { return e.ApplyHub(); }, "Hub0", "HubRadius", "2.5"},
    {"FontResolution", frmEdit::kTabFont, [](frmEdit& e) { e.txtFont(6).SetText("128"); },
     [](frmEdit& e) { return e.ApplyFont(); }, "Font0", "FontResolution", "128"},
    {"FramePicScale", frmEdit::kTabFrame, [](frmEdit& e) { e.txtFrame(1).SetText("0.75"); },
     [](frmEdit& e) { return e.ApplyFrame(); }, "Frame", "FramePicScale", "0.75"},
    {"FramePictureStaysInTheFramesFolder", frmEdit::kTabFrame, [](frmEdit&) {},
     [](frmEdit& e) { return e.ApplyFrame(); }, "Frame", "FramePicture", "bezel.png"},
    {"MaskDrawOrder", frmEdit::kTabBack, [](frmEdit& e) { e.txtMask(3).SetText("2"); },
     [](frmEdit& e) { return e.ApplyBack(); }, "Meta", "MaskDrawOrder", "2"},
    {"GaugeName", frmEdit::kTabGlobal, [](frmEdit& e) { e.txtGaugeName.SetText("Renamed"); },
     [](frmEdit& e) { return e.ApplyGlobal(); }, "Meta", "GaugeName", "Renamed"},
};

INSTANTIATE_TEST_SUITE_P(Tabs, TabRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the shared mechanics ---------------------------------------------------------------------

// "No colour" (-1) in a back colour box shows as "none" on a white swatch, never as a colour;
// a colour typed over it shows as itself.
TEST_F(PropertyWindow, NoColourShowsAsNone) {
    struct Case {
        frmEdit::Tab tab;
        forms::TextBox& (*box)(frmEdit&);
        forms::Label& (*swatch)(frmEdit&);
    };
    const Case cases[] = {
        {frmEdit::kTabCaption, [](frmEdit& e) -> forms::TextBox& { return e.txtCaption(5); },
         [](frmEdit& e) -> forms::Label& { return e.clrCaption(1); }},
        {frmEdit::kTabTic, [](frmEdit& e) -> forms::TextBox& { return e.txtTic(14); },
         [](frmEdit& e) -> forms::Label& { return e.clrTic(2); }},
        {frmEdit::kTabNeedle, [](frmEdit& e) -> forms::TextBox& { return e.txtNeedle(11); },
         [](frmEdit& e) -> forms::Label& { return e.clrNeedle(2); }},
    };
    frmEdit& e = Open(frmEdit::kTabCaption);
    for (const Case& c : cases) {
        e.SSTab1.UserSelectTab(c.tab);
        SCOPED_TRACE(c.tab);
        c.box(e).UserSetText("-1");
        EXPECT_EQ(c.swatch(e).Caption(), "none");
        EXPECT_EQ(c.swatch(e).BackColor(), 0xFFFFFF);
        c.box(e).UserSetText("255");
        EXPECT_EQ(c.swatch(e).Caption(), "");
        EXPECT_EQ(c.swatch(e).BackColor(), 255);
    }
}

TEST_F(PropertyWindow, RememberedTabAndIdsComeBackAtEveryRenew) {
    Start(StateFile("Test", "panel1 - Main panel", "Dial", 4));
    EXPECT_EQ(Edit().SSTab1.Tab(), frmEdit::kTabNeedle);
    EXPECT_EQ(Edit().Text5.Text(), "0");
    EXPECT_EQ(Edit().txtNeedles.Text(), "2");
    Edit().SSTab1.UserSelectTab(frmEdit::kTabBug);
    EXPECT_EQ(MainWindow().tabje, frmEdit::kTabBug);
    Save();
    EXPECT_EQ(Edit().SSTab1.Tab(), frmEdit::kTabBug);
    // A state file's tab outside the window shows the first tab.
    MainWindow().tabje = 40;
    MainWindow().Renew();
    loop.DoEvents();
    EXPECT_EQ(Edit().SSTab1.Tab(), frmEdit::kTabCaption);
}

TEST_F(PropertyWindow, StepButtonsWrapRound) {
    frmEdit& e = Open(frmEdit::kTabCaption);
    e.Text1.SetText("2");
    e.Command2.UserClick();
    EXPECT_EQ(e.Text1.Text(), "0");
    EXPECT_EQ(Gauge().CaptionID(), 0);
    e.Command1.UserClick();
    EXPECT_EQ(e.Text1.Text(), "2");
    EXPECT_EQ(e.txtCaption(1).Text(), "CAP2");
    // An unlocked ID box holding letters steps from 0.
    e.SSTab1.UserSelectTab(frmEdit::kTabIcon);
    e.Text7.UserSetText("abc");
    e.Command14.UserClick();
    EXPECT_EQ(e.Text7.Text(), "1");
}

TEST_F(PropertyWindow, ClampElementIndexWrapsAndZeroesWhatIsNoElement) {
    frmEdit& e = Open(frmEdit::kTabCaption);
    struct Case {
        const char* text;
        int16_t count, expected;
    };
    for (Case c :
         {Case{"1", 3, 1}, Case{"-99", 3, 2}, Case{"3", 3, 0}, Case{"x", 3, 0}, Case{"1.5", 3, 2},
          Case{"2.5", 3, 2}, Case{"70000", 3, 0}, Case{"-70000", 3, 2}, Case{"-1", 0, -1}}) {
        e.txtX.SetText(c.text);
        EXPECT_EQ(e.ClampElementIndex(e.txtX, c.count), c.expected) << c.text;
        EXPECT_EQ(e.txtX.Text(), vb::CStr(c.expected)) << c.text;
    }
}

TEST_F(PropertyWindow, RoundToRoundsPositiveHalvesUpAndTruncatesNegatives) {
    EXPECT_EQ(frmEdit::RoundTo(2.71828f, 4), 2.7183f);
    EXPECT_EQ(frmEdit::RoundTo(-2.71828f, 4), -2.7182f);
    EXPECT_EQ(frmEdit::RoundTo(-1.23456f, 4), -1.2345f);
    frmEdit& e = Open(frmEdit::kTabAnnular);
    struct Case {
        int16_t box;
        const char* typed;
        const char* left;
    };
    for (Case c : {Case{2, "12.345678", "12.3457"}, Case{5, "1.5", "1.5"}, Case{4, "abc", "abc"}}) {
        e.txtAnnular(c.box).SetText(c.typed);
        e.txtAnnular(c.box).LostFocus.Invoke();
        EXPECT_EQ(e.txtAnnular(c.box).Text(), c.left) << c.typed;
    }
}

TEST_F(PropertyWindow, CountBoxAddsOrRemovesOneElementAfterOneQuestion) {
    frmEdit& e = Open(frmEdit::kTabCaption);
    ui.AnswerMsgBox(win32::MsgBoxResult::Cancel);
    e.txtCaptions.UserSetText("7");
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().text, "Add Caption?");
    EXPECT_EQ(ui.Last().title, "Dialforge");
    EXPECT_EQ(ui.Last().buttons, win32::MsgBoxButtons::OKCancel);
    EXPECT_EQ(e.txtCaptions.Text(), "3");
    EXPECT_EQ(Gauge().Captions(), 3);
    // Typing the count or letters changes nothing.
    e.txtCaptions.UserSetText("3");
    e.txtCaptions.UserSetText("x");
    EXPECT_EQ(ui.History().size(), 1u);

    e.txtCaptions.UserSetText("4");  // OK (the default answer)
    EXPECT_FALSE(editor::G().GaugeRunning);
    EXPECT_EQ(Key("Meta", "Captions"), "4");
    EXPECT_EQ(Key("Caption3", "Caption"), "New");
    loop.DoEvents();
    EXPECT_TRUE(editor::G().GaugeRunning);
    EXPECT_EQ(Gauge().Captions(), 4);

    Edit().SSTab1.UserSelectTab(frmEdit::kTabNeedle);
    Edit().txtNeedles.UserSetText("1");
    EXPECT_EQ(ui.Last().text, "Remove last Needle?");
    EXPECT_EQ(Key("Meta", "Needles"), "1");
}

TEST_F(PropertyWindow, CountBoxRefusesCountsBelowZeroAndBeyondSixteenBits) {
    frmEdit& e = Open(frmEdit::kTabNeedle, "Empty");
    e.txtNeedles.UserSetText("-1");
    EXPECT_EQ(e.txtNeedles.Text(), "0");
    e.txtNeedles.UserSetText("70000");
    EXPECT_EQ(e.txtNeedles.Text(), "0");
    EXPECT_TRUE(ui.History().empty());
    EXPECT_EQ(Gauge().Needles(), 0);
    // Fonts are added and removed without a question.
    e.SSTab1.UserSelectTab(frmEdit::kTabFont);
    e.txtFonts.UserSetText("2");
    EXPECT_TRUE(ui.History().empty());
    EXPECT_EQ(Key("Meta", "Fonts", "Empty"), "2");
}

TEST_F(PropertyWindow, AKindWithoutElementsGetsItsDefaultsAndFillsNoBox) {
    frmEdit& e = Open(frmEdit::kTabNeedle, "Empty");
    EXPECT_EQ(e.txtNeedle(0).Text(), "0");
    Gauge().NeedleID(0);
    EXPECT_EQ(Gauge().NeedleLength(), 15.3);
    EXPECT_EQ(Gauge().NeedleDigitalY(), -13.0);
    EXPECT_TRUE(e.ApplyNeedle());
    e.SSTab1.UserSelectTab(frmEdit::kTabHub);  // no defaults for hubs, no failure either
    e.SSTab1.UserSelectTab(frmEdit::kTabIcon);
    Gauge().IconID(0);
    EXPECT_EQ(Gauge().IconHeight(), 10.0);
}

TEST_F(PropertyWindow, AFailedApplyChangesNothingAndDoesNotSave) {
    frmEdit& e = Open(frmEdit::kTabNeedle);
    std::string before = ReadFile(GaugePath());
    e.txtNeedle(0).SetText("12");
    e.txtNeedle(3).SetText("x");
    e.SaveNeedles.UserClick();
    EXPECT_EQ(ui.Last().text, "Parameter value outside boundaries");
    EXPECT_EQ(ui.Last().title, "Orbicon");
    EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Critical);
    Gauge().NeedleID(0);
    EXPECT_EQ(Gauge().NeedleLength(), 15.3);
    EXPECT_EQ(ReadFile(GaugePath()), before);
    EXPECT_FALSE(MainWindow().RenewPending());

    // An ID typed into an unlocked box that names no element is refused the same way.
    e.SSTab1.UserSelectTab(frmEdit::kTabIcon);
    e.txtIcon(0).SetText("3");
    e.Text7.UserSetText("5");
    e.SaveIcons.UserClick();
    Gauge().IconID(0);
    EXPECT_EQ(Gauge().IconHeight(), 10.0);
    EXPECT_EQ(ReadFile(GaugePath()), before);

    // And a scale whose direction is letters writes none of the boxes before it either.
    e.SSTab1.UserSelectTab(frmEdit::kTabScale);
    e.txtScale(0).SetText("-50");
    e.txtScale(4).SetText("up");
    e.SaveScales.UserClick();
    Gauge().ScaleID(0);
    EXPECT_EQ(Gauge().ScaleMinValue(), 0.0);
}

TEST_F(PropertyWindow, ApplyAfterALoadKeepsTheBugsValue) {
    frmEdit& e = Open(frmEdit::kTabBug);
    Gauge().BugID(0);
    Gauge().BugValue(25);  // a quarter of the scale: 90 degrees
    double angle = Gauge().BugValue();
    EXPECT_NEAR(angle, 90.0, 1e-4);
    e.Command12.UserClick();
    e.Command11.UserClick();
    EXPECT_EQ(e.txtBug(6).Text(), "25");
    ASSERT_TRUE(e.ApplyBug());
    Gauge().BugID(0);
    EXPECT_DOUBLE_EQ(Gauge().BugValue(), angle);
}

// The slider shows the place at its nearest step; the place moves only when the user moves the
// slider or types into its box.
TEST_F(PropertyWindow, PositionSlidersStepByAFortiethOfAUnit) {
    frmEdit& e = Open(frmEdit::kTabCaption);
    Gauge().CaptionID(0);
    EXPECT_EQ(e.sldCaptionX.Value(), 49);
    EXPECT_EQ(Gauge().CaptionX(), 1.2345);
    EXPECT_EQ(e.txtX.Text(), "1.2345");
    e.sldCaptionX.UserSetValue(50);
    EXPECT_EQ(Gauge().CaptionX(), 1.25);
    EXPECT_EQ(e.txtX.Text(), "1.25");
    Type(e.txtX, "1.23");
    EXPECT_EQ(e.sldCaptionX.Value(), 49);
    EXPECT_EQ(e.txtX.Text(), "1.225");
    Type(e.txtY, "3.3");
    EXPECT_EQ(e.sldCaptionY.Value(), -132);
    EXPECT_EQ(Gauge().CaptionY(), 3.3);
    // A place beyond the track: the slider shows its end, the caption stays where it is.
    Gauge().CaptionX(20);
    e.Command2.UserClick();
    e.Command1.UserClick();
    EXPECT_EQ(e.sldCaptionX.Value(), 750);
    Gauge().CaptionID(0);
    EXPECT_EQ(Gauge().CaptionX(), 20.0);
    EXPECT_EQ(e.txtX.Text(), "20");
}

TEST_F(PropertyWindow, ImmediateEditsActOnTheElementTheTabShows) {
    frmEdit& e = Open(frmEdit::kTabIcon);
    e.Command14.UserClick();  // icon 1
    loop.Advance(50);         // the preview loop selects icon 0 on every frame
    EXPECT_EQ(Gauge().IconID(), 0);
    ui.AnswerColor(0x00FF00);
    e.clrIcon(0).UserClick();
    Gauge().IconID(1);
    EXPECT_EQ(Gauge().IconColor(), 0x00FF00);
    Gauge().IconID(0);
    EXPECT_EQ(Gauge().IconColor(), 0xFFFFFF);
    EXPECT_EQ(e.txtIcon(2).Text(), "65280");
    // Typing an angle turns the icon shown at once; loading it only shows it.
    loop.Advance(50);
    e.txtIcon(5).UserSetText("90");
    Gauge().IconID(1);
    EXPECT_NEAR(Gauge().IconValue(), 90 * editor::kDegToRad, 1e-6);

    // The second-turn sliders turn every element and give the tab its own element back.
    e.SSTab1.UserSelectTab(frmEdit::kTabAnnular);
    e.Command8.UserClick();  // annular 1
    e.sldAnnular2.UserSetValue(-120);
    e.sldAnnular2.UserClick();
    EXPECT_EQ(Gauge().AnnularID(), 1);
    for (int16_t i = 0; i < 3; ++i) {
        Gauge().AnnularID(i);
        EXPECT_NEAR(Gauge().AnnularOrthoValue(), -120 * editor::kDegToRad, 1e-6) << i;
    }
    e.SSTab1.UserSelectTab(frmEdit::kTabTic);
    EXPECT_TRUE(e.sldTic2.Enabled() == false);  // ring 0 lies flat
    e.Command6.UserClick();                     // ring 1 stands upright
    EXPECT_TRUE(e.sldTic2.Enabled());
    e.sldTic2.UserSetValue(45);
    e.sldTic2.UserClick();
    EXPECT_EQ(Gauge().TicID(), 1);
    EXPECT_EQ(e.txtTic(18).Text(), "45");
    e.sldTic.UserSetValue(90);
    EXPECT_EQ(Gauge().TicID(), 1);
    EXPECT_EQ(e.txtTic(18).Text(), "90");
}

TEST_F(PropertyWindow, IndexBoxesKeepTheirElementOnAnExistingOne) {
    frmEdit& e = Open(frmEdit::kTabCaption);
    Gauge().TicID(0);
    Gauge().TicScaleID(3);
    e.SSTab1.UserSelectTab(frmEdit::kTabTic);
    EXPECT_EQ(e.txtTicScaleID.Text(), "0");
    Gauge().TicID(0);
    EXPECT_EQ(Gauge().TicScaleID(), 0);
    e.txtTicScaleID.UserSetText("-1");
    EXPECT_EQ(e.txtTicScaleID.Text(), "1");
    EXPECT_EQ(Gauge().TicScaleID(), 1);

    e.SSTab1.UserSelectTab(frmEdit::kTabBug);
    e.txtBugTicID.UserSetText("7");
    EXPECT_EQ(e.txtBugTicID.Text(), "0");
    e.txtBugTicID.UserSetText("-1");
    EXPECT_EQ(e.txtBugTicID.Text(), "1");
    // Without a ring the last ring would be -1, which no ring storage has: ring 0 it is.
    Gauge().tics(0);
    e.txtBugTicID.UserSetText("-5");
    EXPECT_EQ(e.txtBugTicID.Text(), "0");
    Gauge().BugID(0);
    EXPECT_EQ(Gauge().BugTicID(), 0);
}

TEST_F(PropertyWindow, FontDialogOpensOnTheFontAndItsChoiceReachesTheBoxes) {
    frmEdit& e = Open(frmEdit::kTabFont);
    Gauge().FontID(0);
    Gauge().FontUnderline(true);
    Gauge().Fontname(std::string(40, 'F'));
    e.Command18.UserClick();
    e.Command17.UserClick();
    win32::FontChoice chosen;
    chosen.face = "DejaVu Sans";
    chosen.points = 12;
    chosen.bold = true;
    ui.AnswerFont(chosen);
    e.cmdSetFont.UserClick();
    const auto& asked = *ui.Last().font;
    EXPECT_EQ(asked.face, std::string(31, 'F'));  // cut to the record's face-name field
    EXPECT_EQ(asked.points, 8.0);
    EXPECT_FALSE(asked.underline);
    EXPECT_EQ(e.txtFont(0).Text(), "DejaVu Sans");
    EXPECT_EQ(e.txtFont(1).Text(), "12");
    EXPECT_EQ(e.txtFont(2).Text(), "True");
    Gauge().FontID(0);
    EXPECT_EQ(Gauge().Font(), "DejaVu Sans");
    EXPECT_EQ(Gauge().FontSize(), 12.0f);
    // Cancel changes nothing.
    ui.AnswerFont(std::nullopt);
    e.cmdSetFont.UserClick();
    EXPECT_EQ(e.txtFont(0).Text(), "DejaVu Sans");
}

TEST_F(PropertyWindow, PreviewSizeSlidersKeepTheWidthAboveZero) {
    frmEdit& e = Open(frmEdit::kTabGlobal);
    EXPECT_EQ(e.sldGHeight.Value(), 240);
    EXPECT_EQ(e.sldGWidth.Min(), 1);
    e.sldGWidth.UserSetValue(0);
    EXPECT_EQ(e.sldGWidth.Value(), 1);
    Type(e.txtHeight, "150");
    EXPECT_EQ(MainWindow().Preview().Height(), 2250);
    EXPECT_EQ(e.txtHeight.Text(), "150");
    e.sldGWidth.UserSetValue(200);
    EXPECT_EQ(MainWindow().Preview().Width(), 3000);
    EXPECT_EQ(e.txtWidth.Text(), "200");
}

// An Apply of the Global tab with its size sliders where the tab showed them leaves the preview
// as large as its area allows (the gauge's panel size is kept for the save); sliders moved size
// the preview to them, and the panel size with it.
TEST_F(PropertyWindow, AnUntouchedGlobalApplyKeepsThePreviewSize) {
    frmEdit& e = Open(frmEdit::kTabGlobal);
    const float height = MainWindow().Preview().Height(), width = MainWindow().Preview().Width();
    ASSERT_GT(height, 240 * 15.0f);  // shown larger than its panel size
    ASSERT_TRUE(e.ApplyGlobal());
    EXPECT_EQ(MainWindow().Preview().Height(), height);
    EXPECT_EQ(MainWindow().Preview().Width(), width);
    EXPECT_EQ(MainWindow().PanelHeight(), 240 * 15.0f);
    e.sldGHeight.UserSetValue(150);
    ASSERT_TRUE(e.ApplyGlobal());
    EXPECT_EQ(MainWindow().Preview().Height(), 150 * 15.0f);
    EXPECT_EQ(MainWindow().PanelHeight(), 150 * 15.0f);
}

TEST_F(PropertyWindow, ImagesAreCopiedWhereTheGaugeFileIsReadFrom) {
    std::string source = (fs::path(SKYREND_FIXTURES) / "images" / "pointer.png").string();
    frmEdit& e = Open(frmEdit::kTabFrame);
    ui.AnswerText(source);
    e.cmdbrowseFrameImage.UserClick();
    EXPECT_TRUE(fs::exists(root / "Imagery" / "Frames" / "pointer.png"));
    EXPECT_EQ(ui.Last().file.title, "select image");
    // The first picker opens where the picture goes; the next where the last one was taken.
    EXPECT_EQ(ui.Last().text, root.string() + "\\Imagery\\Frames\\");
    ASSERT_TRUE(e.ApplyFrame());
    Save();
    EXPECT_EQ(Key("Frame", "FramePicture"), "pointer.png");
    EXPECT_TRUE(Gauge().HasFrameImage());  // the reader found it after the renew

    // A needle image goes to the gauge's image folder; choosing that very copy again is fine.
    Edit().SSTab1.UserSelectTab(frmEdit::kTabNeedle);
    fs::path copy = root / "GBmp" / "Test" / "Dial_A_1" / "pointer.png";
    ui.AnswerText(source);
    Edit().cmdBrowseNeedleImage.UserClick();
    EXPECT_TRUE(fs::exists(copy));
    ui.AnswerText(copy.string());
    Edit().cmdBrowseNeedleImage.UserClick();
    EXPECT_TRUE(fs::exists(copy));
    Gauge().NeedleID(0);
    EXPECT_EQ(modMain::TrimToFileName(Gauge().NeedleImage()), "pointer.png");
    EXPECT_EQ(ui.History().back().kind, win32::ScriptedUi::Kind::OpenFile);

    // The image folder of a gauge is made when it is missing.
    MainWindow().cboGauges.SetText("Wide");
    MainWindow().Renew();
    loop.DoEvents();
    Edit().SSTab1.UserSelectTab(frmEdit::kTabBug);
    ui.AnswerText(source);
    Edit().cmdBrowseBugImage.UserClick();
    EXPECT_TRUE(fs::exists(root / "GBmp" / "Test" / "Wide_A_1" / "pointer.png"));
}

TEST_F(PropertyWindow, TheStateFileGetsWholeNumbersForTheIdBoxes) {
    frmEdit& e = Open(frmEdit::kTabIcon);
    e.Text7.UserSetText("1");
    e.Text9.UserSetText("abc");
    MainWindow().Command1.UserClick();
    std::string state = ReadFile(root / "Control.cfg");
    EXPECT_NE(state.find("IconId,1\r\n"), std::string::npos) << state;
    EXPECT_NE(state.find("FontId,0\r\n"), std::string::npos) << state;
    EXPECT_NE(state.find("Tab, 6 \r\n"), std::string::npos) << state;
}

}  // namespace
