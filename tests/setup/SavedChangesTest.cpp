// What the set-up dialogs' saves change in the files of a copy of the sample cockpit, set up by
// the panel program's own instrument routines and flown for a few display cycles (the flight
// director on, needles and rings turned, the panel's frame colour and frame setting applied):
// after one change in a dialog, only the keys that follow from that change differ.
#include <fstream>
#include <set>

#include "SetupFixture.h"
#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelSetupStore.h"
#include "platform/win32/ProfileDocument.h"
#include "setup/frmAGauge.h"
#include "setup/frmSetup.h"
#include "setup/frmXY.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/UntouchedColourDialog.h"
#include "tests/support/UntouchedFontDialog.h"

namespace {

using setuptest::SetupFixture;

using testsupport::ChangedKeys;
using testsupport::FolderSnapshot;
using testsupport::UntouchedFontDialog;

// The lines that differ between two texts of a .cfg record.
std::set<std::string> ChangedLines(const std::string& before, const std::string& after) {
    std::set<std::string> a, changed;
    for (size_t p = 0, e; p < before.size(); p = e + 1)
        a.insert(before.substr(p, (e = before.find('\n', p)) - p));
    for (size_t p = 0, e; p < after.size(); p = e + 1) {
        const std::string line = after.substr(p, (e = after.find('\n', p)) - p);
        if (!a.count(line)) changed.insert(line);
        if (e == std::string::npos) break;
    }
    return changed;
}

using Keys = std::set<std::string>;

// A key of an ini text.
std::string ValueIn(const std::string& text, const char* section, const char* key) {
    const win32::ProfileDocument d(text);
    const std::string* v = d.Value(section, key);
    return v ? *v : "<missing>";
}

class SavedChanges : public SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        instruments::Install();
        // The 2D gauges as the other fixtures set them up; the 3D flight instruments by the
        // program's own routines.
        panel::Svc().Instruments.InitMisc = [](panel::PanelGauge g) {
            panel::thin::InitGauge2D(g, "Init Misc: ");
        };
        panel::Svc().Instruments.InitRadio = [](panel::PanelGauge g) {
            panel::thin::InitGauge2D(g, "Init Radio: ");
        };
        instruments::SetRenderHook([](UserVistrel&) {});
        PrepareFolder();
        LoadPanel();
        Fly();
    }
    void TearDown() override {
        instruments::SetRenderHook({});
        SetupFixture::TearDown();
    }
    // What a group of tests changes in the sample folder before the panel is loaded and flown.
    virtual void PrepareFolder() {}
    // A few display cycles of the simulator stand-in's cruise, the flight director on.
    void Fly() {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                         "/tests/simlink/fixtures/fs_cruise.point.frame");
        std::string frame, token;
        while (in >> token) frame += token + " ";
        panel::FrameIntakeActions actions;
        ASSERT_TRUE(panel::TakeFrame(frame, panel::State(), {}, actions));
        panel::State().FdSwitch = 1;
        panel::State().FdBank = 3;
        for (int cycle = 0; cycle < 4; ++cycle) {
            instruments::DisplayAcf(Panel(), panel::State());
            instruments::DisplayNav(Panel(), panel::State());
        }
    }
    frmLocate& Open(panel::PanelGauge g) {
        frmLocate* d = Select(g);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    frmAGauge& Settings(frmLocate& d) {
        d.cmdAdvanced.UserClick();
        frmAGauge* s = forms::Forms::Peek<frmAGauge>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    std::string File(const std::string& name) const { return GaugeFile(name); }
};

// The attitude gauge after a flight: the panel has given it its frame colour, taken its frame
// picture away (the panel shows no frames), switched the director bars on and turned them. The
// instrument set-up shows the gauge's own frame picture, and a change of width saves the size.
TEST_F(SavedChanges, SaveGaugeWritesWhatTheUserChangedOnly) {
    panel::PanelGauge hori(Panel().Hori);
    UserVistrel& v = *hori.Vistrel();
    v.NeedleID(1);
    ASSERT_TRUE(v.NeedleOn());
    ASSERT_EQ(vb::CStr(hori.Get("FramePicture")), "");
    ASSERT_EQ(v.FrameColor(), panel::State().Colors.FrameDay);
    const std::string before = File("Hori.ini");
    const float panelWidth = Panel().Width(), panelHeight = Panel().Height();

    frmLocate& d = Open(hori);
    EXPECT_EQ(d.chkFrameImage.Value(), forms::vbChecked);
    EXPECT_EQ(d.txtFrameImage.Text(), dir.Native("Imagery/Frames/round_bezel.png"));
    d.sldGaugeSize.UserSetValue(125);
    d.cmdExit.UserClick();
    ASSERT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(ChangedKeys(before, File("Hori.ini")), (Keys{"Panel.Height", "Panel.Width"}));
    EXPECT_EQ(ValueIn(File("Hori.ini"), "Panel", "Width"), "125");
    // The panel window keeps the size the settings give it, after a reload too.
    EXPECT_EQ(Panel().Width(), panelWidth);
    EXPECT_EQ(Panel().Height(), panelHeight);
    forms::Forms::Unload<frmPanel>();
    forms::Forms::Unload<frmSetup>();
    forms::Forms::Get<frmSetup>();
    EXPECT_EQ(Panel().Width(), shell::G().ClientSettings.PanelWidth);
    EXPECT_EQ(Panel().Height(), shell::G().ClientSettings.PanelHeight);
    EXPECT_EQ(Panel().Width(), panelWidth);
}

// The frame picture box says what the file holds; what the user makes of it is saved. The
// panel's frame colour becomes the gauge's own only while "Gauge frame colour" is ticked.
TEST_F(SavedChanges, TheFramePictureAndTheFrameColour) {
    panel::PanelGauge hori(Panel().Hori);
    std::string before = File("Hori.ini");
    frmLocate& d = Open(hori);
    d.chkFrameImage.UserClick();  // off
    d.cmdExit.UserClick();
    std::string after = File("Hori.ini");
    EXPECT_EQ(ChangedKeys(before, after), (Keys{"Frame.FramePicture"}));
    EXPECT_EQ(ValueIn(after, "Frame", "FramePicture"), "");

    panel::SetupStore().chkFrameCol = 1;
    before = after;
    Open(hori).cmdExit.UserClick();
    after = File("Hori.ini");
    EXPECT_EQ(ChangedKeys(before, after), (Keys{"Frame.FrameColor"}));
    EXPECT_EQ(ValueIn(after, "Frame", "FrameColor"), std::to_string(panel::State().Colors.FrameDay));

    // Cancel writes nothing.
    before = after;
    frmLocate& again = Open(hori);
    again.sldGaugeSize.UserSetValue(90);
    again.cmdCancel.UserClick();
    EXPECT_EQ(File("Hori.ini"), before);
}

// One change in the flight instrument settings, then Save Gauge: only the keys of that change.
TEST_F(SavedChanges, FlightInstrumentSettingsSaveTheKeysTheyChanged) {
    struct Case {
        const char* gauge;
        std::function<void(frmAGauge&, win32::ScriptedUi&)> change;
        Keys changed;
    } cases[] = {
        {"Hori",
         [](frmAGauge& s, win32::ScriptedUi& ui) {
             ui.AnswerColor(0x00FF8000);
             s.clrSKy.UserMouseUp(forms::vbLeftButton, 0, 1, 1);
         },
         {"Tic18.TicColor"}},
        {"Asi",
         [](frmAGauge& s, win32::ScriptedUi& ui) {
             ui.AnswerColor(255);
             s.clrNeedle.UserMouseUp(forms::vbLeftButton, 0, 1, 1);
         },
         {"Needle0.NeedleColor"}},
        {"Alti",
         [](frmAGauge& s, win32::ScriptedUi&) { s.txtName.UserSetText("ALTITUDE"); },
         {"Caption1.Caption", "Caption1.CaptionLength"}},
        {"Asi", [](frmAGauge& s, win32::ScriptedUi&) { s.txtVne.UserSetText("170"); },
         {"Annular2.AnnularStopValue", "Annular3.AnnularStartValue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const std::string file = std::string(c.gauge) + ".ini", before = File(file);
        frmLocate& d = Open(Panel().colAcfGauges.Find(c.gauge));
        frmAGauge& s = Settings(d);
        c.change(s, ui);
        s.cmdExit.UserClick();
        ASSERT_TRUE(d.Visible());
        d.cmdExit.UserClick();
        EXPECT_EQ(ChangedKeys(before, File(file)), c.changed);
    }
}

// A 2D gauge's record: the line the change is in, no other.
TEST_F(SavedChanges, A2DRecordKeepsTheLinesNotChanged) {
    panel::PanelGauge readout(Panel().dgN1(0));
    const std::string before = File("dgN11.cfg");
    frmLocate& d = Open(readout);
    d.sldFont.UserSetValue(11);
    d.cmdExit.UserClick();
    EXPECT_EQ(ChangedLines(before, File("dgN11.cfg")), (Keys{"\"FontSize: \",11\r"}));
}

// With "Repeat for next engines" the other engine's file gets the same change, and only that.
TEST_F(SavedChanges, RepeatGivesTheOtherEngineTheSameChangeOnly) {
    const std::string one = File("N11.ini"), two = File("N12.ini");
    frmLocate& d = Open(panel::PanelGauge(Panel().N1(0)));
    d.sldFrameSize.UserSetValue(20);
    d.chkRepeat.UserClick();
    d.cmdExit.UserClick();
    EXPECT_EQ(ChangedKeys(one, File("N11.ini")), (Keys{"Frame.FramePicScale"}));
    EXPECT_EQ(ChangedKeys(two, File("N12.ini")), (Keys{"Frame.FramePicScale"}));
    // The slider's 20 is 0.2, as the gauge keeps it: no digits of its binary fraction.
    for (const char* file : {"N11.ini", "N12.ini"})
        EXPECT_EQ(ValueIn(File(file), "Frame", "FramePicScale"), "0.2") << file;
}

// The panel set-up's OK writes the box the user changed; with an offset, the batch save moves
// every gauge and writes nothing else of them.
TEST_F(SavedChanges, PanelSetupWritesTheChangedBoxesAndTheMovedPlaces) {
    std::string before = PanelFile();
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    // This build's panel holds one single instrument: the airspeed indicator is kept.
    for (int16_t box : {2, 3, 5}) s.chkGa(box).UserClick();
    s.chkNGauge(3).UserClick();
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(ChangedKeys(before, PanelFile()),
              (Keys{"Gauges.Alti", "Gauges.Turnc", "Gauges.Verti", "Gauges.AdfInd"}));

    before = PanelFile();
    const std::string asi = File("Asi.ini"), hori = File("Hori.ini"), dg = File("dgN11.cfg");
    s.Show();
    s.txtX.UserSetText("5");
    s.cmdOK.UserClick();
    EXPECT_EQ(PanelFile(), before);
    EXPECT_EQ(ChangedKeys(asi, File("Asi.ini")), (Keys{"Panel.Left"}));
    EXPECT_EQ(ChangedKeys(hori, File("Hori.ini")), (Keys{"Panel.Left"}));
    EXPECT_EQ(ChangedLines(dg, File("dgN11.cfg")).size(), 1u);
    EXPECT_EQ(std::stoi(ValueIn(File("Asi.ini"), "Panel", "Left")),
              std::stoi(ValueIn(asi, "Panel", "Left")) + 5);
}

// The font dialog of the instrument set-up opens on the gauge's own face and style, Arial here
// being only a substitute's name (Liberation Sans); OK with nothing changed, then Save Gauge,
// leaves every file as it was, a size between whole points included. A change of style writes
// that key only; Cancel writes nothing.
TEST_F(SavedChanges, TheFontDialogChangesOnlyWhatTheUserChanged) {
    struct Case {
        const char* gauge;
        std::function<void(frmLocate&)> use;
        Keys changed;
    } cases[] = {
        {"PFD",  // Arial 6.2 points, bold
         [](frmLocate& d) {
             UntouchedFontDialog untouched;
             win32::UiScope scope(untouched);
             d.cmdSetFont.UserClick();
             const win32::FontChoice& asked = *untouched.Last().font;
             EXPECT_EQ(asked.face, "Arial");
             EXPECT_TRUE(asked.bold);
         },
         {}},
        {"Hori",  // Arial 9 points, bold
         [this](frmLocate& d) {
             win32::FontChoice plain{"Arial", 9};
             ui.AnswerFont(plain);
             d.cmdSetFont.UserClick();
         },
         {"Cockpits/Generic/gauges1/Hori.ini: Font0.FontBold"}},
        {"Hori",
         [this](frmLocate& d) {
             ui.AnswerFont(std::nullopt);
             d.cmdSetFont.UserClick();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        const FolderSnapshot before(dir.Root());
        frmLocate& d = Open(Panel().GaugeByName(c.gauge));
        c.use(d);
        d.cmdExit.UserClick();
        EXPECT_EQ(before.ChangesSince(), c.changed);
    }
}

// Cancel of the colour dialog and of the backlight depth keep the backlight as it was.
TEST_F(SavedChanges, CancelledBacklightColourAndDepthChangeNothing) {
    shell::PanelLightingSettings& l = shell::G().PanelLighting;
    l.BacklightColor = 0;
    l.BacklightDepth = 40;
    frmLocate& d = Open(Panel().Asi);
    ui.AnswerColor(std::nullopt);
    d.Backlighting(2).UserClick();
    EXPECT_EQ(l.BacklightColor, 0);
    ui.AnswerText("");
    d.Backlighting(1).UserClick();
    EXPECT_EQ(l.BacklightDepth, 40);
    EXPECT_EQ(ui.History().size(), 2u);  // the two dialogs, no message
    ui.AnswerColor(0x00FF00);
    d.Backlighting(2).UserClick();
    EXPECT_EQ(l.BacklightColor, 0x00FF00);
    d.cmdCancel.UserClick();
}

// The sample panel ticks five single instruments together: OK with nothing changed closes and
// writes nothing, as does Return in the freshly opened dialog, which has a box in hand (not
// "Add").
TEST_F(SavedChanges, OkWithNothingChangedOnTheSamplePanelWritesNothing) {
    const FolderSnapshot before(dir.Root());
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(ui.History().empty());

    s.Show();
    // The control the keyboard starts on: the first in the tab order that can take the focus.
    auto reachable = [](const forms::Control* c) {
        using K = forms::ControlKind;
        const K k = c->Kind();
        if (!(k == K::CheckBox || k == K::CommandButton || k == K::TextBox || k == K::ComboBox ||
              k == K::OptionButton || k == K::ListBox || k == K::Slider) ||
            !c->TabStop() || !c->EffectivelyEnabled())
            return false;
        for (; c; c = dynamic_cast<const forms::Control*>(c->Parent()))
            if (!c->Visible()) return false;
        return true;
    };
    forms::Control* first = nullptr;
    for (forms::Control* c : s.AllControls())
        if (reachable(c) && (!first || c->TabIndex() < first->TabIndex())) first = c;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->Kind(), forms::ControlKind::CommandButton) << first->Name();
    first->UserFocus();
    s.UserKeyDown(13, 0);
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// Cancel puts the boxes back as the dialog showed them: the next OK with nothing changed writes
// nothing, and no file of an "Add" is left.
TEST_F(SavedChanges, PanelSetupCancelChangesNothing) {
    const FolderSnapshot before(dir.Root());
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    s.chkGa(0).UserClick();  // ASI off
    s.cmdAddCustom.UserClick();
    s.chkFGauge(4).UserClick();
    s.cmdCancel.UserClick();
    s.Show();
    EXPECT_EQ(s.chkGa(0).Value(), forms::vbChecked);
    EXPECT_FALSE(s.chkFGauge.Exists(4));
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// The colour dialog opens on the colour it edits, and OK without a change hands it back: every
// colour box of the flight instrument settings, the panel set-up's swatches and the backlight's
// colour leave every file, and the backlight, as they were.
TEST_F(SavedChanges, AnUntouchedColourDialogChangesNothing) {
    testsupport::UntouchedColourDialog untouched;
    win32::UiScope scope(untouched);
    shell::PanelLightingSettings& l = shell::G().PanelLighting;
    l.BacklightColor = 0;
    const FolderSnapshot before(dir.Root());
    for (const char* name : {"Asi", "Hori", "Alti"}) {
        SCOPED_TRACE(name);
        frmLocate& d = Open(Panel().colAcfGauges.Find(name));
        frmAGauge& s = Settings(d);
        for (forms::Label* box :
             {&s.clrVs, &s.clrVfe, &s.clrVno, &s.clrVne, &s.clrBlue, &s.clrNeedle, &s.clrTics,
              &s.clrInd, &s.clrTas, &s.clrMach, &s.clrName, &s.clrSKy, &s.clrEarth}) {
            const int32_t shown = box->BackColor();
            const size_t dialogs = untouched.History().size();
            box->UserMouseUp(forms::vbLeftButton, 0, 1, 1);
            if (untouched.History().size() == dialogs) continue;  // a box this kind does not use
            EXPECT_EQ(untouched.Last().color, shown) << box->Name();
            EXPECT_EQ(box->BackColor(), shown) << box->Name();
        }
        s.cmdExit.UserClick();
        d.Backlighting(2).UserClick();
        EXPECT_EQ(untouched.Last().color, 0);
        d.cmdExit.UserClick();
    }
    EXPECT_EQ(l.BacklightColor, 0);
    frmSetup& setup = forms::Forms::Get<frmSetup>();
    setup.Show();
    for (forms::Label* swatch :
         {&setup.clrPanel, &setup.clrNight, &setup.clrFrame, &setup.clrGauge})
        swatch->UserClick();
    setup.cmdOK.UserClick();
    EXPECT_FALSE(setup.Visible());
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// OK on a needle's sensitivity curve with nothing moved, then OK and Save Gauge: the gauge's
// file stays as it was (no curve switched on, no slopes fitted again).
TEST_F(SavedChanges, AnUntouchedOkOnTheSensitivityCurveKeepsTheFile) {
    for (panel::PanelGauge g : {panel::PanelGauge(Panel().Asi), panel::PanelGauge(Panel().Alti)}) {
        SCOPED_TRACE(g.Name());
        const FolderSnapshot before(dir.Root());
        frmLocate& d = Open(g);
        frmAGauge& s = Settings(d);
        s.cmdSens.UserClick();
        frmXY* curve = forms::Forms::Peek<frmXY>();
        ASSERT_NE(curve, nullptr);
        curve->cmdOK.UserClick();
        EXPECT_FALSE(curve->Visible());
        s.cmdExit.UserClick();  // the settings' OK
        d.cmdExit.UserClick();  // Save Gauge
        EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
        EXPECT_EQ(before.ChangesSince(), Keys{});
    }
}

// The close box of each gauge dialog is its Cancel: the sensitivity editor's goes back to the
// settings, the settings' to the instrument set-up, whose own ends the dialog; every edit is put
// back, no file changes, and the next press on a gauge opens the dialog again.
TEST_F(SavedChanges, TheCloseBoxOfEachGaugeDialogIsCancel) {
    const FolderSnapshot before(dir.Root());
    panel::PanelGauge asi(Panel().Asi);
    const float width = asi.Width();
    frmLocate& d = Open(asi);
    d.sldGaugeSize.UserSetValue(static_cast<int32_t>(width) + 20);
    frmAGauge& s = Settings(d);
    ui.AnswerColor(255);
    s.clrNeedle.UserMouseUp(forms::vbLeftButton, 0, 1, 1);
    s.cmdSens.UserClick();
    frmXY* curve = forms::Forms::Peek<frmXY>();
    ASSERT_NE(curve, nullptr);
    curve->UserClose();
    EXPECT_FALSE(curve->Visible());
    EXPECT_EQ(forms::Forms::Peek<frmAGauge>(), &s);
    s.UserClose();
    EXPECT_EQ(forms::Forms::Peek<frmAGauge>(), nullptr);
    ASSERT_EQ(forms::Forms::Peek<frmLocate>(), &d);
    EXPECT_TRUE(d.Visible());
    d.UserClose();
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
    EXPECT_EQ(Panel().Tag(), "0");
    EXPECT_EQ(asi.Width(), width);
    UserVistrel& v = *asi.Vistrel();
    v.NeedleID(0);
    EXPECT_NE(v.NeedleColor(), 255);
    EXPECT_EQ(before.ChangesSince(), Keys{});
    // The panel takes presses again.
    frmLocate* again = Select(panel::PanelGauge(Panel().Hori));
    ASSERT_NE(again, nullptr);
    again->UserClose();
}

// The panel set-up's close box is its Cancel: the form stays loaded with the panel it built, the
// boxes go back, the panel window keeps its place and size, and nothing is written.
TEST_F(SavedChanges, ThePanelSetupsCloseBoxIsCancel) {
    const FolderSnapshot before(dir.Root());
    const float left = Panel().Left(), top = Panel().Top(), width = Panel().Width(),
                height = Panel().Height();
    frmPanel* panel = &Panel();
    frmSetup& s = forms::Forms::Get<frmSetup>();
    for (int pass = 0; pass < 2; ++pass) {
        s.Show();
        EXPECT_EQ(s.chkGa(0).Value(), forms::vbChecked);
        s.chkGa(0).UserClick();
        s.UserClose();
        ASSERT_EQ(forms::Forms::Peek<frmSetup>(), &s);
        EXPECT_FALSE(s.Visible());
    }
    EXPECT_EQ(forms::Forms::Peek<frmPanel>(), panel);
    EXPECT_EQ(panel->Left(), left);
    EXPECT_EQ(panel->Top(), top);
    EXPECT_EQ(panel->Width(), width);
    EXPECT_EQ(panel->Height(), height);
    EXPECT_EQ(before.ChangesSince(), Keys{});
}

// The sample panel's own instruments stand together: with four of them taken off and OK'd, the
// four come back together, and the panel file is as it was.
TEST_F(SavedChanges, TheSamplePanelsOwnInstrumentsComeBackTogether) {
    const FolderSnapshot before(dir.Root());
    frmSetup& s = forms::Forms::Get<frmSetup>();
    const std::string panel = "Cockpits/Generic/panel1.ini: Gauges.";
    for (int pass = 0; pass < 2; ++pass) {
        s.Show();
        for (int16_t box : {2, 3, 5}) s.chkGa(box).UserClick();
        s.chkNGauge(3).UserClick();
        s.cmdOK.UserClick();
        ASSERT_FALSE(s.Visible()) << (ui.History().empty() ? "" : ui.Last().text);
        const Keys offThenOn[] = {
            {panel + "Alti", panel + "Turnc", panel + "Verti", panel + "AdfInd"}, {}};
        EXPECT_EQ(before.ChangesSince(), offThenOn[pass]);
    }
    EXPECT_TRUE(ui.History().empty());
}

// A gauge added and ticked: its key and its own file, named as itself (its face too) and placed
// apart; every other file as it was. Unticked again, it goes as it came: its key, its file and its
// box, so that the folder is as it was before the Add. So does a label.
TEST_F(SavedChanges, AnAddedGaugeCanBePlacedAndTakenOff) {
    const FolderSnapshot before(dir.Root());
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    for (int16_t box : {2, 3, 5}) s.chkGa(box).UserClick();
    s.chkNGauge(3).UserClick();
    s.cmdAddCustom.UserClick();
    s.chkFGauge(4).UserClick();
    s.cmdOK.UserClick();
    ASSERT_FALSE(s.Visible()) << testing::PrintToString(ui.History().size());
    const std::string panel = "Cockpits/Generic/panel1.ini: Gauges.";
    EXPECT_EQ(before.ChangesSince(),
              (Keys{panel + "Alti", panel + "Turnc", panel + "Verti", panel + "AdfInd",
                    panel + "Custom3", "Cockpits/Generic/gauges1/Custom3.ini (new)"}));
    EXPECT_EQ(ValueIn(File("Custom3.ini"), "Meta", "GaugeName"), "Custom 3");
    EXPECT_EQ(ValueIn(File("Custom3.ini"), "Caption0", "Caption"), "CUSTOM 3");
    EXPECT_EQ(ValueIn(File("Custom3.ini"), "Caption0", "CaptionLength"), "8");
    EXPECT_NE(ValueIn(File("Custom3.ini"), "Panel", "Top"), ValueIn(File("Custom2.ini"), "Panel", "Top"));

    const FolderSnapshot afterOne(dir.Root());
    s.Show();
    ASSERT_TRUE(s.chkFGauge(4).Enabled());
    s.chkFGauge(4).UserClick();
    s.cmdOK.UserClick();
    ASSERT_FALSE(s.Visible());
    EXPECT_EQ(afterOne.ChangesSince(),
              (Keys{panel + "Custom3", "Cockpits/Generic/gauges1/Custom3.ini (gone)"}));
    EXPECT_EQ(Key("Gauges", "Custom3"), "");
    EXPECT_FALSE(s.chkFGauge.Exists(4));

    // A label: added, ticked, OK; unticked, OK.
    for (bool tick : {true, false}) {
        s.Show();
        if (tick) s.cmdAddLabel.UserClick();
        ASSERT_TRUE(s.chkCLabel.Exists(2));
        s.chkCLabel(2).UserClick();
        s.cmdOK.UserClick();
        ASSERT_FALSE(s.Visible());
    }
    EXPECT_FALSE(s.chkCLabel.Exists(2));
    const Keys offFour = {panel + "Alti", panel + "Turnc", panel + "Verti", panel + "AdfInd"};
    EXPECT_EQ(before.ChangesSince(), offFour);
}

}  // namespace

namespace {

// Every kind the flight instrument settings know, on the sample cockpit's own gauge (or the
// repository's, for the kinds the sample panel does not show): the dialog shows the elements
// that play the roles its rows name, so OK with nothing changed leaves the file as it is.
class SampleKinds : public SavedChanges {
  protected:
    void PrepareFolder() override {
        std::string panel = PanelFile();
        for (const char* kind :
             {"AltAsi", "AInd", "RadAlt", "CntInd", "Vor1", "Vor2", "Volts", "Amps"}) {
            std::filesystem::copy_file(
                dir.Native(std::string("Repository/Generic/") + kind + ".ini"),
                dir.Native(std::string("Cockpits/Generic/gauges1/") + kind + ".ini"),
                std::filesystem::copy_options::overwrite_existing);
            const std::string off = std::string("\r\n") + kind + "=0\r\n";
            const size_t at = panel.find(off);
            ASSERT_NE(at, std::string::npos) << kind;
            panel.replace(at, off.size(), std::string("\r\n") + kind + "=1\r\n");
        }
        dir.Write("Cockpits/Generic/panel1.ini", panel);
    }
};

TEST_F(SampleKinds, OkWithNothingChangedLeavesEveryKindsFileAsItIs) {
    std::set<std::string> kinds;
    for (panel::GaugeCollection* c :
         {&Panel().colGlassGauges, &Panel().colAcfGauges, &Panel().colNavGauges})
        for (panel::PanelGauge g : *c) {
            if (!g.Vistrel() || !g.Enabled()) continue;
            SCOPED_TRACE(g.Name());
            const std::string file = g.Name() + ".ini", before = File(file);
            frmLocate& d = Open(g);
            if (!d.cmdAdvanced.Enabled()) {
                d.cmdCancel.UserClick();
                continue;
            }
            frmAGauge& s = Settings(d);
            if (g.Name() == "Hori") {
                EXPECT_EQ(s.clrSKy.BackColor(), 0xC47026);    // the sky's blue
                EXPECT_EQ(s.clrEarth.BackColor(), 0x26507A);  // the ground's brown
            }
            s.cmdExit.UserClick();
            d.cmdExit.UserClick();
            EXPECT_EQ(ChangedKeys(before, File(file)), Keys{});
            kinds.insert(g.Name());
        }
    EXPECT_EQ(kinds, (Keys{"AInd", "AdfInd", "AltAsi", "Alti",    "Amps",   "Asi",   "CDU",   "CntInd",
                           "Clock1", "DirInd", "FlapInd", "HSInd",  "Hori",   "RadAlt", "Turnc",
                           "Verti", "Volts",  "Vor1",    "Vor2",   "WetComp"}));
    // Every element a kind's rows address is in its sample file.
    for (const std::string& line : Log())
        EXPECT_EQ(line.rfind("Flight instrument settings: ", 0), std::string::npos) << line;
}

}  // namespace

namespace {

// Every command of the set-up dialogs that writes a file, by every way in (its button, Return in
// the dialog, the instrument set-up's menu): the files written are those of the gauge or the
// panel the dialog names, each only in the keys of the change made, compared byte for byte with
// the copy of the sample folder before the command.
TEST_F(SavedChanges, EveryWayToSaveWritesTheNamedFileOnly) {
    using Step = std::function<void()>;
    const auto returnIn = [](forms::Form& f, forms::Control& c) {
        c.UserFocus();
        f.UserKeyDown(13, 0);
    };
    const auto sized = [this](int width) {
        return [this, width] {
            frmLocate& d = Open(Panel().Hori);
            d.sldGaugeSize.UserSetValue(static_cast<int16_t>(width));
        };
    };
    const auto untick = [](frmSetup& s) { s.chkGa(2).UserClick(); };
    const Keys hori{"Cockpits/Generic/gauges1/Hori.ini: Panel.Height",
                    "Cockpits/Generic/gauges1/Hori.ini: Panel.Width"};
    const Keys vne{"Cockpits/Generic/gauges1/Asi.ini: Annular2.AnnularStopValue",
                   "Cockpits/Generic/gauges1/Asi.ini: Annular3.AnnularStartValue"};
    const Keys panel{"Cockpits/Generic/panel1.ini: Gauges.Alti"};
    struct Case {
        const char* way;
        Step steps;
        Keys changed;
    } cases[] = {
        {"Save Gauge, its button",
         [&] {
             sized(125)();
             forms::Forms::Peek<frmLocate>()->cmdExit.UserClick();
         },
         hori},
        {"Save Gauge, Return on the size slider",
         [&] {
             sized(130)();
             frmLocate& d = *forms::Forms::Peek<frmLocate>();
             returnIn(d, d.sldGaugeSize);
         },
         hori},
        {"the flight instrument settings' OK by Return, then Save Gauge",
         [&] {
             frmLocate& d = Open(Panel().Asi);
             frmAGauge& s = Settings(d);
             s.txtVne.UserSetText("171");
             returnIn(s, s.txtVne);
             d.cmdExit.UserClick();
         },
         vne},
        {"Panel setup, OK",
         [&] {
             frmSetup& s = forms::Forms::Get<frmSetup>();
             s.Show();
             untick(s);
             s.cmdOK.UserClick();
         },
         panel},
        {"Panel setup, Return on the box changed",
         [&] {
             frmSetup& s = forms::Forms::Get<frmSetup>();
             s.Show();
             untick(s);
             returnIn(s, s.chkGa(2));
         },
         panel},
        {"Panel setup from the instrument set-up's menu, then OK",
         [&] {
             frmLocate& d = Open(Panel().Hori);
             d.Gauge(4).UserClick();
             frmSetup& s = *forms::Forms::Peek<frmSetup>();
             EXPECT_TRUE(s.Visible());
             untick(s);
             s.cmdOK.UserClick();
         },
         panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const FolderSnapshot before(dir.Root());
        c.steps();
        EXPECT_EQ(before.ChangesSince(), c.changed);
        EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
        if (frmSetup* s = forms::Forms::Peek<frmSetup>()) {
            EXPECT_FALSE(s->Visible());
        }
    }
}

}  // namespace
