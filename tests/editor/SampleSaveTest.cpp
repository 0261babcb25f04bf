// The editor on a copy of the sample program folder, as a user edits the sample gauges: after
// each step every file of the folder is compared with what it was, and only the keys of the
// user's change differ.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "editor/frmInput.h"
#include "editor/modEditor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/UntouchedColourDialog.h"
#include "tests/support/UntouchedFontDialog.h"

namespace {

using editortest::EditorTest;
using editortest::StateFile;
using testsupport::FolderSnapshot;
using testsupport::UntouchedFontDialog;
using Keys = std::set<std::string>;
namespace fs = std::filesystem;

class SampleSave : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        CopySample();
    }
    // The sample's folders as shipped, over what a step wrote.
    void CopySample() {
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder : {"Cockpits", "GBmp", "Imagery"}) {
            fs::remove_all(root / folder);
            fs::copy(data / folder, root / folder, fs::copy_options::recursive);
        }
    }
    // The editor started on a sample gauge; the snapshot is taken once it shows, with the
    // state file it wrote at start.
    frmEdit& Open(const std::string& gauge, frmEdit::Tab tab) {
        Start(StateFile("Generic", "panel1 - Main panel", gauge));
        before.emplace(root);
        Edit().SSTab1.UserSelectTab(tab);
        return Edit();
    }
    Keys Changed() const { return before->ChangesSince(); }
    // The editor ended, for the next Open.
    void Close() {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        editor::ResetGlobals();
    }
    static std::string Key(const std::string& gauge, const std::string& key) {
        return "Cockpits/Generic/gauges1/" + gauge + ".ini: " + key;
    }

    std::optional<FolderSnapshot> before;
};

TEST_F(SampleSave, ANeedleColourAppliedAndSavedChangesThatKeyAlone) {
    frmEdit& e = Open("Asi", frmEdit::kTabNeedle);
    e.txtNeedle(9).SetText("255");
    ASSERT_TRUE(e.ApplyNeedle());
    Save();
    EXPECT_EQ(Changed(), Keys{Key("Asi", "Needle0.NeedleColor")});
}

// The caption's empty right edge, an empty caption, its place on the panel and its size stay as
// the file has them when nothing is changed, after a Reset too; the preview shows the gauge
// larger than its panel size.
TEST_F(SampleSave, ASaveWithoutAChangeLeavesTheFileAsItIs) {
    for (const char* gauge : {"Asi", "Alti", "Clock1"}) {
        SCOPED_TRACE(gauge);
        frmEdit& e = Open(gauge, frmEdit::kTabCaption);
        EXPECT_GT(MainWindow().Preview().Height(), 15 * 100);
        ASSERT_TRUE(e.ApplyCaption());
        Save();
        MainWindow().Command3.UserClick();  // Reset
        loop.DoEvents();
        Save();
        EXPECT_EQ(Changed(), Keys{});
        Close();
    }
}

// Cancel of the colour dialog on a "none" swatch leaves the colour at none (-1): the caption
// keeps no background and the tic labels none.
TEST_F(SampleSave, ACancelledColourDialogOnNoneChangesNothing) {
    frmEdit& e = Open("Verti", frmEdit::kTabCaption);
    ASSERT_EQ(e.clrCaption(1).Caption(), "none");
    ui.AnswerColor(std::nullopt);
    e.clrCaption(1).UserClick();
    EXPECT_EQ(e.txtCaption(5).Text(), "-1");
    EXPECT_EQ(e.clrCaption(1).Caption(), "none");
    ASSERT_TRUE(e.ApplyCaption());
    e.SSTab1.UserSelectTab(frmEdit::kTabTic);
    ASSERT_EQ(e.clrTic(2).Caption(), "none");
    ui.AnswerColor(std::nullopt);
    e.clrTic(2).UserClick();
    EXPECT_EQ(e.txtTic(14).Text(), "-1");
    ASSERT_TRUE(e.ApplyTic());
    Save();
    EXPECT_EQ(Changed(), Keys{});
    // A colour chosen there is written.
    ui.AnswerColor(0x0000FF);
    Edit().SSTab1.UserSelectTab(frmEdit::kTabCaption);
    Edit().clrCaption(1).UserClick();
    ASSERT_TRUE(Edit().ApplyCaption());
    Save();
    EXPECT_EQ(Changed(), Keys{Key("Verti", "Caption0.CaptionBackColor")});
}

