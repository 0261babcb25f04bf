#include "setup/frmSetup.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string_view>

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
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/win32/UiService.h"
#include "setup/PanelPalette.h"
#include "setup/SetupFiles.h"
#include "setup/frmAGauge.h"
#include "setup/frmLocate.h"
#include "shell/MainWindowPort.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace {

using std::string_view;

// The dialog's own colour, also behind its boxes.
constexpr int32_t kSetupBackColor = forms::RGB(180, 190, 203);

// The boxes' captions, exact as the user sees them.
constexpr string_view kGlass[] = {"PFD", "ND", "CDU"};
constexpr string_view kBasic[] = {"ASI",
                                  "AH",
                                  "Alt",
                                  "TC",
                                  "DI",
                                  "VSI",
                                  "Radar Alt",
                                  "AI",
                                  "All controls",
                                  "Clock",
                                  " Flaps",
                                  "Alt-Asi",
                                  "Brake Pressure",
                                  "Yoke indicator",
                                  "Rudder Indicator",
                                  "Aileron Trim Ind",
                                  "Rudder Trim Ind",
                                  "Suction",
                                  "Amps",
                                  "Volts",
                                  "Main Annunciator",
                                  "Prop Sync"};
constexpr string_view kNavigation[] = {"HSI", "VOR1", "VOR2", "ADF", "Wet Compass"};
constexpr string_view kFuel[] = {"Fuel Main +  Aux", "Fuel L/R + Cent", "Custom gauge 1"};
constexpr string_view kEngines[] = {
    "EGT",        "FFlow",     "Manifold",  "Oil Combi",    "RPM",    "N1",       "N2",
    "Eng status", "CHT",       "ITT",       "Prop RPM",     "Torque", "Gas Gen.", "Vibration",
    "Oil Temp",   "Oil Press", "Hyd Press", "Torq + Power", "Volts ", "Amps "};
constexpr string_view kDigits[] = {"Hyd P digit", "Hyd Q digit", "Oil Q digit",     "N1 digit",
                                   "N2 digit",    "EGT digit",   "FFlow digit",     "Oil P digit",
                                   "Oil T digit", "Vibr digit",  "Fuel Used digit", "Fuel T digit"};
constexpr string_view kTapes[] = {"EPR Tape",   "N1 Tape",    "N2 Tape",
                                  "EGT Tape",   "Oil P Tape", "Oil T Tape",
                                  "Oil Q Tape", "Vib Tape",   "Engine Ann."};
constexpr string_view kRadios[] = {"Comm 1",    "Nav1", "Nav2",    "ADF",   "XPND",
                                   "Jet stack", "DME",  "Markers", "Comm 2"};
constexpr string_view kMisc[] = {"Jet AutoPilot",    "Trim Indicator",   "Control lights bar",
                                 "GA Autopilot",     "Linear Flap Ind.", "Gear Indicator",
                                 "Flight Mode Ann.", "General Ann."};
constexpr string_view kLabels[] = {
    "N1",         "EGT",        "N2",    "FF/FU", "FUEL LB", "OIL P",      "OIL T",
    "OIL Q",      "VIB",        "HYD P", "HYD Q", "LBx1000", "separator1", "separator2",
    "separator3", "separator4", "EPR",   "OIL",   "FUEL",    "USED",       "T"};
constexpr string_view kActiveLabels[] = {"TOTFUEL", "GROSSWT", "TAT", "SAT", "XXX"};
constexpr string_view kCustomLabels[] = {"Custom label 1"};
constexpr string_view kColumnHeaders[] = {"Glass",
                                          "Basic",
                                          "Navigation",
                                          "Engines",
                                          "Digits",
                                          "Tapes",
                                          "Radio stack",
                                          "Misc",
                                          "EICAS/MFD Labels ",
                                          "Active Labels",
                                          "Glass panel separators"};

// The layout: columns of boxes, one row per box.
constexpr float kColumnLeft[] = {120, 2640, 4500, 6360, 8220, 10080, 11940};
constexpr float kColumnWidth = 1800;
constexpr float kLastColumnWidth = 2280;
constexpr float kFirstRow = 420;
constexpr float kRowHeight = 255;
constexpr int kRows = 23;
constexpr float kSpacing = 360;  // between boxes added at run time
constexpr float kButtonWidth = 1095;
constexpr float kAddWidth = 540;

float Row(int r) {
    return kFirstRow + kRowHeight * static_cast<float>(r);
}

// Where each box stands: column and row.
struct Place {
    int column;
    int row;
};
Place PlaceOf(size_t array, int16_t i) {
    switch (array) {
        case 0:
            return {0, i};
        case 1:
            return {1, i};
        case 2:
            return {0, 5 + i};
        case 3:
            return {0, 11 + i};
        case 4:
            return {2, i};
        case 5:
            return {3, i};
        case 6:
            return {3, 14 + i};
        case 7:
            return {4, i};
        case 8:
            return {4, 11 + i};
        case 9:
            // The four separators stand in a column of their own.
            if (i >= 12 && i <= 15) return {6, 11 + (i - 12)};
            return {5, i < 12 ? i : i - 4};
        case 10:
            return {6, i};
        default:
            return {6, 5 + i};
    }
}
// The column headers' rows.
constexpr Place kHeaderPlace[] = {{0, -1}, {1, -1}, {0, 4},  {2, -1}, {3, -1}, {3, 13},
                                  {4, -1}, {4, 10}, {5, -1}, {6, -1}, {6, 10}};

