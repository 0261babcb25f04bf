// The main window: start, lists, the renew and the preview loop, sizes, the image folder,
// Save, Reset, Exit, the camera sliders and the stagger dialog, on the fixture program folder.
#include <gtest/gtest.h>

#include "editor/frmInput.h"
#include "platform/forms/Placement.h"
#include "editor/modEditor.h"
#include "gaugelib/RenderState.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

using editortest::EditorTest;
using editortest::ReadFile;
using editortest::StateFile;
using editortest::WriteFile;
using forms::Forms;
namespace fs = std::filesystem;

std::vector<std::string> Entries(const forms::ComboBox& box) {
    std::vector<std::string> out;
    for (int16_t i = 0; i < box.ListCount(); ++i) out.push_back(box.List(i));
    return out;
}

uint64_t Renders(UserVistrel& g) {
    VistrelRender::RenderCounts c = VistrelRender::Counts(g);
    return c.drawn + c.skipped;
}

using MainWindow_ = EditorTest;

TEST_F(MainWindow_, StartsOnTheSavedChoicesWhateverTheirCase) {
    frmTest& t = Start(StateFile("b737", "PANEL1 - Captain", "speed   "));
    EXPECT_EQ(t.cboDir.Text(), "B737");
    EXPECT_EQ(Entries(t.cboDir), (std::vector<std::string>{"B737", "Test"}));
    EXPECT_EQ(t.cboSub.Text(), "panel1 - Captain");
    EXPECT_EQ(t.cboGauges.Text(), "Speed");
    EXPECT_EQ(t.RenewCount(), 1);
    EXPECT_TRUE(editor::G().GaugeRunning);
    EXPECT_EQ(t.Caption(), "Test -  - Dial");
    // The saved name stands as it was written; folder names are found whatever their case.
    EXPECT_EQ(Gauge().CockpitPath(), "\\Cockpits\\b737\\gauges1\\");
    ASSERT_NE(Forms::Peek<frmEdit>(), nullptr);
    EXPECT_TRUE(Edit().Visible());
    EXPECT_TRUE(ui.History().empty());
}

TEST_F(MainWindow_, WithoutAStateFileTheFirstAircraftPanelAndGaugeAreShown) {
    frmTest& t = Start("");
    EXPECT_EQ(t.cboDir.Text(), "B737");
    EXPECT_EQ(t.cboSub.Text(), "panel1 - Captain");
    EXPECT_EQ(t.cboGauges.Text(), "Speed");
    EXPECT_TRUE(editor::G().GaugeRunning);
}

TEST_F(MainWindow_, PanelListNamesItsFilesAndAPanelChoiceListsItsGauges) {
    frmTest& t = Start(StateFile("Test", "panel1 - Main panel", "Dial"));
    EXPECT_EQ(
        Entries(t.cboSub),
        (std::vector<std::string>{"panel1 - Main panel", "panel2 - Overhead", "panel3 - No name"}));
    EXPECT_EQ(Entries(t.cboGauges), (std::vector<std::string>{"Dial", "Empty", "Escape",
                                                              "Newfamily", "Sizeless", "Wide"}));
    t.cboSub.UserSelect(1);
    EXPECT_EQ(t.PanDir, "panel2");
    EXPECT_EQ(t.GDir, "gauges2");
    EXPECT_EQ(Entries(t.cboGauges), (std::vector<std::string>{"ADI"}));
    EXPECT_EQ(t.cboGauges.Text(), "ADI");
    loop.DoEvents();
    // A panel choice shows the gauge its list shows: a Save must not write the one shown before
    // under that name.
    EXPECT_EQ(t.RenewCount(), 2);
    // A saved panel that is not there: the first panel and its gauges.
    t.PanDir = "panel9";
    t.FillSublist();
    EXPECT_EQ(t.cboSub.Text(), "panel1 - Main panel");
    EXPECT_EQ(t.GDir, "gauges1");
    EXPECT_EQ(Gauge().CockpitPath(), "\\Cockpits\\Test\\gauges1\\");
}

TEST_F(MainWindow_, RenewsAskedForFromHandlersRunOnceBeforeTheNextFrame) {
    frmTest& t = Start();
    UserVistrel& g = Gauge();
    uint64_t before = Renders(g);
    loop.Advance(160);
    EXPECT_GE(Renders(g), before + 9);  // the loop draws at the display's rate

    // Three asks from handlers: one renew, done before any frame that follows them.
    t.Renew();
    t.cboGauges.UserSelect(0);
    t.Command3.UserClick();
    EXPECT_TRUE(t.RenewPending());
    EXPECT_EQ(t.RenewCount(), 1);
    t.Frame();
    EXPECT_EQ(t.RenewCount(), 2);
    EXPECT_FALSE(t.RenewPending());
    loop.Advance(100);
    EXPECT_EQ(t.RenewCount(), 2);

    // While the run flag is clear nothing is drawn.
    editor::G().GaugeRunning = false;
    uint64_t stopped = Renders(g);
    loop.Advance(200);
    EXPECT_EQ(Renders(g), stopped);
}