// The Font tab's dialog opens on the font's own face and style, Arial being only a substitute's
// name here; OK with nothing changed, then Apply, leaves every file as it was, a size between
// whole points included (the glass display's 6.2). A change of style writes that key alone.
TEST_F(SampleSave, TheFontDialogChangesOnlyWhatTheUserChanged) {
    frmEdit& e = Open("PFD", frmEdit::kTabFont);
    ASSERT_EQ(e.txtFont(1).Text(), "6.2");
    {
        UntouchedFontDialog untouched;
        win32::UiScope scope(untouched);
        e.cmdSetFont.UserClick();
        ASSERT_TRUE(untouched.Last().font.has_value());
        EXPECT_EQ(untouched.Last().font->face, "Arial");
        EXPECT_TRUE(untouched.Last().font->bold);
    }
    e.SaveFonts.UserClick();
    loop.DoEvents();
    EXPECT_EQ(Changed(), Keys{});
    win32::FontChoice plain{"Arial", 6};
    ui.AnswerFont(plain);
    Edit().cmdSetFont.UserClick();
    Edit().SaveFonts.UserClick();
    loop.DoEvents();
    EXPECT_EQ(Changed(), Keys{Key("PFD", "Font0.FontBold")});
}

// The colour dialog opens on the swatch's colour, and OK without a change hands it back: every
// swatch of every tab, the "none" ones included, then Apply and Save, leave the files as they
// were (the vertical speed indicator's white needle stays white).
TEST_F(SampleSave, AnUntouchedColourDialogChangesNothing) {
    frmEdit& e = Open("Verti", frmEdit::kTabNeedle);
    testsupport::UntouchedColourDialog untouched;
    win32::UiScope scope(untouched);
    const struct {
        frmEdit::Tab tab;
        forms::ControlArray<forms::Label>* swatches;
        std::function<bool()> apply;
    } tabs[] = {
        {frmEdit::kTabCaption, &e.clrCaption, [&e] { return e.ApplyCaption(); }},
        {frmEdit::kTabTic, &e.clrTic, [&e] { return e.ApplyTic(); }},
        {frmEdit::kTabAnnular, &e.clrAnnular, [&e] { return e.ApplyAnnular(); }},
        {frmEdit::kTabNeedle, &e.clrNeedle, [&e] { return e.ApplyNeedle(); }},
        {frmEdit::kTabHub, &e.clrHub, [&e] { return e.ApplyHub(); }},
        {frmEdit::kTabFrame, &e.clrFrame, [&e] { return e.ApplyFrame(); }},
        {frmEdit::kTabBack, &e.clrBack, [&e] { return e.ApplyBack(); }},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        e.SSTab1.UserSelectTab(t.tab);
        for (forms::Label* swatch : t.swatches->Elements()) {
            const int32_t shown = swatch->BackColor();
            const std::string said = swatch->Caption();
            swatch->UserClick();
            // A swatch that shows no colour of the gauge's (a system colour) opens on dark blue.
            const bool plain = shown >= 0 && shown <= 0xFFFFFF;
            EXPECT_EQ(untouched.Last().color, plain ? shown : win32::RGB(0, 0, 128))
                << swatch->Name() << swatch->Index();
            EXPECT_EQ(swatch->Caption(), said);
        }
        EXPECT_TRUE(t.apply());
    }
    Save();
    EXPECT_EQ(Changed(), Keys{});
}

