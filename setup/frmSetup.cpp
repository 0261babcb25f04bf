/*
 * Runs the dialog that sets up a whole instrument panel: the gauges and labels it shows, its
 * colours, its border and frame options and the position offsets of its gauges. Handlers set by
 * WireEvents carry a change from a control into the shared setup store and, for some options, into
 * the live panel state; TakeStore carries the store back to the controls. Loading resets the store
 * and BuildPanel reads the panel file, after which Form_Activate takes a snapshot that Cancel
 * restores. OK checks the input, writes the files, rebuilds the panel from them and hides the
 * dialog, which stays loaded with its boxes for the next opening.
 */
#include "setup/frmSetup.h"

#include <algorithm>

#include "panel/GaugeSaves.h"
#include "panel/Init3DGauge.h"
#include "panel/PanelLoader.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "setup/PanelPalette.h"
#include "setup/SetupFiles.h"
#include "setup/frmAGauge.h"
#include "setup/frmLocate.h"
#include "setup/frmSetupLayout.h"
#include "setup/frmSetupOpening.h"
#include "shell/MainWindowPort.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace {

panel::PanelSetupStore& Store() {
    return panel::SetupStore();
}

// The values index the swatch and list arrays in SwatchClicked and the array of OwnColours, so all
// of them must keep this order.
enum ColourList { kPanelList, kNightList, kFrameList, kGaugeList };

}  // namespace

namespace setup {

// Entry 0 of each palette list is the user's own colour. These are pointers into the live palette,
// so writing through one changes what ColourPicked reads for index 0.
std::array<win32::ColorRef*, 4> OwnColours() {
    shell::PaletteColors& p = shell::G().Palette;
    return {&p.PanelDayColors[0], &p.PanelNightColors[0], &p.FrameDayColors[0],
            &p.GaugeDayColors[0]};
}

}  // namespace setup

using setup::OwnColours;

frmSetup::frmSetup() : forms::Form("frmSetup") {
    BuildLayout();
    WireEvents();
}

frmSetup::~frmSetup() = default;

// An array's position here is its key elsewhere: StoreBoxes(a) must return the matching store
// vector, TakeStore treats position 3 (chkFGauge) specially, and SaveSetup pairs the first nine
// with the panel's gauge collections. A new array has to be added at the same place in each.
std::array<frmSetup::Boxes*, 12> frmSetup::BoxArrays() {
    return {&chkGlass,  &chkGa,     &chkNGauge, &chkFGauge, &chkEGauge, &chkDGauge,
            &chkTGauge, &chkRGauge, &chkMgauge, &chkLabel,  &chkALabel, &chkCLabel};
}

std::vector<panel::SetupBox>& frmSetup::StoreBoxes(size_t array) {
    panel::PanelSetupStore& s = Store();
    std::vector<panel::SetupBox>* boxes[] = {
        &s.chkGlass,  &s.chkGa,     &s.chkNGauge, &s.chkFGauge, &s.chkEGauge, &s.chkDGauge,
        &s.chkTGauge, &s.chkRGauge, &s.chkMgauge, &s.chkLabel,  &s.chkALabel, &s.chkCLabel};
    // There is no range check: the index must come from a loop over BoxArrays, thus 0 to 11.
    return *boxes[array];
}

