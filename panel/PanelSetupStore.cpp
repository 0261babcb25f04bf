/*
 * Builds the set-up boxes from the gauge kind tables, turns a colour value into a list entry, and
 * writes boxes, colours and options to the panel's ini file. The four Select methods share
 * Selected, which can change the palette kept in the shell's globals and copies the chosen colours
 * to the panel state. SaveSetup later looks the colours up in that same palette by the entry
 * numbers kept here, so the two must stay in step. One store exists at a time, made on first use.
 */
#include "panel/PanelSetupStore.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "panel/GaugeKinds.h"
#include "panel/PanelState.h"
#include "panel/SafeSave.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace panel {

namespace {

// The dialog's columns of boxes, in twips.
constexpr float kRowHeight = 270;

SetupBox Box(std::string_view tag, std::string_view caption, float left, int row,
             std::string_view toolTip = {}) {
    SetupBox b;
    b.Tag = std::string(tag);
    b.Caption = std::string(caption);
    b.ToolTipText = std::string(toolTip);
    b.Left = left;
    // Rows start 360 twips down and are 270 apart, so row 2 has its top at 900.
    b.Top = 360 + kRowHeight * static_cast<float>(row);
    return b;
}

template <class Table, class Make>
std::vector<SetupBox> Column(const Table& table, Make make) {
    std::vector<SetupBox> boxes;
    // The number of boxes made so far is passed as the row, so table order sets both the element
    // number and the place in the column.
    for (const auto& entry : table) boxes.push_back(make(entry, static_cast<int>(boxes.size())));
    return boxes;
}

enum Which { kNight, kPanel, kFrame, kGauge };

std::unique_ptr<PanelSetupStore>& Instance() {
    static std::unique_ptr<PanelSetupStore> store;
    return store;
}

// Works on a copy of the table because the look-up may put the user's own colour in entry 0. Only
// that entry is copied back, and only once the index has passed the check, so a refused value
// leaves the palette as it was.
template <size_t N>
int16_t Pick(int32_t value, std::array<int32_t, N>& table) {
    std::vector<int32_t> list(table.begin(), table.end());
    int32_t index = modMain::SelectListIndex(value, list);
    if (index < 0 || index >= static_cast<int32_t>(N)) vb::Raise(380, "Invalid property value");
    table[0] = list[0];
    return static_cast<int16_t>(index);
}

void PanelBackColor(int32_t colour) {
    // With no panel window loaded the colour is kept in the panel state alone.
    if (frmPanel* p = forms::Forms::Peek<frmPanel>()) p->SetBackColor(colour);
}

}  // namespace

PanelSetupStore::PanelSetupStore() {
    chkGlass = {Box("PFD", "PFD", 120, 0), Box("ND", "ND", 120, 1), Box("CDU", "CDU", 120, 2)};
    chkGa.resize(kinds::kAircraft.size());
    // Placed by box number, not appended, so each number in the table must be unique and below the
    // table's size.
    for (const kinds::Keyed& k : kinds::kAircraft) chkGa[k.box] = Box(k.key, k.key, 1320, k.box);
    // Appended in table order: here the box number sets only the row, not the element number.
    for (const kinds::Keyed& k : kinds::kNavigation)
        chkNGauge.push_back(Box(k.key, k.key, 2520, k.box));
    // These share the navigation boxes' column, in rows 6 to 8.
    chkFGauge = {Box("Fuel", "Fuel", 2520, 6), Box("SFuel", "SFuel", 2520, 7),
                 Box("Custom1", "Custom gauge 1", 2520, 8)};
    chkEGauge = Column(kinds::kEngine, [](const kinds::Engine& e, int row) {
        return Box(e.key, e.caption, 3720, row);
    });
    chkDGauge = Column(kinds::kDigital, [](const kinds::Digital& d, int row) {
        return Box(d.key, d.caption, 4920, row);
    });
    chkTGauge = Column(kinds::kTapes, [](const kinds::Tape& t, int row) {
        return Box(t.key, t.caption, 6120, row);
    });
    chkTGauge.push_back(Box("EngAnn", "Engine Ann.", 6120, 8));
    chkRGauge = Column(kinds::kRadios, [](const kinds::Radio& r, int row) {
        // Tags count from 1 while rows count from 0: row 0 is tagged NavCom1.
        return Box("NavCom" + std::to_string(row + 1), r.caption, 7320, row, r.toolTip);
    });
    chkMgauge = Column(kinds::kMisc, [](const kinds::Misc& m, int row) {
        return Box(m.key, m.caption, 8520, row, m.toolTip);
    });
    chkLabel = Column(kinds::kMfdLabels, [](const kinds::LabelKind& l, int row) {
        return Box("MfdLabel" + std::to_string(row + 1), l.caption, 9720, row, l.toolTip);
    });
    chkALabel = Column(kinds::kActiveLabels, [](const kinds::LabelKind& l, int row) {
        return Box("MfdActiveLbl" + std::to_string(row + 1), l.caption, 10920, row, l.toolTip);
    });
    // The box is hidden but keeps its tag, so SaveSetup still writes its value. The table needs at
    // least five entries for this index to exist.
    chkALabel[4].Visible = false;
    chkCLabel = {Box("CustomLbl1", "Custom label 1", 10920, 6)};
}