// A value the user did not move is written as it was read: opening a tab (whose sliders show
// the element's place in steps of 1/40), clicking into and out of each of its boxes (which
// round a typed number to 4 decimals), then Apply and Save, leave the file as it was.
TEST_F(SampleSave, ValuesNotMovedAreSavedAsRead) {
    const struct {
        const char* gauge;
        frmEdit::Tab tab;
        bool (frmEdit::*apply)();
    } cases[] = {
        {"CDU", frmEdit::kTabCaption, &frmEdit::ApplyCaption},  // CaptionY -15.30769231
        // ScaleOriginY 0.4656194149, ScaleStopAngle 6.283185307, ScaleClipMax 203.613283
        {"PFD", frmEdit::kTabScale, &frmEdit::ApplyScale},
        {"Asi", frmEdit::kTabScale, &frmEdit::ApplyScale},  // ScaleStartAngle 0.523598775598299
        {"PFD", frmEdit::kTabIcon, &frmEdit::ApplyIcon},
        {"Asi", frmEdit::kTabNeedle, &frmEdit::ApplyNeedle},
        {"Asi", frmEdit::kTabTic, &frmEdit::ApplyTic},
        {"Asi", frmEdit::kTabAnnular, &frmEdit::ApplyAnnular},
        {"Asi", frmEdit::kTabBack, &frmEdit::ApplyBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " tab " + std::to_string(c.tab));
        frmEdit& e = Open(c.gauge, c.tab);
        std::vector<forms::TextBox*> boxes;
        for (forms::Control* ctl : e.AllControls())
            if (auto* box = dynamic_cast<forms::TextBox*>(ctl);
                box && box->Visible() && box->EffectivelyEnabled())
                boxes.push_back(box);
        for (forms::TextBox* box : boxes) box->UserFocus();
        Edit().SSTab1.UserSelectTab(frmEdit::kTabGlobal);
        Edit().SSTab1.UserSelectTab(c.tab);
        EXPECT_TRUE((Edit().*c.apply)());
        Save();
        EXPECT_EQ(Changed(), Keys{});
        Close();
    }
}

// Every tab's Apply button pressed on every gauge of the sample, with nothing touched, and the
// gauge saved, twice over: every file stays as it was read (a tic ring's start at -90 degrees
// is still -90, not -89.9999999999999 growing with each run).
TEST_F(SampleSave, AnUntouchedApplyOfEveryTabWritesEveryGaugeAsRead) {
    const std::pair<frmEdit::Tab, forms::CommandButton frmEdit::*> applies[] = {
        {frmEdit::kTabCaption, &frmEdit::SaveCaptions},
        {frmEdit::kTabScale, &frmEdit::SaveScales},
        {frmEdit::kTabTic, &frmEdit::SaveTics},
        {frmEdit::kTabAnnular, &frmEdit::SaveAnnulars},
        {frmEdit::kTabNeedle, &frmEdit::SaveNeedles},
        {frmEdit::kTabBug, &frmEdit::SaveBugs},
        {frmEdit::kTabIcon, &frmEdit::SaveIcons},
        {frmEdit::kTabHub, &frmEdit::SaveHubs},
        {frmEdit::kTabFont, &frmEdit::SaveFonts},
        {frmEdit::kTabFrame, &frmEdit::SaveFrame},
        {frmEdit::kTabBack, &frmEdit::SaveBack},
        {frmEdit::kTabGlobal, &frmEdit::Command19},
    };
    int gauges = 0;
    for (const char* panel : {"panel1 - Main panel", "panel2 - Cessna glass"}) {
        const fs::path folder = root / "Cockpits" / "Generic" /
                                (std::string("gauges") + std::string(panel).substr(5, 1));
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".ini") names.insert(e.path().stem().string());
        for (const std::string& gauge : names) {
            SCOPED_TRACE(gauge);
            ++gauges;
            Start(StateFile("Generic", panel, gauge));
            ASSERT_EQ(MainWindow().cboGauges.Text(), gauge);
            before.emplace(root);
            const size_t boxes = ui.History().size();
            for (int run = 0; run < 2; ++run) {
                for (const auto& [tab, apply] : applies) {
                    Edit().SSTab1.UserSelectTab(tab);
                    (Edit().*apply).UserClick();
                    loop.DoEvents();
                }
                Save();
            }
            EXPECT_EQ(ui.History().size(), boxes) << ui.Last().text;
            EXPECT_EQ(Changed(), Keys{});
            Close();
        }
    }
    EXPECT_GE(gauges, 30);  // the whole sample, not a folder missed
}