shell::MainWindowPort* Main() {
    return shell::LoadedMainWindow();
}

panel::PanelSetupStore& Store() {
    return panel::SetupStore();
}

std::string LastCharacter(const std::string& s) {
    return s.empty() ? std::string() : s.substr(s.size() - 1);
}

std::string GaugesFolder() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    return win32::App::Path() + "\\Cockpits\\" + s.CockpitName + "\\gauges" +
           LastCharacter(s.PanelFile) + "\\";
}

enum ColourList { kPanelList, kNightList, kFrameList, kGaugeList };

// The custom gauge and label boxes "Add" made in this run (gauges folder and tag), and the files
// OK made for them (paths as the program writes them): only those go again when their box is
// unticked; a box or a file the cockpit came with stays.
std::set<std::string>& AddedTags() {
    static std::set<std::string> tags;
    return tags;
}
std::set<std::string>& AddedFiles() {
    static std::set<std::string> files;
    return files;
}

// The text with each occurrence of `was` replaced by `now`.
std::string Renamed(std::string text, const std::string& was, const std::string& now) {
    for (size_t at = text.find(was); !was.empty() && at != std::string::npos;
         at = text.find(was, at + now.size()))
        text.replace(at, was.size(), now);
    return text;
}

}  // namespace

// What the dialog showed when it opened.
struct frmSetup::Opening {
    panel::PanelSetupStore store;
    panel::SetupOptions setup;
    panel::PanelColors colours;
    std::array<win32::ColorRef, 4> own;
};

namespace {

std::array<win32::ColorRef*, 4> OwnColours() {
    shell::PaletteColors& p = shell::G().Palette;
    return {&p.PanelDayColors[0], &p.PanelNightColors[0], &p.FrameDayColors[0],
            &p.GaugeDayColors[0]};
}

// A place on the panel window, in pixels, for a gauge of that size where it covers no shown
// gauge, searched row by row from the top left; nullopt when the window has none.
std::optional<std::pair<int, int>> FreePlace(double width, double height) {
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    if (!p || !(width > 0) || !(height > 0)) return std::nullopt;
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> taken;
    for (const panel::PanelGauge& g : p->AllGauges())
        if (g.Visible())
            taken.push_back({g.Left(), g.Top(), g.Left() + g.Width(), g.Top() + g.Height()});
    const double right = p->ScaleWidth() / 15, bottom = p->ScaleHeight() / 15;
    constexpr int kStep = 10;
    for (int y = 0; y + height <= bottom; y += kStep)
        for (int x = 0; x + width <= right; x += kStep) {
            bool free = true;
            for (const Box& b : taken)
                free = free && (x + width <= b.left || x >= b.right || y + height <= b.top ||
                                y >= b.bottom);
            if (free) return std::pair{x, y};
        }
    return std::nullopt;
}

}  // namespace

frmSetup::frmSetup() : forms::Form("frmSetup") {
    BuildLayout();
    WireEvents();
}

frmSetup::~frmSetup() = default;

std::array<frmSetup::Boxes*, 12> frmSetup::BoxArrays() {
    return {&chkGlass,  &chkGa,     &chkNGauge, &chkFGauge, &chkEGauge, &chkDGauge,
            &chkTGauge, &chkRGauge, &chkMgauge, &chkLabel,  &chkALabel, &chkCLabel};
}

std::vector<panel::SetupBox>& frmSetup::StoreBoxes(size_t array) {
    panel::PanelSetupStore& s = Store();
    std::vector<panel::SetupBox>* boxes[] = {
        &s.chkGlass,  &s.chkGa,     &s.chkNGauge, &s.chkFGauge, &s.chkEGauge, &s.chkDGauge,
        &s.chkTGauge, &s.chkRGauge, &s.chkMgauge, &s.chkLabel,  &s.chkALabel, &s.chkCLabel};
    return *boxes[array];
}

forms::CheckBox& frmSetup::AddBox(Boxes& boxes, int16_t index, std::string caption,
                                  std::string tag) {
    forms::CheckBox& b = boxes.Create(index);
    b.SetCaption(std::move(caption));
    b.SetTag(std::move(tag));
    b.SetBackColor(kSetupBackColor);
    return b;
}

