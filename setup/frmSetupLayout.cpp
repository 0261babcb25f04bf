// "Panel setup": where its boxes, lists and buttons stand, and their captions.

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "panel/PanelSetupStore.h"
#include "setup/frmSetup.h"
#include "setup/frmSetupLayout.h"

namespace {

using namespace setup::layout;
using std::string_view;

// The dialog's own colour, also behind its boxes.
constexpr int32_t kSetupBackColor = forms::RGB(180, 190, 203);

// The boxes' captions, exact as the user sees them.
constexpr string_view kGlass[] = {"PFD", "ND", "CDU"};
// An entry's position is its box's index: BuildLayout pairs entry i with key i of the store's
// design. A caption inserted in the middle would shift the later ones onto other boxes' keys.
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
// The third entry shares row 13 with the "Add" button for custom gauges, so BuildLayout narrows
// that box by its index, 2.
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
// Entries 12 to 15 must stay the separators: PlaceOf sends those indices to another column without
// looking at the captions.
constexpr string_view kLabels[] = {
    "N1",         "EGT",        "N2",    "FF/FU", "FUEL LB", "OIL P",      "OIL T",
    "OIL Q",      "VIB",        "HYD P", "HYD Q", "LBx1000", "separator1", "separator2",
    "separator3", "separator4", "EPR",   "OIL",   "FUEL",    "USED",       "T"};
// The fifth entry is a box BuildLayout creates but hides. It still occupies index 4 and row 4.
constexpr string_view kActiveLabels[] = {"TOTFUEL", "GROSSWT", "TAT", "SAT", "XXX"};
constexpr string_view kCustomLabels[] = {"Custom label 1"};
// Paired by position with kHeaderPlace, not with the box arrays: the fuel boxes have no header, so
// the two orders part after "Navigation".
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
// 11940 + 2280 ends the last column at 14220, 120 short of the right edge of the frame below,
// which is 120 + 14220 = 14340.
constexpr float kLastColumnWidth = 2280;
// Leaves room above row 0 for the headers in row -1, which start at 420 - 255 + 15 = 180.
constexpr float kFirstRow = 420;
// One more than the highest row in use: the ninth tape stands in row 14 + 8 = 22. A longer column
// needs a higher count here, or the frame covers its last boxes.
constexpr int kRows = 23;
constexpr float kButtonWidth = 1095;
constexpr float kAddWidth = 540;

// Top edge of a row. Row -1 is valid and holds the headers; Row(kRows), at 6285, is the bottom
// edge of the boxes.
float Row(int r) {
    return kFirstRow + kRowHeight * static_cast<float>(r);
}

// Where each box stands: column and row.
struct Place {
    // Index into kColumnLeft, 0 to 6.
    int column;
    // Counted from the first row of boxes, so a header above them has -1.
    int row;
};
// The array number follows the order that BoxArrays(), the keys and the captions share in
// BuildLayout. Several arrays share a column, so the constant added to i is the first row below
// the boxes and header above it.
Place PlaceOf(size_t array, int16_t i) {
    switch (array) {
        case 0:
            return {0, i};
        case 1:
            return {1, i};
        case 2:
            // Glass fills rows 0 to 2 and the "Navigation" header row 4, so these five boxes take
            // rows 5 to 9.
            return {0, 5 + i};
        case 3:
            return {0, 11 + i};
        case 4:
            return {2, i};
        case 5:
            return {3, i};
        case 6:
            // The twelve digit boxes end at row 11 and the "Tapes" header is in row 13.
            return {3, 14 + i};
        case 7:
            return {4, i};
        case 8:
            return {4, 11 + i};
        case 9:
            // The four separators stand in a column of their own.
            if (i >= 12 && i <= 15) return {6, 11 + (i - 12)};
            // Closes the gap the separators leave: index 16, "EPR", moves up to row 12, right
            // under index 11.
            return {5, i < 12 ? i : i - 4};
        case 10:
            return {6, i};
        default:
            // Array 11, the custom label, comes right below the five active labels in rows 0 to 4.
            return {6, 5 + i};
    }
}
// The column headers' rows.
constexpr Place kHeaderPlace[] = {{0, -1}, {1, -1}, {0, 4},  {2, -1}, {3, -1}, {3, 13},
                                  {4, -1}, {4, 10}, {5, -1}, {6, -1}, {6, 10}};

}  // namespace

// The tag carries the box's key in the store. The box is returned unplaced, so the caller has to
// give it its position.
forms::CheckBox& frmSetup::AddBox(Boxes& boxes, int16_t index, std::string caption,
                                  std::string tag) {
    forms::CheckBox& b = boxes.Create(index);
    b.SetCaption(std::move(caption));
    b.SetTag(std::move(tag));
    b.SetBackColor(kSetupBackColor);
    return b;
}

