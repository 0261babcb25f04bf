// The editor on a copy of the sample program folder, as a user edits the sample gauges: after
// each step every file of the folder is compared with what it was, and only the keys of the
// user's change differ.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "editor/frmInput.h"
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
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder : {"Cockpits", "GBmp", "Imagery"})
            fs::copy(data / folder, root / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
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