void frmSetup::BuildLayout() {
    SetCaption("Panel setup");
    SetBorderStyle(3);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(kSetupBackColor);

    // The boxes take their keys from the store's design (the keys the loader reads).
    const panel::PanelSetupStore design;
    const std::vector<panel::SetupBox>* keys[] = {
        &design.chkGlass,  &design.chkGa,     &design.chkNGauge, &design.chkFGauge,
        &design.chkEGauge, &design.chkDGauge, &design.chkTGauge, &design.chkRGauge,
        &design.chkMgauge, &design.chkLabel,  &design.chkALabel, &design.chkCLabel};
    const std::vector<std::vector<string_view>> captions = {
        {std::begin(kGlass), std::end(kGlass)},
        {std::begin(kBasic), std::end(kBasic)},
        {std::begin(kNavigation), std::end(kNavigation)},
        {std::begin(kFuel), std::end(kFuel)},
        {std::begin(kEngines), std::end(kEngines)},
        {std::begin(kDigits), std::end(kDigits)},
        {std::begin(kTapes), std::end(kTapes)},
        {std::begin(kRadios), std::end(kRadios)},
        {std::begin(kMisc), std::end(kMisc)},
        {std::begin(kLabels), std::end(kLabels)},
        {std::begin(kActiveLabels), std::end(kActiveLabels)},
        {std::begin(kCustomLabels), std::end(kCustomLabels)}};
    std::array<Boxes*, 12> arrays = BoxArrays();
    for (size_t a = 0; a < arrays.size(); ++a) {
        for (size_t i = 0; i < captions[a].size(); ++i) {
            const int16_t index = static_cast<int16_t>(i);
            forms::CheckBox& b =
                AddBox(*arrays[a], index, std::string(captions[a][i]), (*keys[a])[i].Tag);
            const Place p = PlaceOf(a, index);
            b.Move(kColumnLeft[p.column], Row(p.row), kColumnWidth, kRowHeight);
        }
    }
    for (forms::CheckBox* b : chkGlass.Elements()) b->SetEnabled(false);
    chkALabel(4).SetVisible(false);
    // The custom boxes leave room for their "Add" buttons.
    chkFGauge(2).SetWidth(kColumnLeft[1] - kColumnLeft[0] - kAddWidth - 240);
    chkCLabel(0).SetWidth(kLastColumnWidth - kAddWidth - 60);
    for (size_t h = 0; h < std::size(kColumnHeaders); ++h) {
        forms::Label& l = lblColumn.Create(static_cast<int16_t>(h));
        l.SetCaption(std::string(kColumnHeaders[h]));
        l.SetBackColor(kSetupBackColor);
        l.SetFont({"MS Sans Serif", 8.25f, true});
        const Place p = kHeaderPlace[h];
        l.Move(kColumnLeft[p.column], Row(p.row) + 15,
               p.column == 6 ? kLastColumnWidth : kColumnWidth + 60, kRowHeight);
    }
    cmdAddCustom.SetCaption("Add");
    cmdAddCustom.SetToolTipText("If you need more than 1 custom gauge");
    cmdAddCustom.Move(kColumnLeft[1] - kAddWidth - 180, Row(13), kAddWidth, kRowHeight);
    cmdAddLabel.SetCaption("Add");
    cmdAddLabel.Move(kColumnLeft[6] + kLastColumnWidth - kAddWidth, Row(5), kAddWidth, kRowHeight);

    // The panel-wide settings.
    const float frameTop = Row(kRows) + 120;
    Frame1.SetCaption("Panel settings");
    Frame1.SetBackColor(kSetupBackColor);
    Frame1.Move(120, frameTop, 14220, 2040);
    auto label = [](forms::Label& l, const char* caption, float x, float y, float w) {
        l.SetCaption(caption);
        l.SetBackColor(kSetupBackColor);
        l.Move(x, y + 45, w, 255);
    };
    auto box = [](forms::CheckBox& c, const char* caption, const char* tip, float x, float y,
                  float w) {
        c.SetCaption(caption);
        c.SetToolTipText(tip);
        c.SetBackColor(kSetupBackColor);
        c.Move(x, y, w, 315);
    };
    auto list = [](forms::ComboBox& c, float x, float y) {
        c.SetStyle(forms::vbComboDropdownList);
        c.Move(x, y, 1740, 315);
    };
    auto swatch = [](forms::Label& l, float x, float y) {
        l.SetBorderStyle(1);
        l.SetBackStyle(1);
        l.SetBackColor(0);
        l.SetToolTipText("click to open palette");
        l.Move(x, y + 30, 255, 255);
    };
    label(lblPanel, "Panel backcolour", 120, 300, 1680);
    list(cboPanel, 2040, 300);
    swatch(clrPanel, 3900, 300);
    label(lblNight, "Panel nightcolor", 4500, 300, 1860);
    list(cboNight, 6480, 300);
    swatch(clrNight, 8340, 300);
    box(chkGaugeCol, "Gauge back colour", "", 120, 720, 1920);
    list(cboGauge, 2040, 720);
    swatch(clrGauge, 3900, 720);
    box(chkFrameCol, "Gauge frame colour", "", 4500, 720, 1980);
    list(cboFrame, 6480, 720);
    swatch(clrFrame, 8340, 720);
    box(chkBorder, "Show gauge border", "Show black separator line around gauge", 120, 1140, 2040);
    box(chkFrame, "Show gauge frame ", "If gauge has frame, show it", 2220, 1140, 2040);
    box(chkBlack, "Set Black Cockpit", "For gauges that have black enabled", 4320, 1140, 2040);
    box(chkFrameBitmap, "Show panel bitmap", "Refers to frame.bmp in cockpits\\aircraft dir", 6420,
        1140, 1980);
    label(lblName, "Panel Name", 120, 1560, 1140);
    txtPanelName.SetText("No Name");
    txtPanelName.Move(1320, 1560, 2100, 315);
    label(lblEng, "Engines (max. 4)", 3600, 1560, 1500);
    txtEng.SetText("1");
    txtEng.SetEnabled(false);
    txtEng.SetToolTipText("FS will reset this on-the-fly");
    txtEng.Move(5160, 1560, 480, 315);
    box(chkZero, "Set all visible gauge absolute positions to zero",
        "Will apply next time you load the panel", 8820, 300, 4620);
    label(lblX, "X-Offset visible gauges:", 0, 0, 2400);
    txtX.SetText("0");
    txtX.SetToolTipText("Move right (+ value) pixels");
    label(lblY, "Y-Offset visible gauges:", 0, 0, 2400);
    txtY.SetText("0");
    txtY.SetToolTipText("move down (+ value) pixels");

    chkMaskCol.SetCaption("Gauge mask colour");
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&chkMaskCol, &cboMask, &clrMask})
        c->SetVisible(false);

    cmdOK.SetCaption("OK");
    cmdCancel.SetCaption("Cancel");
    SetDefaultButton(&cmdOK);
    SetCancelButton(&cmdCancel);
    // The keyboard goes through the boxes column by column, then the buttons beside them, the
    // offsets, OK and Cancel: a freshly opened dialog has a box in hand, so Return is OK.
    int16_t tab = 0;
    for (Boxes* boxes : BoxArrays())
        for (forms::CheckBox* b : boxes->Elements()) b->SetTabIndex(tab++);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &cmdAddCustom, &cmdAddLabel, &cboPanel, &cboNight, &chkGaugeCol, &cboGauge,
             &chkFrameCol, &cboFrame, &chkBorder, &chkFrame, &chkBlack, &chkFrameBitmap,
             &txtPanelName, &chkZero, &txtX, &txtY, &cmdOK, &cmdCancel})
        c->SetTabIndex(tab++);
    Layout();
}