// Pick has to run before the palette is read, since it may just have put a new colour in entry 0.
// When it raises, the list's entry and the panel's colours keep their old values.
void PanelSetupStore::Selected(int16_t& list, int32_t value, int which) {
    shell::PaletteColors& p = shell::G().Palette;
    PanelColors& c = State().Colors;
    switch (which) {
        case kNight:
            list = Pick(value, p.PanelNightColors);
            c.PanelNight = p.PanelNightColors[list];
            PanelBackColor(c.PanelNight);
            break;
        case kPanel:
            list = Pick(value, p.PanelDayColors);
            c.PanelDay = p.PanelDayColors[list];
            PanelBackColor(c.PanelDay);
            break;
        case kFrame:
            list = Pick(value, p.FrameDayColors);
            c.FrameDay = p.FrameDayColors[list];
            // Pick works on the day table only. A user's own colour in entry 0 therefore changes
            // the day colour, while the night colour is whatever the night table holds at that
            // index.
            c.FrameNight = p.FrameNightColors[list];
            break;
        default:
            list = Pick(value, p.GaugeDayColors);
            c.Gauge = p.GaugeDayColors[list];
            c.GaugeNight = p.GaugeNightColors[list];
            break;
    }
}

void PanelSetupStore::SelectNight(int32_t value) {
    Selected(cboNight, value, kNight);
}
void PanelSetupStore::SelectPanel(int32_t value) {
    Selected(cboPanel, value, kPanel);
}
void PanelSetupStore::SelectFrame(int32_t value) {
    Selected(cboFrame, value, kFrame);
}
void PanelSetupStore::SelectGauge(int32_t value) {
    Selected(cboGauge, value, kGauge);
}

void PanelSetupStore::SaveSetup(float width, float height) const {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    const std::string path = s.CockpitFolder + s.PanelFile + ".ini";
    std::string native = win32::Path::Native(path);
    // An empty native path ends in the same error as a file that could not be read.
    std::optional<win32::ProfileDocument> doc =
        native.empty() ? std::nullopt : win32::ProfileDocument::Read(native);
    if (!doc) vb::Raise(vb::err::PathFileAccessError);
    auto put = [&](const char* section, const std::string& key, const vb::Variant& value) {
        doc->Put(section, key, clsIniRw::TextToStore(value));
    };
    put("General", "XRes", width);
    put("General", "YRes", height);
    put("General", "Name", txtPanelName);
    put("General", "Engines", txtEng);
    for (const std::vector<SetupBox>* boxes :
         {&chkGlass, &chkGa, &chkNGauge, &chkFGauge, &chkEGauge, &chkDGauge, &chkTGauge, &chkRGauge,
          &chkMgauge, &chkLabel, &chkALabel, &chkCLabel})
        for (const SetupBox& b : *boxes)
            if (!b.Tag.empty()) put("Gauges", b.Tag, b.Value);
    // An entry is written as its colour, which selects it again on the next load (a number
    // below 12 is read as an entry's number, so "Boeing", entry 12, cannot be written as one).
    // Only the user's own colour can be that dark; it is written as entry 0.
    const shell::PaletteColors& p = shell::G().Palette;
    // For example, entry 3 with colour 8421504 is written as 8421504, while a colour of 5 in entry
    // 0 is written as 0.
    auto colour = [](int16_t entry, const auto& table) {
        const int32_t c = table[static_cast<size_t>(entry)];
        return vb::Variant(c > 11 ? c : int32_t{entry});
    };
    // What the file holds stays while it still selects the entry the list shows (an entry's
    // number, or its colour): the file changes only where the user changed the choice.
    auto putColour = [&](const char* key, int16_t entry, const auto& table) {
        // Nothing was chosen yet (-1), so the key is left alone; the value could not serve as a
        // table index either.
        if (entry < 0) return;
        if (const std::string* held = doc->Value("Panel", key); held && vb::IsNumeric(*held)) {
            std::vector<int32_t> list(table.begin(), table.end());
            const double v = vb::Val(*held);
            // The range test comes first so that CLng is not given a number too large for a Long.
            // The look-up runs on a copy, so trying the held value leaves the palette alone.
            // Comparing entry 0 as well catches a changed own colour: with 500 in entry 0 and 700
            // in the file, 700 also selects entry 0 but turns the copy's entry into 700, so the
            // key is rewritten.
            if (std::abs(v) < 2147483647.0 &&
                modMain::SelectListIndex(vb::CLng(v), list) == entry && list[0] == table[0])
                return;
        }
        put("Panel", key, colour(entry, table));
    };
    putColour("PanelNColor", cboNight, p.PanelNightColors);
    putColour("PanelColor", cboPanel, p.PanelDayColors);
    putColour("FrameColor", cboFrame, p.FrameDayColors);
    putColour("GaugeColor", cboGauge, p.GaugeDayColors);
    put("Panel", "DefaultFonts", int16_t{0});
    put("Panel", "FrameBitmap", chkFrameBitmap);
    put("Panel", "FrameOn", chkFrame);
    put("Panel", "ShowBorder", chkBorder);
    put("Panel", "BlackCockpit", chkBlack);
    put("Panel", "CommonBackColours", chkGaugeCol);
    put("Panel", "CommonFrameColours", chkFrameCol);
    put("Panel", "CommonMaskColours", chkMaskCol);
    // All changes so far were made to the document in memory; an error raised before this step
    // leaves the file untouched.
    panelsave::ReplaceFile(path, doc->Text());
}

PanelSetupStore& SetupStore() {
    if (!Instance()) Instance() = std::make_unique<PanelSetupStore>();
    return *Instance();
}

void ResetSetupStore() {
    // The previous store is destroyed, so a reference to it, such as a view's binding, has to be
    // taken again through SetupStore().
    Instance() = std::make_unique<PanelSetupStore>();
}

}  // namespace panel