// The preview shows the gauge as large as its area allows (512 x 640 pixels), in the shape of
// its panel size, and renders at the size shown; the gauge keeps its panel size for the next
// save.
TEST_F(MainWindow_, PreviewSizeFitsThePanelSizeToItsArea) {
    frmTest& t = Start();
    struct Case {
        const char* gauge;
        float height, width;  // the preview, twips
        int16_t render, controlHeight, controlWidth;
    };
    const Case cases[] = {
        {"Wide", 7680, 8960, 597, 600, 700},      // 600 x 700 shown at 512 x 597
        {"Dial", 7680, 7680, 512, 240, 240},      // 240 x 240 shown at 512 x 512
        {"Sizeless", 7680, 7680, 512, 512, 512},  // no Height and Width 0: the default
    };
    for (const Case& c : cases) {
        t.cboGauges.SetText(c.gauge);
        t.Renew();
        loop.DoEvents();
        EXPECT_EQ(t.Preview().Height(), c.height) << c.gauge;
        EXPECT_EQ(t.Preview().Width(), c.width) << c.gauge;
        EXPECT_EQ(Gauge().RenderHeight(), c.render) << c.gauge;
        EXPECT_EQ(Gauge().RenderWidth(), c.render) << c.gauge;
        EXPECT_EQ(Gauge().ControlHeight(), c.controlHeight) << c.gauge;
        EXPECT_EQ(Gauge().ControlWidth(), c.controlWidth) << c.gauge;
        EXPECT_EQ(t.SliderX.Top(), c.height + 140) << c.gauge;
        EXPECT_EQ(t.SliderY.Left(), c.width + 140) << c.gauge;
    }
}

// Every control of the window is on the screen: on a screen 768 pixels high with the largest
// preview, on a lower one with a smaller preview.
TEST_F(MainWindow_, EveryControlIsOnAScreenOf768PixelsOrLess) {
    for (int pixels : {768, 600}) {
        SCOPED_TRACE(pixels);
        forms::Screen::SetHooks({[] { return 1366 * 15.0f; },
                                 [pixels] { return static_cast<float>(pixels) * 15.0f; },
                                 {}});
        frmTest& t = Start();
        EXPECT_LE(t.Top() + t.Height(), pixels * 15.0f);
        EXPECT_GE(t.Top(), 0);
        EXPECT_EQ(t.Preview().Height(), pixels == 768 ? 7680 : t.PreviewArea());
        EXPECT_LE(t.Preview().Height(), t.PreviewArea());
        for (forms::Control* c : t.AllControls()) {
            if (!c->Visible()) continue;
            EXPECT_LE(c->Top() + c->Height(), t.ScaleHeight()) << c->Name();
            EXPECT_LE(c->Left() + c->Width(), t.ScaleWidth()) << c->Name();
            // Nothing stands on the preview's area but the preview.
            if (c != &t.Preview() && c != &t.SliderY) {
                EXPECT_GE(c->Top(), t.PreviewArea()) << c->Name();
            }
        }
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        editor::ResetGlobals();
    }
    forms::Screen::SetHooks({});
}

TEST_F(MainWindow_, AMissingImageFolderIsMadeOnYesAndNoCancelsTheRenew) {
    frmTest& t = Start();
    std::string state = ReadFile(root / "Control.cfg");
    t.cboGauges.SetText("Newfamily");
    ui.AnswerMsgBox(win32::MsgBoxResult::No);
    t.Renew();
    loop.DoEvents();
    EXPECT_EQ(ui.Last().title, "Dialforge");
    EXPECT_EQ(ui.Last().buttons, win32::MsgBoxButtons::YesNo);
    EXPECT_EQ(ui.Last().text.substr(0, 28), "Bitmap directory not found: ");
    EXPECT_NE(ui.Last().text.find("\r\nCreate it?"), std::string::npos);
    // The program goes on, the preview stands still, nothing is written.
    EXPECT_EQ(editor::G().EndedWith, -1);
    EXPECT_FALSE(editor::G().GaugeRunning);
    EXPECT_FALSE(fs::exists(root / "GBmp" / "Fresh"));
    EXPECT_EQ(ReadFile(root / "Control.cfg"), state);

    ui.AnswerMsgBox(win32::MsgBoxResult::Yes);
    t.Renew();
    loop.DoEvents();
    EXPECT_TRUE(fs::exists(root / "GBmp" / "Fresh" / "tic.png"));
    EXPECT_TRUE(fs::exists(root / "GBmp" / "Fresh" / "ann.png"));
    EXPECT_TRUE(editor::G().GaugeRunning);
}