// The form's height follows the "Panel settings" frame: the buttons stand under it, or under
// the boxes while it is hidden.
void frmSetup::Layout() {
    const float below = Frame1.Visible() ? Frame1.Top() + Frame1.Height() : Row(kRows);
    const float top = below + 120;
    const float right = 14340;
    lblX.Move(120, top + 45, 2160, 255);
    txtX.Move(2280, top, 720, 315);
    lblY.Move(3240, top + 45, 2160, 255);
    txtY.Move(5400, top, 720, 315);
    cmdCancel.Move(right - kButtonWidth, top, kButtonWidth, 375);
    cmdOK.Move(right - 2 * kButtonWidth - 120, top, kButtonWidth, 375);
    // The window's frame and title bar take about 40 pixels of its height.
    Move(Left(), Top(), right + 240, top + 375 + 120 + 600);
}

void frmSetup::WireEvents() {
    std::array<Boxes*, 12> arrays = BoxArrays();
    for (size_t a = 0; a < arrays.size(); ++a) {
        Boxes* boxes = arrays[a];
        arrays[a]->Handle(&forms::CheckBox::Click, [this, a, boxes](int16_t i) {
            std::vector<panel::SetupBox>& store = StoreBoxes(a);
            if (static_cast<size_t>(i) < store.size())
                store[static_cast<size_t>(i)].Value = (*boxes)(i).Value();
        });
    }
    chkBorder.Click = [this] {
        Store().chkBorder = chkBorder.Value();
        SetShowBorder(chkBorder.Value() == forms::vbChecked ? 1 : 0);
        panel::State().Setup.Border = chkBorder.Value();
    };
    chkBlack.Click = [this] {
        Store().chkBlack = chkBlack.Value();
        SetBlackCockpit(chkBlack.Value() == forms::vbChecked ? 1 : 0);
    };
    chkFrame.Click = [this] {
        Store().chkFrame = chkFrame.Value();
        panel::State().Setup.Frame = chkFrame.Value();
    };
    chkFrameBitmap.Click = [this] { Store().chkFrameBitmap = chkFrameBitmap.Value(); };
    chkZero.Click = [this] { Store().chkZero = chkZero.Value(); };
    chkMaskCol.Click = [this] { Store().chkMaskCol = chkMaskCol.Value(); };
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
            c.PanelNight = p.PanelNightColors[i];
            if (panelWindow) panelWindow->SetBackColor(c.PanelNight);
            clrNight.SetBackColor(c.PanelNight);
            break;
        case kFrameList:
            s.cboFrame = index;
            c.FrameDay = p.FrameDayColors[i];
            c.FrameNight = p.FrameNightColors[i];
            clrFrame.SetBackColor(c.FrameDay);
            break;
        default:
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
    if (!modMain::ChooseBackColor(colour)) return;
    swatch.SetBackColor(colour);
    *OwnColours()[static_cast<size_t>(list)] = swatch.BackColor();
    lists[list]->SetListIndex(1);
    lists[list]->SetListIndex(0);
}

// --- the offsets --------------------------------------------------------------------------------

void frmSetup::OffsetChanged(forms::TextBox& box) {
    int32_t noDecimals = 1;
    bool minus = true;
    box.SetText(modClient::FilterNumericText(box.Text(), noDecimals, minus));
}