// Another panel chosen while a gauge is on show brings up the gauge that panel's list shows,
// so that a Save writes that gauge into its own file: the altimeter never lands in the Cessna
// panel's PFD.ini. A panel with no gauges listed keeps the gauge on show, which a Save under
// the name of a file of that panel leaves alone; under a new name it is a copy there.
TEST_F(SampleSave, AnotherPanelChosenShowsItsGaugeAndASaveWritesNoOtherFile) {
    Open("Alti", frmEdit::kTabCaption);
    frmTest& t = MainWindow();
    ASSERT_EQ(t.cboSub.List(1), "panel2 - Cessna glass");
    t.cboSub.UserSelect(1);
    loop.DoEvents();
    EXPECT_EQ(t.cboGauges.Text(), "PFD");
    EXPECT_EQ(Gauge().Family() + " " + Gauge().GaugeName(), "Cessna Primary Flight Display");
    Save();
    EXPECT_EQ(Changed(), Keys{});
    // An edit now goes into the Cessna PFD's own file, and there alone.
    t.Command4.UserClick();  // Small: the PFD's panel size
    loop.DoEvents();
    Save();
    EXPECT_EQ(Changed(), (Keys{"Cockpits/Generic/gauges2/PFD.ini: Panel.Height",
                               "Cockpits/Generic/gauges2/PFD.ini: Panel.Width"}));

    // Back on the main panel, then a panel without gauges (its folder emptied): the altimeter
    // stays on show; a Save under the name of a gauge file there (typed) is refused.
    Close();
    Open("Alti", frmEdit::kTabCaption);
    fs::rename(root / "Cockpits" / "Generic" / "gauges2" / "PFD.ini",
               root / "Cockpits" / "Generic" / "gauges2" / "PFD.kept");
    MainWindow().cboSub.UserSelect(1);
    loop.DoEvents();
    EXPECT_EQ(MainWindow().cboGauges.Text(), "");
    fs::rename(root / "Cockpits" / "Generic" / "gauges2" / "PFD.kept",
               root / "Cockpits" / "Generic" / "gauges2" / "PFD.ini");
    MainWindow().cboGauges.UserSetText("PFD");
    Save();
    EXPECT_EQ(Changed(), Keys{});
    EXPECT_NE(ui.Last().text.find("The gauge on show is not PFD"), std::string::npos)
        << ui.Last().text;
    MainWindow().cboGauges.UserSetText("AltiCopy");
    Save();
    EXPECT_EQ(Changed(), Keys{"Cockpits/Generic/gauges2/AltiCopy.ini (new)"});
}