TEST_F(MainWindow_, FamilyAndGaugeNamesStayInsideTheProgramFolder) {
    frmTest& t = Start();
    t.cboGauges.SetText("Escape");
    t.Renew();
    loop.DoEvents();
    EXPECT_EQ(ui.Last().text, "Gauge family name not allowed: ..\\..\\outside");
    EXPECT_FALSE(fs::exists(root.parent_path() / "outside"));
    EXPECT_FALSE(editor::G().GaugeRunning);

    t.cboGauges.SetText("Dial");
    t.Renew();
    loop.DoEvents();
    t.cboGauges.SetText("..\\..\\Evil");
    int renews = t.RenewCount();
    Save();
    EXPECT_EQ(ui.Last().text, "Gauge name not allowed: ..\\..\\Evil");
    EXPECT_EQ(t.RenewCount(), renews);
    EXPECT_FALSE(fs::exists(root / "Cockpits" / "Evil.ini"));
}

// Save writes the gauge's panel size as the file gave it, or as "Small" or "Default" set it,
// and its place and direction as the file gives them.
TEST_F(MainWindow_, SaveWritesThePanelSizeAndANewNameMakesANewFile) {
    WriteFile(GaugePath(), [this] {
        std::string text = ReadFile(GaugePath());
        text.replace(text.find("Top=0"), 5, "Top=262");
        text.replace(text.find("Left=0"), 6, "Left=2");
        text.replace(text.find("DirectionX=0"), 12, "DirectionX=-1");
        return text;
    }());
    frmTest& t = Start();
    Save();
    EXPECT_EQ(Key("Panel", "Top"), "262");
    EXPECT_EQ(Key("Panel", "Left"), "2");
    EXPECT_EQ(Key("Panel", "DirectionX"), "-1");
    EXPECT_EQ(Key("Panel", "Height"), "240");
    EXPECT_EQ(Gauge().DirectionX(), 0);  // the preview faces up
    t.Command4.UserClick();  // Small
    EXPECT_EQ(t.Preview().Height(), 2175);
    Save();
    EXPECT_EQ(Key("Panel", "Height"), "145");
    EXPECT_EQ(Key("Panel", "Width"), "145");
    EXPECT_EQ(Key("Panel", "Top"), "262");
    EXPECT_EQ(t.Preview().Height(), 7680);  // shown as large as its area allows again
    EXPECT_EQ(Gauge().RenderHeight(), 512);
    EXPECT_EQ(Gauge().ControlHeight(), 145);

    t.cboGauges.SetText("Copy");
    Save();
    EXPECT_TRUE(fs::exists(GaugePath("Copy")));
    EXPECT_EQ(Key("Meta", "GaugeName", "Copy"), "Dial");
    EXPECT_EQ(modEditor::FindComboEntry("copy", t.cboGauges), -1);  // the list is not filled again
}

TEST_F(MainWindow_, AGaugeThatCannotBeReadIsNeverSavedOverItsFile) {
    WriteFile(GaugePath("Broken"), "[Meta]\r\nAnnulars=many\r\n");
    frmTest& t = Start(StateFile("Test", "panel1 - Main panel", "Broken"));
    EXPECT_EQ(ui.Last().text.substr(0, 29), "Gauge file could not be read:");
    EXPECT_FALSE(editor::G().GaugeRunning);
    Save();
    EXPECT_EQ(ReadFile(GaugePath("Broken")), "[Meta]\r\nAnnulars=many\r\n");
    EXPECT_EQ(t.RenewCount(), 1);
}

TEST_F(MainWindow_, FrameCounterShowsTheBestFullSecondAndNeverGoesDown) {
    frmTest& t = Start();
    loop.Advance(900);
    EXPECT_EQ(t.Text1.Text(), "0");
    loop.Advance(1200);
    int best = std::stoi(t.Text1.Text());
    EXPECT_GE(best, 55);
    EXPECT_LE(best, 64);
    editor::G().FrameIntervalMs = 100;  // a slower loop from now on: the best count stays
    editor::G().GaugeRunning = true;
    loop.Advance(3000);
    EXPECT_GE(std::stoi(t.Text1.Text()), best);
}