// The offsets of the boxes, as 16-bit pixel counts. A box that holds no number refuses OK with
// a message naming it.
bool frmSetup::TakeOffsets() {
    panel::PanelSetupStore& s = Store();
    const struct {
        forms::TextBox* box;
        int32_t* offset;
        const char* name;
    } boxes[] = {{&txtX, &s.OffsetX, "X-Offset"}, {&txtY, &s.OffsetY, "Y-Offset"}};
    int32_t values[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& t = boxes[i].box->Text();
        if (!vb::IsNumeric(t)) {
            win32::MsgBox(std::string("Please type a whole number of pixels for the ") +
                              boxes[i].name + " of the visible gauges",
                          win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
            return false;
        }
        const double v = vb::Val(t);
        values[i] = static_cast<int32_t>(std::clamp<double>(v, std::numeric_limits<int16_t>::min(),
                                                            std::numeric_limits<int16_t>::max()));
    }
    s.OffsetX = values[0];
    s.OffsetY = values[1];
    return true;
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
void frmSetup::SetFrameOn(int16_t v) {
    Store().FrameOn = v;
}

// --- load and activation ------------------------------------------------------------------------

void frmSetup::Form_Load() {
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
    TakeStore();
    if (!success) return;
    try {
        forms::Forms::Get<frmPanel>().Show();
    } catch (const vb::Error&) {
        // A panel window that cannot be shown stays hidden; the dialog goes on.
    }
}

void frmSetup::TakeStore() {
    panel::PanelSetupStore& s = Store();
    std::array<Boxes*, 12> arrays = BoxArrays();
    for (size_t a = 0; a < arrays.size(); ++a) {
        Boxes& boxes = *arrays[a];
        const std::vector<panel::SetupBox>& store = StoreBoxes(a);
        for (size_t i = 0; i < store.size(); ++i) {
            const int16_t index = static_cast<int16_t>(i);
            if (!boxes.Exists(index)) {
                // A custom box the panel file holds beyond the design's.
                forms::CheckBox& b = boxes.Load(index);
                const bool gauge = a == 3;
                const int16_t n =
                    gauge ? static_cast<int16_t>(index - 1) : static_cast<int16_t>(index + 1);
                b.SetCaption((gauge ? "Custom Gauge " : "Custom Label ") + std::to_string(n));
                b.SetTag(store[i].Tag);
                b.SetTop(boxes(static_cast<int16_t>(index - 1)).Top() + kSpacing);
                b.SetVisible(true);
            }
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
    clrNight.SetBackColor(s.cboNight >= 0 ? p.PanelNightColors[static_cast<size_t>(s.cboNight)]
                                          : c.PanelNight);
    clrPanel.SetBackColor(s.cboPanel >= 0 ? p.PanelDayColors[static_cast<size_t>(s.cboPanel)]
                                          : c.PanelDay);
    clrFrame.SetBackColor(c.FrameDay);
    clrGauge.SetBackColor(c.Gauge);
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
    const std::string name = s.txtPanelName, engines = s.txtEng;
    txtPanelName.SetText(name);
    if (!engines.empty()) txtEng.SetText(engines);
}

// The dialog opens at the top of the window it was opened from (the main window, where it
// is now), centred on it and on the screen, with only the basic instruments to choose from.
void frmSetup::Form_Activate() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    forms::ScreenRect opener{static_cast<float>(s.MainLeft), static_cast<float>(s.MainTop),
                             Width(), 0};
    if (opener_)
        opener = *opener_;
    else if (shell::MainWindowPort* main = Main())
        opener = main->Choices().Place;
    opener_.reset();
    forms::PlaceCentredOn(*this, opener);
    SetTabs();
    if (!opened_) {
        // Opened now (not back from another window): what Cancel puts back.
        opened_ = std::make_unique<Opening>(Opening{Store(), panel::State().Setup,
                                                    panel::State().Colors, {}});
        const std::array<win32::ColorRef*, 4> own = OwnColours();
        for (size_t i = 0; i < own.size(); ++i) opened_->own[i] = *own[i];
    }
    LimitGaugeBoxes();
}

void frmSetup::Form_Deactivate() {
    // Hidden: the next showing is a new opening.
    if (!Visible()) opened_.reset();
}

void frmSetup::LimitGaugeBoxes() {
    for (Boxes* boxes : {&chkGa, &chkNGauge, &chkEGauge, &chkDGauge, &chkTGauge, &chkRGauge,
                         &chkMgauge, &chkFGauge, &chkLabel, &chkALabel, &chkCLabel})
        for (forms::CheckBox* b : boxes->Elements()) b->SetEnabled(false);
    for (int16_t i : {0, 2, 3, 5, 6, 7}) chkGa(i).SetEnabled(true);
    for (int16_t i : {0, 3}) chkNGauge(i).SetEnabled(true);
    // A custom gauge or label beyond the first came from "Add": the user can take it off again.
    for (forms::CheckBox* b : chkFGauge.Elements())
        if (b->Index() >= 3) b->SetEnabled(true);
    for (forms::CheckBox* b : chkCLabel.Elements())
        if (b->Index() >= 1) b->SetEnabled(true);
    Frame1.SetVisible(false);
    Layout();
}

bool frmSetup::CheckSingleGauge() {
    int sum = 0;
    bool apart = false;  // a box ticked that stands only alone
    std::string together;
    auto count = [&](const forms::CheckBox& b, bool standsWithTheSet) {
        if (b.Value() == 0) return;
        sum += b.Value();
        apart = apart || !standsWithTheSet;
        together += (together.empty() ? "" : ", ") + b.Caption();
    };
    // The classic set the sample cockpit ships with (ASI, Alt, TC, VSI, ADF) may stand
    // together, so that a panel holding it can be changed and can get it back; the radar
    // altimeter and the attitude indicator stand alone.
    for (int16_t i : {0, 2, 3, 5}) count(chkGa(i), true);
    for (int16_t i : {6, 7}) count(chkGa(i), false);
    count(chkNGauge(3), true);
    if (sum < 2 || !apart) return true;
    win32::MsgBox("Please select only one gauge!\r\nTicked together: " + together +
                      "\r\nASI, Alt, TC, VSI and ADF can be ticked together; Radar Alt and AI "
                      "only alone.",
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
    return false;
}

bool frmSetup::ChangedSinceOpening() const {
    if (!opened_) return true;
    const panel::PanelSetupStore& a = opened_->store;
    const panel::PanelSetupStore& b = Store();
    const std::vector<panel::SetupBox>* was[] = {
        &a.chkGlass,  &a.chkGa,     &a.chkNGauge, &a.chkFGauge, &a.chkEGauge, &a.chkDGauge,
        &a.chkTGauge, &a.chkRGauge, &a.chkMgauge, &a.chkLabel,  &a.chkALabel, &a.chkCLabel};
    const std::vector<panel::SetupBox>* now[] = {
        &b.chkGlass,  &b.chkGa,     &b.chkNGauge, &b.chkFGauge, &b.chkEGauge, &b.chkDGauge,
        &b.chkTGauge, &b.chkRGauge, &b.chkMgauge, &b.chkLabel,  &b.chkALabel, &b.chkCLabel};
    for (size_t i = 0; i < std::size(was); ++i) {
        if (was[i]->size() != now[i]->size()) return true;
        for (size_t k = 0; k < was[i]->size(); ++k)
            if ((*was[i])[k].Value != (*now[i])[k].Value) return true;
    }
    const std::array<win32::ColorRef*, 4> own = OwnColours();
    for (size_t i = 0; i < own.size(); ++i)
        if (*own[i] != opened_->own[i]) return true;
    return a.cboNight != b.cboNight || a.cboPanel != b.cboPanel || a.cboFrame != b.cboFrame ||
           a.cboGauge != b.cboGauge || a.chkFrameBitmap != b.chkFrameBitmap ||
           a.chkFrame != b.chkFrame || a.chkBorder != b.chkBorder || a.chkBlack != b.chkBlack ||
           a.chkGaugeCol != b.chkGaugeCol || a.chkFrameCol != b.chkFrameCol ||
           a.chkMaskCol != b.chkMaskCol || a.txtPanelName != b.txtPanelName ||
           a.txtEng != b.txtEng || chkZero.Value() == forms::vbChecked || txtX.Text() != "0" ||
           txtY.Text() != "0";
}

void frmSetup::PutBackOpening() {
    if (!opened_) return;
    const Opening was = *opened_;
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
        const int16_t kept = static_cast<int16_t>(StoreBoxes(a).size());
        for (int16_t i = arrays[a]->UBound(); i >= kept; --i)
            if (arrays[a]->Exists(i)) arrays[a]->Unload(i);
    }
    TakeStore();
    if (frmPanel* p = forms::Forms::Peek<frmPanel>(); p && coloursMoved)
        p->SetBackColor(was.colours.PanelDay);
}

// --- OK and Cancel ------------------------------------------------------------------------------

void frmSetup::cmdOK_Click() {
    // Nothing changed: nothing to write, and the panel stays as it is.
    if (!ChangedSinceOpening()) {
        cmdCancel_Click();
        return;
    }
    if (!CheckSingleGauge()) return;
    if (!TakeOffsets()) return;
    panel::PanelSetupStore& s = Store();
    if (chkZero.Value() == forms::vbChecked) {
        const win32::MsgBoxResult answer = win32::MsgBox(
            "Do you want to reset positions of VISIBLE gauges to X=0, Y=0?\r\n"
            "Be sure to backup your panel folder first.",
            win32::MsgBoxButtons::YesNo, win32::MsgBoxIcon::Exclamation, "Reset visible gauges");
        if (answer == win32::MsgBoxResult::Yes) {
            s.OffsetX = s.OffsetY = 0;
        } else {
            chkZero.SetValue(forms::vbUnchecked);
        }
    }
    if (!MakeCustomFiles()) {
        s.OffsetX = s.OffsetY = 0;
        return;
    }
    const std::vector<std::string> dropped = DropUntickedAdditions();
    if (!SaveSetup(XRes, YRes)) {
        // The old file is whole; the boxes keep the user's choices for another try.
        s.OffsetX = s.OffsetY = 0;
        return;
    }
    DropKeys(dropped);
    if (chkZero.Value() == forms::vbChecked || vb::Val(txtX.Text()) != 0 ||
        vb::Val(txtY.Text()) != 0) {
        panel::SaveBatch();
        s.OffsetX = s.OffsetY = 0;
        txtX.SetText("0");
        txtY.SetText("0");
        chkZero.SetValue(forms::vbUnchecked);
    }
    forms::Forms::Unload<frmPanel>();
    BuildPanel();
    if (shell::MainWindowPort* main = Main()) main->RunDisplayCycle(true);
    Hide();
    opened_.reset();
}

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
    if (shell::MainWindowPort* main = Main()) main->RunDisplayCycle(true);
    Hide();
    opened_.reset();
}

// --- the panel file -----------------------------------------------------------------------------

void frmSetup::ShowGaugeInCollection(const panel::GaugeCollection& collection,
                                     const std::string& name, int16_t value) {
    for (panel::PanelGauge g : collection) {
        if (g.Name() != name) continue;
        g.SetVisible(value != 0);
        g.SetEnabled(value != 0);
    }
}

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
        for (size_t a = 0; a < std::size(collections); ++a)
            for (forms::CheckBox* b : arrays[a]->Elements())
                ShowGaugeInCollection(*collections[a], b->Tag(), b->Value() == 1 ? 1 : 0);
        const std::string picture =
            settings.CockpitFolder + "frame" + LastCharacter(settings.PanelFile) + ".bmp";
        if (chkFrameBitmap.Value() == forms::vbChecked && modMain::FileExists(picture))
            p->SetPicture(win32::Path::Native(picture));
    }
    const shell::PaletteColors& palette = shell::G().Palette;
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

// --- custom gauges and labels -------------------------------------------------------------------

void frmSetup::AddRunTimeBox(Boxes& boxes, std::vector<panel::SetupBox>& store, std::string caption,
                             std::string tag) {
    const int16_t m = boxes.Count();
    forms::CheckBox& b = boxes.Load(m);
    b.SetCaption(std::move(caption));
    b.SetTag(std::move(tag));
    const forms::CheckBox& above = boxes(static_cast<int16_t>(m - 1));
    b.Move(above.Left(), above.Top() + kSpacing, kColumnWidth, kRowHeight);
    b.SetVisible(true);
    b.SetEnabled(true);
    b.SetValue(forms::vbUnchecked);
    AddedTags().insert(GaugesFolder() + b.Tag());
    panel::SetupBox box;
    box.Tag = b.Tag();
    box.Caption = b.Caption();
    box.Left = b.Left();
    box.Top = b.Top();
    store.push_back(box);
}

// "Add" makes the box only; its file is made by OK once the box is ticked, so that an Add
// left unticked or cancelled leaves nothing behind, and no file already there is written over.
void frmSetup::cmdAddCustom_Click() {
    const int16_t n = static_cast<int16_t>(chkFGauge.Count() - 1);
    AddRunTimeBox(chkFGauge, Store().chkFGauge, "Custom Gauge " + std::to_string(n),
                  "Custom" + std::to_string(n));
}

void frmSetup::cmdAddLabel_Click() {
    const int16_t n = static_cast<int16_t>(chkCLabel.Count() + 1);
    AddRunTimeBox(chkCLabel, Store().chkCLabel, "Custom Label " + std::to_string(n),
                  "CustomLbl" + std::to_string(n));
}

bool frmSetup::MakeCustomFiles() {
    const std::string folder = GaugesFolder();
    // Box k + 1 is custom gauge k; the first custom gauge is the panel's own.
    for (int16_t i = 3; chkFGauge.Exists(i); ++i) {
        const int16_t n = static_cast<int16_t>(i - 1);
        const std::string from = folder + "Custom" + std::to_string(n - 1) + ".ini";
        const std::string to = folder + "Custom" + std::to_string(n) + ".ini";
        if (chkFGauge(i).Value() != forms::vbChecked || modMain::FileExists(to)) continue;
        try {
            MakeCustomGauge(n);
            AddedFiles().insert(to);
        } catch (const vb::Error& e) {
            win32::MsgBox(e.Description() + ", " + from + ", " + to);
            return false;
        }
    }
    // Box i is custom label i + 1.
    for (int16_t i = 1; chkCLabel.Exists(i); ++i) {
        const std::string n = std::to_string(i + 1), previous = std::to_string(i);
        if (chkCLabel(i).Value() != forms::vbChecked ||
            modMain::FileExists(folder + "CustomLbl" + n + ".cfg"))
            continue;
        try {
            for (const char* file : {"CustomLbl", "CustomVal"}) {
                setup::CopyFileReplacing(folder + file + previous + ".cfg",
                                         folder + file + n + ".cfg");
                AddedFiles().insert(folder + file + n + ".cfg");
            }
        } catch (const vb::Error& e) {
            win32::MsgBox(e.Description());
            return false;
        }
    }
    return true;
}

// Custom gauge n as a copy of gauge n - 1, under its own name and where it covers no other.
void frmSetup::MakeCustomGauge(int16_t number) {
    const std::string folder = GaugesFolder();
    const std::string from = folder + "Custom" + std::to_string(number - 1) + ".ini";
    const std::string to = folder + "Custom" + std::to_string(number) + ".ini";
    if (!modMain::FileExists(from)) vb::Raise(vb::err::FileNotFound);
    std::optional<win32::ProfileDocument> gauge =
        win32::ProfileDocument::Read(win32::Path::Native(from));
    if (!gauge) vb::Raise(vb::err::PathFileAccessError);
    // Named as itself, on its face too (a caption that names the gauge it was copied from).
    const std::string* wasName = gauge->Value("Meta", "GaugeName");
    const std::string was = wasName ? *wasName : "Custom " + std::to_string(number - 1);
    const std::string now = "Custom " + std::to_string(number);
    gauge->Put("Meta", "GaugeName", now);
    for (const std::string& section : gauge->SectionNames()) {
        const std::string* caption = gauge->Value(section, "Caption");
        if (!caption) continue;
        const std::string renamed = Renamed(
            Renamed(*caption, was, now), win32::Cp1252::ToUpper(was), win32::Cp1252::ToUpper(now));
        if (renamed == *caption) continue;
        gauge->Put(section, "Caption", renamed);
        if (gauge->Value(section, "CaptionLength"))
            gauge->Put(section, "CaptionLength", std::to_string(renamed.size()));
    }
    auto side = [&gauge](const char* key) {
        const std::string* v = gauge->Value("Panel", key);
        return v ? vb::Val(*v) : 0.0;
    };
    if (std::optional<std::pair<int, int>> place = FreePlace(side("Width"), side("Height"))) {
        gauge->Put("Panel", "Left", std::to_string(place->first));
        gauge->Put("Panel", "Top", std::to_string(place->second));
    }
    const std::string target = win32::Path::Native(to);
    if (target.empty() || !gauge->Replace(target)) vb::Raise(vb::err::PathFileAccessError);
}

std::vector<std::string> frmSetup::DropUntickedAdditions() {
    const std::string folder = GaugesFolder();
    std::vector<std::string> dropped;
    auto drop = [&](Boxes& boxes, std::vector<panel::SetupBox>& store, int16_t first,
                    const std::function<std::vector<std::string>(int16_t)>& files) {
        for (int16_t i = boxes.UBound(); i >= first && boxes.Exists(i); --i) {
            if (boxes(i).Value() == forms::vbChecked) return;
            const std::string tag = folder + boxes(i).Tag();
            if (!AddedTags().count(tag)) return;
            const std::vector<std::string> made = files(i);
            for (const std::string& f : made)
                if (!AddedFiles().count(f) && modMain::FileExists(f)) return;
            for (const std::string& f : made) {
                if (!AddedFiles().erase(f)) continue;
                std::error_code ec;
                std::filesystem::remove(win32::Path::Native(f), ec);
            }
            AddedTags().erase(tag);
            dropped.push_back(boxes(i).Tag());
            if (static_cast<size_t>(i) < store.size()) store.resize(static_cast<size_t>(i));
            boxes.Unload(i);
        }
    };
    // Box k + 1 is custom gauge k; box i of the labels is custom label i + 1.
    drop(chkFGauge, Store().chkFGauge, 3, [&](int16_t i) {
        return std::vector<std::string>{folder + "Custom" + std::to_string(i - 1) + ".ini"};
    });
    drop(chkCLabel, Store().chkCLabel, 1, [&](int16_t i) {
        const std::string n = std::to_string(i + 1);
        return std::vector<std::string>{folder + "CustomLbl" + n + ".cfg",
                                        folder + "CustomVal" + n + ".cfg"};
    });
    return dropped;
}

void frmSetup::DropKeys(const std::vector<std::string>& tags) {
    if (tags.empty()) return;
    const shell::ClientSettingGlobals& settings = shell::G().ClientSettings;
    const std::string file =
        win32::Path::Native(settings.CockpitFolder + settings.PanelFile + ".ini");
    std::optional<win32::ProfileDocument> doc = win32::ProfileDocument::Read(file);
    if (!doc) return;
    for (const std::string& tag : tags) doc->DeleteKey("Gauges", tag);
    if (!doc->Replace(file))
        modMain::ReportSaveFailure("Panel setup",
                                   settings.CockpitFolder + settings.PanelFile + ".ini");
}

namespace setup {

void InstallShellServices() {
    shell::PanelWindowServices& p = shell::Panel();
    p.SetupForm = []() -> forms::Form& { return forms::Forms::Get<frmSetup>(); };
    p.LoadedSetupForm = []() -> forms::Form* { return forms::Forms::Peek<frmSetup>(); };
    p.UnloadSetupForm = [] {
        forms::Forms::Unload<frmSetup>();
        // The instrument set-up edits a gauge of the panel that goes: it goes with it, as its
        // Cancel (a reload while a dialog it opened is modal cannot come from the user).
        if (!forms::Forms::IsLoaded<frmAGauge>()) forms::Forms::Unload<frmLocate>();
    };
    p.EnableSetupEngines = [] {
        if (frmSetup* f = forms::Forms::Peek<frmSetup>()) f->txtEng.SetEnabled(true);
    };
}

}  // namespace setup