// The boxes come first because later steps address single ones by index and the tab order walks
// over all of them. Layout() comes last: it places the offsets and the buttons and needs the frame
// in position.
void frmSetup::BuildLayout() {
    SetCaption("Panel setup");
    SetBorderStyle(3);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(kSetupBackColor);

    // The boxes take their keys from the store's design (the keys the loader reads).
    const panel::PanelSetupStore design;
    // Same order as the captions below and as BoxArrays(). The pointers lead into the local
    // design, so they are good only until this function returns.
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
        // The captions set the count, and the key is read without a range check: the design needs
        // at least as many boxes in each array as there are captions.
        for (size_t i = 0; i < captions[a].size(); ++i) {
            const int16_t index = static_cast<int16_t>(i);
            forms::CheckBox& b =
                AddBox(*arrays[a], index, std::string(captions[a][i]), (*keys[a])[i].Tag);
            const Place p = PlaceOf(a, index);
            // For example "separator2" is array 9, index 13: PlaceOf gives column 6, row 12, so
            // the box stands at 11940, 420 + 12 * 255 = 3480.
            b.Move(kColumnLeft[p.column], Row(p.row), kColumnWidth, kRowHeight);
        }
    }
    // The user can see these boxes' state but cannot change it.
    for (forms::CheckBox* b : chkGlass.Elements()) b->SetEnabled(false);
    // Hidden rather than left out, so that index 4 still exists in the array.
    chkALabel(4).SetVisible(false);
    // The custom boxes leave room for their "Add" buttons.
    chkFGauge(2).SetWidth(kColumnLeft[1] - kColumnLeft[0] - kAddWidth - 240);
    // 2280 - 540 - 60 = 1680, which ends the box 60 short of its "Add" button at 13680.
    chkCLabel(0).SetWidth(kLastColumnWidth - kAddWidth - 60);
    for (size_t h = 0; h < std::size(kColumnHeaders); ++h) {
        forms::Label& l = lblColumn.Create(static_cast<int16_t>(h));
        l.SetCaption(std::string(kColumnHeaders[h]));
        l.SetBackColor(kSetupBackColor);
        l.SetFont({"MS Sans Serif", 8.25f, true});
        const Place p = kHeaderPlace[h];
        // The 15 lowers the caption a little towards its boxes. Headers are 60 wider than a box,
        // filling the gap to the next column.
        l.Move(kColumnLeft[p.column], Row(p.row) + 15,
               p.column == 6 ? kLastColumnWidth : kColumnWidth + 60, kRowHeight);
    }
    cmdAddCustom.SetCaption("Add");
    cmdAddCustom.SetToolTipText("If you need more than 1 custom gauge");
    // Row 13 is the row of the custom gauge box. The button starts at 2640 - 540 - 180 = 1920, 60
    // to the right of the narrowed box's end at 1860.
    cmdAddCustom.Move(kColumnLeft[1] - kAddWidth - 180, Row(13), kAddWidth, kRowHeight);
    cmdAddLabel.SetCaption("Add");
    cmdAddLabel.Move(kColumnLeft[6] + kLastColumnWidth - kAddWidth, Row(5), kAddWidth, kRowHeight);

    // The panel-wide settings.
    const float frameTop = Row(kRows) + 120;
    Frame1.SetCaption("Panel settings");
    Frame1.SetBackColor(kSetupBackColor);
    // The top is 6285 + 120 = 6405. The lowest controls inside end at 1560 + 315 = 1875, within
    // the height of 2040.
    Frame1.Move(120, frameTop, 14220, 2040);
    // Takes the same y as the control beside it and adds 45, so the caption lines up with the text
    // in a control 315 high.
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
    // An empty label whose back colour is the colour on show, black to begin with. The 30 centres
    // the 255 square in a row 315 high.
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
    // The zeros are only provisional: Layout() gives both offset labels and their fields their
    // real places.
    label(lblX, "X-Offset visible gauges:", 0, 0, 2400);
    txtX.SetText("0");
    txtX.SetToolTipText("Move right (+ value) pixels");
    label(lblY, "Y-Offset visible gauges:", 0, 0, 2400);
    txtY.SetText("0");
    txtY.SetToolTipText("move down (+ value) pixels");

    // The mask's box, list and swatch stay hidden, so they are given no place and no number in the
    // tab order.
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
    // The boxes made above number 118, so they take 0 to 117, the "Add" button for gauges gets 118
    // and Cancel, the last, 135. A new control has to join one of these two loops to get its turn.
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
    // With the frame shown the buttons' top is 6405 + 2040 + 120 = 8565; with it hidden, 6285 +
    // 120 = 6405. Call this again whenever the frame's visibility changes.
    const float below = Frame1.Visible() ? Frame1.Top() + Frame1.Height() : Row(kRows);
    const float top = below + 120;
    const float right = 14340;
    lblX.Move(120, top + 45, 2160, 255);
    txtX.Move(2280, top, 720, 315);
    lblY.Move(3240, top + 45, 2160, 255);
    txtY.Move(5400, top, 720, 315);
    // Both buttons are placed from the right edge: Cancel starts at 13245 and OK at 12030, which
    // leaves 120 between them.
    cmdCancel.Move(right - kButtonWidth, top, kButtonWidth, 375);
    cmdOK.Move(right - 2 * kButtonWidth - 120, top, kButtonWidth, 375);
    // The window's frame and title bar take about 40 pixels of its height.
    Move(Left(), Top(), right + 240, top + 375 + 120 + 600);
}