// Every command that writes a gauge file, by every way in (the button, Return, the property
// window's Apply, the stagger dialog; a name typed into the gauge list's text or chosen from its
// pop-up): the files written are the file of the gauge the window shows and names, or a new
// one of the name typed, never another gauge's file. Return on a listed name brings that gauge
// up, as its choice from the pop-up does.
TEST_F(SampleSave, EveryWayToSaveWritesTheGaugeOnShowOrANewFileOnly) {
    using Step = std::function<void(frmTest&, frmEdit&)>;
    const Step small = [](frmTest& t, frmEdit&) { t.Command4.UserClick(); };
    const Step saveButton = [](frmTest& t, frmEdit&) { t.cmdSave.UserClick(); };
    const Step returnInList = [](frmTest& t, frmEdit&) {
        t.cboGauges.SetFocus();
        t.UserKeyDown(13, 0);
    };
    const auto type = [](const char* name) {
        return Step([name](frmTest& t, frmEdit&) { t.cboGauges.UserSetText(name); });
    };
    const Step needleColour = [](frmTest&, frmEdit& e) {
        e.SSTab1.UserSelectTab(frmEdit::kTabNeedle);
        e.txtNeedle(9).SetText("255");
        e.SaveNeedles.UserClick();
    };
    const Step globalApply = [](frmTest&, frmEdit& e) {
        e.SSTab1.UserSelectTab(frmEdit::kTabGlobal);
        e.txtGaugeName.SetText("Edited");
        e.Command19.UserClick();
    };
    // The dialog shows without a loop of its own here: Save follows at once, as after Cancel.
    const Step stagger = [](frmTest& t, frmEdit&) { t.cmdStagger.UserClick(); };
    const Keys size{Key("Asi", "Panel.Height"), Key("Asi", "Panel.Width")};
    const std::string refused = "The gauge on show is not Alti";
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* shown;  // the gauge on show afterwards
        const char* listed;  // the list's text
        Keys changed;
        std::string said;  // the start of the last box shown, when one is
    };
    const Step fromPopup = [](frmTest& t, frmEdit&) {
        t.cboGauges.UserSelect(modEditor::FindComboEntry("Alti", t.cboGauges));
    };
    const Case cases[] = {
        // name, steps, gauge on show, list's text, files changed, box shown
        {"Save button", {small, saveButton}, "Asi", "Asi", size, ""},
        {"Return in the list's text", {small, returnInList}, "Asi", "Asi", size, ""},
        {"Return on the name on show typed in another case", {small, type("asi"), returnInList},
         "asi", "asi", size, ""},
        {"Return on a listed name", {small, type("Alti"), returnInList}, "Alti", "Alti", {}, ""},
        {"a Global-tab edit, then Return on a listed name",
         {globalApply, type("Verti"), returnInList}, "Verti", "Verti", {}, ""},
        {"a listed name from the pop-up", {small, fromPopup}, "Alti", "Alti", {}, ""},
        {"Save button on a listed name typed", {small, type("Alti"), saveButton}, "Asi", "Alti",
         {}, refused},
        {"Needles tab's Apply on a listed name typed", {type("Alti"), needleColour}, "Asi", "Alti",
         {}, refused},
        {"Stagger... on a listed name typed", {type("Alti"), stagger}, "Asi", "Alti", {}, refused},
        {"Stagger...", {small, stagger}, "Asi", "Asi", size, ""},
        {"Needles tab's Apply", {needleColour}, "Asi", "Asi",
         Keys{Key("Asi", "Needle0.NeedleColor")}, ""},
        {"a new name typed, then Return", {small, type("AsiCopy"), returnInList}, "AsiCopy",
         "AsiCopy", Keys{"Cockpits/Generic/gauges1/AsiCopy.ini (new)"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmEdit& e = Open("Asi", frmEdit::kTabCaption);
        frmTest& t = MainWindow();
        ui.Clear();
        for (const Step& step : c.steps) {
            step(t, *forms::Forms::Peek<frmEdit>());
            loop.DoEvents();
        }
        (void)e;
        EXPECT_EQ(Changed(), c.changed);
        EXPECT_EQ(t.cboGauges.Text(), c.listed);
        // The gauge on show is the file of that name (found as the editor finds it, in any case).
        const fs::path file = win32::Path::Native(win32::App::Path() +
                                                  "\\Cockpits\\Generic\\gauges1\\" +
                                                  c.shown + ".ini");
        EXPECT_EQ(Gauge().GaugeName(),
                  win32::GetPrivateProfileString("Meta", "GaugeName", "", file.string()));
        if (c.said.empty())
            EXPECT_TRUE(ui.History().empty()) << ui.Last().text;
        else
            EXPECT_EQ(ui.Last().text.substr(0, c.said.size()), c.said);
        Close();
        CopySample();
    }
}

// An element added and the last one removed again, of every kind by its count box (each step
// saves): the gauge file is back byte for byte, so the removed element leaves no section behind.
TEST_F(SampleSave, AnElementAddedAndRemovedLeavesTheFileAsItWas) {
    for (int kind = 0; kind < editor::kKinds; ++kind) {
        const auto tab = static_cast<frmEdit::Tab>(kind);
        frmEdit& e = Open("Asi", tab);
        SCOPED_TRACE(e.SSTab1.TabCaption(tab));
        forms::TextBox& count = e.CountBox(static_cast<editor::Kind>(kind));
        const int n = std::stoi(count.Text());
        count.UserSetText(std::to_string(n + 1));
        loop.DoEvents();
        EXPECT_FALSE(Changed().empty());
        count.UserSetText(std::to_string(n));
        loop.DoEvents();
        EXPECT_EQ(Changed(), Keys{});
        Close();
        CopySample();
    }
}

// The stagger dialog's close box is its Cancel: nothing moves, and the save after it writes
// nothing. The property window has no close box; one the window system gives it anyway leaves it
// open.
TEST_F(SampleSave, TheCloseBoxesChangeNothing) {
    Open("Asi", frmEdit::kTabCaption);
    frmInput& d = forms::Forms::Get<frmInput>();
    for (int16_t group : {0, 1, 2}) d.chkElement(group).SetValue(forms::vbChecked);
    d.txtStaggerX.SetText("1.5");
    d.UserClose();
    EXPECT_FALSE(forms::Forms::IsLoaded<frmInput>());
    Save();
    frmEdit& shown = Edit();
    shown.UserClose();
    EXPECT_EQ(forms::Forms::Peek<frmEdit>(), &shown);
    EXPECT_TRUE(shown.Visible());
    Save();
    EXPECT_EQ(Changed(), Keys{});
}

}  // namespace