void frmSetup::WireEvents() {
    std::array<Boxes*, 12> arrays = BoxArrays();
    for (size_t a = 0; a < arrays.size(); ++a) {
        Boxes* boxes = arrays[a];
        // One handler serves a whole array and receives the index of the clicked box. The array
        // number is captured by value because the loop variable is gone by the time of a click.
        arrays[a]->Handle(&forms::CheckBox::Click, [this, a, boxes](int16_t i) {
            std::vector<panel::SetupBox>& store = StoreBoxes(a);
            // A box without an entry in the store is passed over instead of writing past the end
            // of the vector.
            if (static_cast<size_t>(i) < store.size())
                store[static_cast<size_t>(i)].Value = (*boxes)(i).Value();
        });
    }
    // The border choice goes to the store as the box value and, through SetShowBorder, as a plain
    // 1 or 0 to both the store and the panel state.
    chkBorder.Click = [this] {
        Store().chkBorder = chkBorder.Value();
        SetShowBorder(chkBorder.Value() == forms::vbChecked ? 1 : 0);
        panel::State().Setup.Border = chkBorder.Value();
    };
    chkBlack.Click = [this] {
        Store().chkBlack = chkBlack.Value();
        SetBlackCockpit(chkBlack.Value() == forms::vbChecked ? 1 : 0);
    };
    // FrameOn does not follow the click, unlike ShowBorder and BlackCockpit; SaveSetup sets it
    // once the file is written.
    chkFrame.Click = [this] {
        Store().chkFrame = chkFrame.Value();
        panel::State().Setup.Frame = chkFrame.Value();
    };
    chkFrameBitmap.Click = [this] { Store().chkFrameBitmap = chkFrameBitmap.Value(); };
    chkZero.Click = [this] { Store().chkZero = chkZero.Value(); };
    chkMaskCol.Click = [this] { Store().chkMaskCol = chkMaskCol.Value(); };
    // The list and swatch can be used only while the option is ticked; the colour already chosen
    // stays stored when it is unticked.
    chkFrameCol.Click = [this] {
        const bool on = chkFrameCol.Value() == forms::vbChecked;
        cboFrame.SetEnabled(on);
        clrFrame.SetEnabled(on);
        Store().chkFrameCol = chkFrameCol.Value();
        panel::State().Setup.FrameCol = chkFrameCol.Value();
    };
    chkGaugeCol.Click = [this] {
        const bool on = chkGaugeCol.Value() == forms::vbChecked;
        cboGauge.SetEnabled(on);
        clrGauge.SetEnabled(on);
        Store().chkGaugeCol = chkGaugeCol.Value();
        panel::State().Setup.GaugeCol = chkGaugeCol.Value();
    };
    cboPanel.Click = [this] { ColourPicked(kPanelList, cboPanel.ListIndex()); };
    cboNight.Click = [this] { ColourPicked(kNightList, cboNight.ListIndex()); };
    cboFrame.Click = [this] { ColourPicked(kFrameList, cboFrame.ListIndex()); };
    cboGauge.Click = [this] { ColourPicked(kGaugeList, cboGauge.ListIndex()); };
    clrPanel.Click = [this] { SwatchClicked(kPanelList); };
    clrNight.Click = [this] { SwatchClicked(kNightList); };
    clrFrame.Click = [this] { SwatchClicked(kFrameList); };
    clrGauge.Click = [this] { SwatchClicked(kGaugeList); };
    txtX.Change = [this] { OffsetChanged(txtX); };
    txtY.Change = [this] { OffsetChanged(txtY); };
    txtPanelName.Change = [this] { Store().txtPanelName = txtPanelName.Text(); };
    txtEng.Change = [this] { Store().txtEng = txtEng.Text(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdAddCustom.Click = [this] { cmdAddCustom_Click(); };
    cmdAddLabel.Click = [this] { cmdAddLabel_Click(); };
}

// --- the panel's colours ----------------------------------------------------------------------

void frmSetup::ColourPicked(int list, int16_t index) {
    // A list with nothing selected reports -1, which must not become an array index; the current
    // colours then stay.
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    shell::PaletteColors& p = shell::G().Palette;
    panel::PanelColors& c = panel::State().Colors;
    panel::PanelSetupStore& s = Store();
    frmPanel* panelWindow = forms::Forms::Peek<frmPanel>();
    switch (list) {
        case kPanelList:
            s.cboPanel = index;
            c.PanelDay = p.PanelDayColors[i];
            if (panelWindow) panelWindow->SetBackColor(c.PanelDay);
            clrPanel.SetBackColor(c.PanelDay);
            break;
        case kNightList:
            // The panel shows the night colour at once; the next load puts the day colour back.
            s.cboNight = index;
            // Painting the window with the night colour is why PutBackOpening also compares
            // PanelNight when it decides whether to repaint.
            c.PanelNight = p.PanelNightColors[i];
            if (panelWindow) panelWindow->SetBackColor(c.PanelNight);
            clrNight.SetBackColor(c.PanelNight);
            break;
        case kFrameList:
            s.cboFrame = index;
            // One index picks both frame colours, so the day and night arrays must run parallel.
            // The panel window is not repainted here, only the swatch.
            c.FrameDay = p.FrameDayColors[i];
            c.FrameNight = p.FrameNightColors[i];
            clrFrame.SetBackColor(c.FrameDay);
            break;
        default:
            // An index beyond the named gauge colours leaves before the store or the colours are
            // touched.
            if (i >= setup::kGaugeColourNames.size()) return;
            s.cboGauge = index;
            c.Gauge = p.GaugeDayColors[i];
            c.GaugeNight = p.GaugeNightColors[i];
            clrGauge.SetBackColor(c.Gauge);
            break;
    }
}

// The colour dialog; the chosen colour becomes the list's own colour, and the list shows
// "palette". Cancel leaves the list on the colour it named.
void frmSetup::SwatchClicked(int list) {
    forms::Label* swatches[] = {&clrPanel, &clrNight, &clrFrame, &clrGauge};
    forms::ComboBox* lists[] = {&cboPanel, &cboNight, &cboFrame, &cboGauge};
    forms::Label& swatch = *swatches[list];
    int32_t colour = swatch.BackColor();
    // The dialog starts on the swatch's colour and returns the choice in the same variable; on
    // false nothing has been changed yet.
    if (!modMain::ChooseBackColor(colour)) return;
    swatch.SetBackColor(colour);
    *OwnColours()[static_cast<size_t>(list)] = swatch.BackColor();
    // Passing through entry 1 makes entry 0 a new selection even if the list already stood there,
    // so ColourPicked runs again and takes up the own colour just written to the palette. The
    // colour must therefore be stored before these two lines.
    lists[list]->SetListIndex(1);
    lists[list]->SetListIndex(0);
}

// --- properties ---------------------------------------------------------------------------------

int16_t frmSetup::OffsetX() const {
    return static_cast<int16_t>(Store().OffsetX);
}
int16_t frmSetup::OffsetY() const {
    return static_cast<int16_t>(Store().OffsetY);
}
int16_t frmSetup::ShowBorder() const {
    return Store().ShowBorder;
}
// The store and the panel state each hold a copy of this flag; setting it here keeps the two
// equal.
void frmSetup::SetShowBorder(int16_t v) {
    Store().ShowBorder = v;
    panel::State().Setup.ShowBorder = v;
}
int16_t frmSetup::BlackCockpit() const {
    return Store().BlackCockpit;
}
void frmSetup::SetBlackCockpit(int16_t v) {
    Store().BlackCockpit = v;
    panel::State().Setup.BlackCockpit = v;
}
int16_t frmSetup::FrameOn() const {
    return Store().FrameOn;
}
// Only the store is written: this flag is not passed on to the panel state.
void frmSetup::SetFrameOn(int16_t v) {
    Store().FrameOn = v;
}

// --- load and activation ------------------------------------------------------------------------

void frmSetup::Form_Load() {
    // The lists must be filled before BuildPanel, because TakeStore selects entries in them by
    // index. The frame list shares the day colour names with the panel list.
    setup::FillColourList(cboGauge, setup::kGaugeColourNames);
    setup::FillColourList(cboPanel, setup::kDayColourNames);
    setup::FillColourList(cboFrame, setup::kDayColourNames);
    setup::FillColourList(cboNight, setup::kNightColourNames);
    chkGlass(2).SetEnabled(true);
    chkGlass(2).SetVisible(true);
    // A freshly loaded dialog starts from fresh boxes; a reload from OK keeps them.
    panel::ResetSetupStore();
    BuildPanel();
}

// Builds the panel from its file and shows it; the boxes then show what the file holds.
void frmSetup::BuildPanel() {
    bool success = false;
    panel::InitPanel(success, XRes, YRes);
    // The controls take over the store even when the panel could not be built, so the dialog
    // always shows what the store holds; only showing the window depends on success.
    TakeStore();
    if (!success) return;
    try {
        forms::Forms::Get<frmPanel>().Show();
    } catch (const vb::Error&) {
        // A panel window that cannot be shown stays hidden; the dialog goes on.
    }
}

// Copies the store into the controls, making boxes the design lacks. Setting a control can run its
// handler, which writes the same value back to the store, so the store must be complete before
// this is called.
void frmSetup::TakeStore() {
    panel::PanelSetupStore& s = Store();
    std::array<Boxes*, 12> arrays = BoxArrays();
    for (size_t a = 0; a < arrays.size(); ++a) {
        Boxes& boxes = *arrays[a];
        const std::vector<panel::SetupBox>& store = StoreBoxes(a);
        for (size_t i = 0; i < store.size(); ++i) {
            const int16_t index = static_cast<int16_t>(i);
            // Indexes run upwards, so a new box can take its place one spacing below the box
            // before it. Index 0 has no such neighbour and has to exist in the design.
            if (!boxes.Exists(index)) {
                // A custom box the panel file holds beyond the design's.
                forms::CheckBox& b = boxes.Load(index);
                // Array 3 counts its custom gauges from index 2 on, the others count from index 0:
                // index 4 becomes "Custom Gauge 3" in array 3 but "Custom Label 5" in a label
                // array.
                const bool gauge = a == 3;
                const int16_t n =
                    gauge ? static_cast<int16_t>(index - 1) : static_cast<int16_t>(index + 1);
                b.SetCaption((gauge ? "Custom Gauge " : "Custom Label ") + std::to_string(n));
                // The tag carries the gauge's name; SaveSetup uses it to find the gauges this box
                // shows or hides.
                b.SetTag(store[i].Tag);
                b.SetTop(boxes(static_cast<int16_t>(index - 1)).Top() + setup::layout::kSpacing);
                b.SetVisible(true);
            }
            // Only a stored 1 ticks the box; any other value counts as unticked.
            boxes(index).SetValue(store[i].Value == 1 ? forms::vbChecked : forms::vbUnchecked);
        }
    }
    auto select = [](forms::ComboBox& list, int16_t index) {
        modClient::SetComboIndex(list, index);
    };
    const shell::PaletteColors& p = shell::G().Palette;
    const panel::PanelColors& c = panel::State().Colors;
    select(cboNight, s.cboNight);
    select(cboPanel, s.cboPanel);
    select(cboFrame, s.cboFrame);
    select(cboGauge, s.cboGauge);
    // A negative index means that no list entry is selected; the swatch then shows the colour the
    // panel state holds. The panel swatch below follows the same rule.
    clrNight.SetBackColor(s.cboNight >= 0 ? p.PanelNightColors[static_cast<size_t>(s.cboNight)]
                                          : c.PanelNight);
    clrPanel.SetBackColor(s.cboPanel >= 0 ? p.PanelDayColors[static_cast<size_t>(s.cboPanel)]
                                          : c.PanelDay);
    clrFrame.SetBackColor(c.FrameDay);
    clrGauge.SetBackColor(c.Gauge);
    // All flags are read before the first box is set, so a handler that writes to the store during
    // these calls cannot alter a value still to be shown.
    const int16_t frameBitmap = s.chkFrameBitmap, frame = s.chkFrame, border = s.chkBorder,
                  black = s.chkBlack, gaugeCol = s.chkGaugeCol, frameCol = s.chkFrameCol,
                  mask = s.chkMaskCol;
    chkFrameBitmap.SetValue(frameBitmap == 1 ? 1 : 0);
    chkFrame.SetValue(frame == 1 ? 1 : 0);
    chkBorder.SetValue(border == 1 ? 1 : 0);
    chkBlack.SetValue(black == 1 ? 1 : 0);
    chkGaugeCol.SetValue(gaugeCol == 1 ? 1 : 0);
    chkFrameCol.SetValue(frameCol == 1 ? 1 : 0);
    chkMaskCol.SetValue(mask == 1 ? 1 : 0);
    // The boxes' handlers ran only for the boxes that changed: the lists follow the options.
    cboFrame.SetEnabled(chkFrameCol.Value() == 1);
    clrFrame.SetEnabled(chkFrameCol.Value() == 1);
    cboGauge.SetEnabled(chkGaugeCol.Value() == 1);
    clrGauge.SetEnabled(chkGaugeCol.Value() == 1);
    // Copies, because the Change handlers assign the box text to these same store strings while
    // SetText runs.
    const std::string name = s.txtPanelName, engines = s.txtEng;
    txtPanelName.SetText(name);
    // An empty engine count leaves the text box as it was.
    if (!engines.empty()) txtEng.SetText(engines);
}

// The dialog opens at the top of the window it was opened from (the main window, where it
// is now), centred on it and on the screen, with only the basic instruments to choose from.
void frmSetup::Form_Activate() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    // The last resort for placing the dialog: the saved main window position with the dialog's own
    // width. A recorded opener goes first, then the place of the loaded main window.
    forms::ScreenRect opener{static_cast<float>(s.MainLeft), static_cast<float>(s.MainTop), Width(),
                             0};
    if (opener_)
        opener = *opener_;
    else if (shell::MainWindowPort* main = shell::LoadedMainWindow())
        opener = main->Choices().Place;
    // The recorded opener counts for one activation only; a later one falls back to the main
    // window.
    opener_.reset();
    forms::PlaceCentredOn(*this, opener);
    SetTabs();
    // A snapshot still held means the user is coming back from another window. Taking a new one
    // then would make Cancel restore the half-edited state.
    const bool newOpening = !opened_;
    if (newOpening) {
        // Opened now (not back from another window): what Cancel puts back.
        opened_ = std::make_unique<Opening>(
            Opening{Store(), panel::State().Setup, panel::State().Colors, {}});
        const std::array<win32::ColorRef*, 4> own = OwnColours();
        // The own colours are kept by value, since the pointers lead to palette entries that
        // SwatchClicked overwrites.
        for (size_t i = 0; i < own.size(); ++i) opened_->own[i] = *own[i];
    }
    LimitGaugeBoxes();
    // An opening starts on the first box it offers, whichever button closed the dialog last
    // (the window would give the focus back to it, and a button with the focus is the one
    // Return presses): Return is OK, and Tab goes on through the boxes.
    if (newOpening)
        for (Boxes* boxes : BoxArrays())
            for (forms::CheckBox* b : boxes->Elements())
                if (b->Enabled() && b->Visible()) {
                    // The search follows the order of BoxArrays and stops at the first box that is
                    // enabled and visible; if there is none, the focus stays where it is.
                    b->SetFocus();
                    return;
                }
}

// Another window taking over while the dialog is still visible keeps the snapshot, so the next
// activation continues the same opening.
void frmSetup::Form_Deactivate() {
    // Hidden: the next showing is a new opening.
    if (!Visible()) opened_.reset();
}

// Restores the store, panel state and own palette colours first, then the controls from them.
// Without a snapshot it does nothing.
void frmSetup::PutBackOpening() {
    if (!opened_) return;
    const Opening was = *opened_;
    // Has to be worked out before the colours are restored below, when the difference would be
    // gone.
    const bool coloursMoved = panel::State().Colors.PanelDay != was.colours.PanelDay ||
                              panel::State().Colors.PanelNight != was.colours.PanelNight;
    Store() = was.store;
    panel::State().Setup = was.setup;
    panel::State().Colors = was.colours;
    const std::array<win32::ColorRef*, 4> own = OwnColours();
    for (size_t i = 0; i < own.size(); ++i) *own[i] = was.own[i];
    // The boxes "Add" made since go again.
    std::array<Boxes*, 12> arrays = BoxArrays();
    for (size_t a = 0; a < arrays.size(); ++a) {
        // The store is already restored, so its size is the number of boxes at the opening. With 4
        // then and 2 added since, UBound is 5 and the loop unloads 5 and 4.
        const int16_t kept = static_cast<int16_t>(StoreBoxes(a).size());
        for (int16_t i = arrays[a]->UBound(); i >= kept; --i)
            if (arrays[a]->Exists(i)) arrays[a]->Unload(i);
    }
    TakeStore();
    // The window returns to the day colour even if only the night colour was changed, because
    // picking that one had painted the panel with it.
    if (frmPanel* p = forms::Forms::Peek<frmPanel>(); p && coloursMoved)
        p->SetBackColor(was.colours.PanelDay);
}

// --- OK and Cancel ------------------------------------------------------------------------------

void frmSetup::cmdOK_Click() {
    // Nothing changed: nothing to write, and the panel stays as it is.
    if (!ChangedSinceOpening()) {
        // Cancel's path also shows the panel, clears the offsets and hides the dialog, so an
        // unchanged OK closes in the same way without writing files.
        cmdCancel_Click();
        return;
    }
    // A failed check returns with the dialog open and the snapshot kept, so the user can correct
    // the input or still cancel.
    if (!CheckSingleGauge()) return;
    if (!TakeOffsets()) return;
    panel::PanelSetupStore& s = Store();
    if (chkZero.Value() == forms::vbChecked) {
        const win32::MsgBoxResult answer = win32::MsgBox(
            "Do you want to reset positions of VISIBLE gauges to X=0, Y=0?\r\n"
            "Be sure to backup your panel folder first.",
            win32::MsgBoxButtons::YesNo, win32::MsgBoxIcon::Exclamation, "Reset visible gauges");
        if (answer == win32::MsgBoxResult::Yes) {
            // Yes keeps chkZero ticked, and that tick alone triggers the SaveBatch further down
            // although both offsets are now 0.
            s.OffsetX = s.OffsetY = 0;
        } else {
            // Declining drops only the reset: offsets typed in the X and Y boxes still count, and
            // the rest of the setup is saved.
            chkZero.SetValue(forms::vbUnchecked);
        }
    }
    if (!MakeCustomFiles()) {
        // Each way out after TakeOffsets clears the stored offsets, so a shift that was not
        // carried out does not linger until the next try.
        s.OffsetX = s.OffsetY = 0;
        return;
    }
    // The names are held back until SaveSetup has succeeded; DropKeys never runs after a failed
    // save.
    const std::vector<std::string> dropped = DropUntickedAdditions();
    if (!SaveSetup(XRes, YRes)) {
        // The old file is whole; the boxes keep the user's choices for another try.
        s.OffsetX = s.OffsetY = 0;
        return;
    }
    DropKeys(dropped);
    // Gauges are saved in bulk only for a reset or a shift: "5" in the X box gives 5 and runs it,
    // while "0" in both boxes with chkZero unticked skips it. It has to come before the panel
    // window is unloaded and its gauges are gone.
    if (chkZero.Value() == forms::vbChecked || vb::Val(txtX.Text()) != 0 ||
        vb::Val(txtY.Text()) != 0) {
        panel::SaveBatch();
        // Cleared in the store and in the boxes once used, so the next OK does not apply the same
        // shift a second time.
        s.OffsetX = s.OffsetY = 0;
        txtX.SetText("0");
        txtY.SetText("0");
        chkZero.SetValue(forms::vbUnchecked);
    }
    // The old window must go first, so that BuildPanel creates the gauges anew from the files just
    // written. The dialog itself is not reloaded, so its store is not reset.
    forms::Forms::Unload<frmPanel>();
    BuildPanel();
    if (shell::MainWindowPort* main = shell::LoadedMainWindow()) main->RunDisplayCycle(true);
    Hide();
    // Dropping the snapshot after hiding makes the next activation a new opening, and makes the
    // settings just saved the ones a later Cancel returns to.
    opened_.reset();
}

// The snapshot must be put back before it is released at the end. A panel that is not loaded is
// not created here.
void frmSetup::cmdCancel_Click() {
    PutBackOpening();
    if (frmPanel* p = forms::Forms::Peek<frmPanel>()) {
        try {
            p->Show();
        } catch (const vb::Error&) {
        }
    }
    chkZero.SetValue(forms::vbUnchecked);
    txtX.SetText("0");
    txtY.SetText("0");
    Store().OffsetX = Store().OffsetY = 0;
    if (shell::MainWindowPort* main = shell::LoadedMainWindow()) main->RunDisplayCycle(true);
    Hide();
    opened_.reset();
}

// --- the panel file -----------------------------------------------------------------------------

void frmSetup::ShowGaugeInCollection(const panel::GaugeCollection& collection,
                                     const std::string& name, int16_t value) {
    // The loop goes on after a match, so each gauge of that name in the collection is shown or
    // hidden. Hidden gauges are disabled as well.
    for (panel::PanelGauge g : collection) {
        if (g.Name() != name) continue;
        g.SetVisible(value != 0);
        g.SetEnabled(value != 0);
    }
}

// Writes the panel file first and changes the panel window only after that succeeded; on false the
// window and the flags below are untouched.
bool frmSetup::SaveSetup(float& XResPanel, float& YResPanel) {
    const shell::ClientSettingGlobals& settings = shell::G().ClientSettings;
    const std::string file = settings.CockpitFolder + settings.PanelFile + ".ini";
    try {
        Store().SaveSetup(XResPanel, YResPanel);
    } catch (const vb::Error&) {
        modMain::ReportSaveFailure("Panel setup", file);
        return false;
    }
    // What the file now says is what the panel shows.
    if (frmPanel* p = forms::Forms::Peek<frmPanel>()) {
        const panel::GaugeCollection* collections[] = {
            &p->colGlassGauges, &p->colAcfGauges,   &p->colNavGauges,
            &p->colFuelGauges,  &p->colEngGauges,   &p->colDigGauges,
            &p->colTapeGauges,  &p->colRadioGauges, &p->colMiscGauges};
        std::array<Boxes*, 12> arrays = BoxArrays();
        // The bound is the nine collections, not the twelve box arrays, so the three label arrays
        // at the end are left out.
        for (size_t a = 0; a < std::size(collections); ++a)
            for (forms::CheckBox* b : arrays[a]->Elements())
                ShowGaugeInCollection(*collections[a], b->Tag(), b->Value() == 1 ? 1 : 0);
        const std::string picture =
            settings.CockpitFolder + "frame" + setup::LastCharacter(settings.PanelFile) + ".bmp";
        // Without the tick or without the bitmap in the cockpit folder, the window keeps the
        // picture it has.
        if (chkFrameBitmap.Value() == forms::vbChecked && modMain::FileExists(picture))
            p->SetPicture(win32::Path::Native(picture));
    }
    const shell::PaletteColors& palette = shell::G().Palette;
    // With no gauge colour selected the index is -1 and the current gauge colours stay.
    if (cboGauge.ListIndex() >= 0) {
        const size_t i = static_cast<size_t>(cboGauge.ListIndex());
        panel::State().Colors.Gauge = palette.GaugeDayColors[i];
        panel::State().Colors.GaugeNight = palette.GaugeNightColors[i];
    }
    SetFrameOn(chkFrame.Value() == 1 ? 1 : 0);
    SetShowBorder(chkBorder.Value() == 1 ? 1 : 0);
    SetBlackCockpit(chkBlack.Value() == 1 ? 1 : 0);
    return true;
}

namespace setup {

// Fills the shell's function hooks, through which it can reach this dialog without knowing its
// class. They must be installed before the shell calls any of them.
void InstallShellServices() {
    shell::PanelWindowServices& p = shell::Panel();
    p.SetupForm = []() -> forms::Form& {
        frmSetup& f = forms::Forms::Get<frmSetup>();
        // Asked for from the window the user is in (the main window's "Panel setup"): the
        // dialog is that window's, and stays in front of it until it is closed.
        forms::Form* from = forms::Forms::ActiveForm();
        // The owner is set only while the dialog is hidden, and only to a window that has no owner
        // itself, so the dialog is never hung under another owned window or under itself.
        if (!f.Visible() && from && from != &f && !from->Owner()) f.SetOwner(from);
        return f;
    };
    // Returns null when the dialog is not loaded, whereas SetupForm above loads it on demand.
    p.LoadedSetupForm = []() -> forms::Form* { return forms::Forms::Peek<frmSetup>(); };
    p.UnloadSetupForm = [] {
        forms::Forms::Unload<frmSetup>();
        // The instrument set-up edits a gauge of the panel that goes: it goes with it, as its
        // Cancel (a reload while a dialog it opened is modal cannot come from the user).
        if (!forms::Forms::IsLoaded<frmAGauge>()) forms::Forms::Unload<frmLocate>();
    };
    p.EnableSetupEngines = [] {
        // Acts only on a loaded dialog, so that enabling the engine box does not itself load the
        // dialog and build a panel.
        if (frmSetup* f = forms::Forms::Peek<frmSetup>()) f->txtEng.SetEnabled(true);
    };
}

}  // namespace setup