TEST_F(MainWindow_, CameraSlidersMoveTheCameraAndSaveKeepsIt) {
    frmTest& t = Start();
    t.SliderX.UserSetValue(-100);
    EXPECT_EQ(Gauge().CameraPositionX(), -100.0f);
    EXPECT_EQ(t.txtX.Text(), "-100");
    t.SliderY.UserSetValue(-100);  // the top end
    EXPECT_EQ(Gauge().CameraPositionY(), 100.0f);
    EXPECT_EQ(t.txtY.Text(), "100");
    Save();
    EXPECT_EQ(Key("Meta", "CameraPositionX"), "-100");
    EXPECT_EQ(Key("Meta", "CameraPositionY"), "100");
    EXPECT_EQ(t.SliderY.Value(), -100);
    // Reset puts the camera at the centre until the renew reads the file's camera again.
    t.Command3.UserClick();
    EXPECT_EQ(Gauge().CameraPositionX(), 0.0f);
    loop.DoEvents();
    EXPECT_EQ(Gauge().CameraPositionX(), -100.0f);
}

TEST_F(MainWindow_, ClosingTheWindowPressesExit) {
    frmTest& t = Start();
    fs::remove(root / "Control.cfg");
    t.UserClose();
    EXPECT_EQ(editor::G().EndedWith, 0);
    EXPECT_TRUE(fs::exists(root / "Control.cfg"));
}

TEST_F(MainWindow_, ExitWritesTheStateFile) {
    frmTest& t = Start();
    t.chkTransp.SetValue(forms::vbChecked);
    Edit().SSTab1.UserSelectTab(3);
    t.Command1.UserClick();
    EXPECT_EQ(editor::G().EndedWith, 0);
    std::string state = ReadFile(root / "Control.cfg");
    EXPECT_NE(state.find("Transparent, 1 \r\nTab, 3 \r\n"), std::string::npos) << state;
    EXPECT_NE(state.find("Gauge,Dial\r\n"), std::string::npos);
}

// The stagger dialog opens just above the button that opened it, centred across it.
TEST_F(MainWindow_, TheStaggerDialogOpensOverItsButton) {
    frmTest& t = Start();
    frmInput& d = Forms::Get<frmInput>();
    const forms::ScreenRect button = forms::RectOf(t.cmdStagger);
    EXPECT_EQ(d.Top() + d.Height(), button.top);
    EXPECT_EQ(d.Left() + d.Width() / 2, button.left + button.width / 2);
    EXPECT_GT(button.top, t.Top() + t.cmdStagger.Top());  // below the main window's caption
}

TEST_F(MainWindow_, StaggerShiftsEveryCheckedGroupOrNothing) {
    frmTest& t = Start();
    frmInput& d = Forms::Get<frmInput>();
    EXPECT_EQ(d.txtStaggerX.Text(), "0");
    d.chkElement(0).SetValue(forms::vbChecked);
    d.txtStaggerX.SetText("1.5");
    d.txtStaggerY.SetText("x");
    d.cmdOK.UserClick();
    EXPECT_EQ(ui.Last().text, "Parameter value outside boundaries");
    EXPECT_EQ(ui.Last().title, "Orbicon");
    Gauge().ScaleID(0);
    EXPECT_EQ(Gauge().ScaleOriginX(), 0.0f);  // nothing moved
    d.txtStaggerY.SetText("-2");
    d.chkElement(1).SetValue(forms::vbChecked);
    d.txtStaggerX.SetText("1.5");
    Gauge().CaptionID(1);
    Gauge().CaptionX(0.1);
    d.txtStaggerX.SetText("0");
    d.txtStaggerX.SetText("1.5");
    d.cmdOK.UserClick();
    EXPECT_FALSE(Forms::IsLoaded<frmInput>());
    Gauge().CaptionID(1);
    EXPECT_EQ(Gauge().CaptionX(), 1.5 + 0.1);
    Save();
    EXPECT_EQ(Key("Scale0", "ScaleOriginX"), "1.5");
    EXPECT_EQ(Key("Scale0", "ScaleOriginY"), "-2");
    EXPECT_EQ(Key("Scale1", "ScaleOriginX"), "4.5");
    EXPECT_EQ(Key("Scale1", "ScaleOriginY"), "2");
    EXPECT_EQ(Key("Icon0", "IconX"), "0");  // icons were not checked
    EXPECT_EQ(Key("Caption1", "CaptionX"), "1.6");  // not 1.60000000149012

    // Stagger... saves whether the dialog was left by OK or Cancel.
    Gauge().CaptionID(0);
    Gauge().Caption("CHANGED");
    t.cmdStagger.UserClick();
    Forms::Get<frmInput>().cmdCancel.UserClick();
    EXPECT_EQ(Key("Caption0", "Caption"), "CHANGED");
}

}  // namespace
