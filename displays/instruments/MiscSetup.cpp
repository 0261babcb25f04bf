// The set-up of the eight single 2D gauges (jet and GA autopilots, controls bar, trim, linear
// flap, gear, flight mode and general annunciator) from their .cfg records, and of the controls
// bar's button grid and function list (funlist.txt).

#include <algorithm>

#include "displays/instruments/ControlFunctions.h"
#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/CfgRecord.h"
#include "panel/GaugeRecords.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"
#include "panel/clsEng.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace instruments {

namespace {

using panel::PanelState;

// Both ends are included, and a first above last does nothing. AGauge setters act on the element
// last selected, so the gauge is left with tic `last` selected.
void ColourTics(agauge::AGauge& a, int16_t first, int16_t last, int32_t c) {
    for (int16_t t = first; t <= last; ++t) {
        a.TicID(t);
        a.TicColor(c);
    }
}
// Leaves caption `last` selected; a caller that goes on to read or set a caption property without
// choosing one gets that caption.
void ColourCaptionRange(agauge::AGauge& a, int16_t first, int16_t last, int32_t c) {
    for (int16_t i = first; i <= last; ++i) {
        a.CaptionID(i);
        a.CaptionColor(c);
    }
}

int32_t ColourOf(const vb::Variant& v) {
    return vb::CLng(vb::CDbl(v));
}

// The record at hand: what ReadNeedleCol and ReadTicCol left, then each record read after.
struct AtHand {
    // The reader is shared with the caller, not copied: a record taken straight from `file` moves
    // the position for Next() too, but does not show up in `buffer`.
    cfg::Reader& file;
    panel::RecordBuffer buffer;
    void Next() {
        cfg::Record r = file.Next();
        buffer.label = r.label;
        buffer.value = r.value;
    }
    // An exact comparison: the labels tested include the colon and the trailing blank.
    bool Is(const char* label) const { return buffer.label == label; }
    float Single() const { return vb::CSng(buffer.value); }
};

// --- the controls bar --------------------------------------------------------------------------

void WideBarLayout(agauge::AGauge& a) {
    // Two captions for each of the 24 buttons: 0 to 23 are the upper lines, 24 to 47 the lower.
    // Numbering runs down a column first, so column 2, row 1 is caption 2 * 3 + 1 = 7 with its
    // lower line at 31, both at x = 2 * 2.06 - 7.2 = -3.08.
    a.Captions(48);
    struct Row {
        float upper, lower;
    };
    static constexpr Row kRows[3] = {{0.9f, 0.65f}, {0.12f, -0.15f}, {-0.66f, -0.95f}};
    for (int16_t c = 0; c <= 7; ++c) {
        const int16_t k = static_cast<int16_t>(3 * c);
        const float x = c * 2.06f - 7.2f;
        for (int16_t r = 0; r <= 2; ++r) {
            a.CaptionID(static_cast<int16_t>(k + r));
            a.CaptionX(x);
            a.CaptionY(kRows[r].upper);
            a.CaptionID(static_cast<int16_t>(k + r + 24));
            a.CaptionX(x);
            a.CaptionY(kRows[r].lower);
            // Only the lower line is emptied: Cntls writes it just for captions holding an '&', so
            // a one-line button must start with it blank.
            a.Caption(vb::Variant(std::string()));
        }
    }
    a.Tics(24);
    static constexpr float kScaleY[3] = {0.8f, 0.0f, -0.8f};
    // One scale per button row; the lamps below pick their row through TicScaleID and their column
    // through the radii.
    for (int16_t sc = 0; sc <= 2; ++sc) {
        a.ScaleID(sc);
        a.ScaleOriginX(-6.12f);
        a.ScaleOriginY(kScaleY[sc]);
    }
    for (int16_t c = 0; c <= 7; ++c) {
        for (int16_t r = 0; r <= 2; ++r) {
            a.TicID(static_cast<int16_t>(3 * c + r));
            a.TicScaleID(r);
            a.TicLabel(false);
            // Each lamp is 1.85 long with a gap of 0.21 to the next column. Added to the origin's
            // -6.12, column 0 runs from -8.17 to -6.32, around its captions' x of -7.2.
            a.TicInnerRadius(c * 2.06f - 2.05f);
            a.TicOuterRadius(c * 2.06f - 0.2f);
            a.TicWidth(0.69f);
            a.TicFloatOffset(360);
            a.TicStartValue(0);
            a.TicStopValue(0);
        }
    }
}

// The function list of the bar: rows of caption, function number and slot.
std::vector<ControlRow> ReadFunctionList(const std::string& path) {
    vb::ListReader r = vb::ListReader::FromFile(win32::Path::Native(path));
    std::vector<ControlRow> rows;
    while (!r.Eof()) {
        ControlRow row;
        row.caption = r.InputString();
        row.function = r.InputString();
        row.slot = r.InputString();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The IsNumeric test comes first so that a blank or a heading in the list simply fails to match
// instead of reaching CDbl. The comparison is by number, not by spelling.
bool SameFunction(const std::string& field, double f) {
    return vb::IsNumeric(field) && vb::CDbl(std::string_view(field)) == f;
}

// Loads the function list, binds one record to each lamp, then files the rows by slot for the rest
// of the instruments. The pixel size must already be set, as the layout depends on it.
void Cntls(agauge::AGauge& a, cfg::Reader& file, const PanelState& s) {
    InstrumentState& st = Instruments();
    // The height test guards the division. A bar of 700 by 100 pixels gives 7 and takes the wide
    // layout; one of 600 by 100 gives exactly 6 and keeps its own.
    if (a.PixelHeight() > 0 && a.PixelWidth() / a.PixelHeight() > 6) WideBarLayout(a);
    const std::string list = shell::G().TextPath + "\\funlist.txt";
    if (!panel::RequireGaugeFile(list)) return;
    st.ControlFunctionTable = ReadFunctionList(list);
    std::string refused;
    if (!file.Eof()) {
        // Read after the layout, which may have just set the count to 24. The limit is checked
        // before any lamp is bound, because the index also goes to the engine defaults.
        const int16_t tics = a.Tics();
        if (tics > clsEng::kSlots)
            vb::Raise(vb::err::SubscriptOutOfRange, "a controls bar of " + std::to_string(tics) +
                                                        " lamps, more than " +
                                                        std::to_string(clsEng::kSlots));
        clsEng& eng = EngineDefaults();
        for (int16_t i = 0; i < tics; ++i) {
            // A record is consumed for every lamp, even when its function is not in the list;
            // otherwise the following buttons would take their neighbours' functions.
            const double f = cfg::AsDouble(file.Next());
            a.CaptionID(i);
            // The first row with the number wins, so a repeated function gets its button on that
            // row alone.
            auto row =
                std::find_if(st.ControlFunctionTable.begin(), st.ControlFunctionTable.end(),
                             [f](const ControlRow& r) { return SameFunction(r.function, f); });
            if (row == st.ControlFunctionTable.end()) continue;
            // The first '&' is the line break: "AUTO&PILOT" on button 3 puts "AUTO" in caption 3
            // and "PILOT" in caption 27. Further '&' signs stay in the lower text.
            const size_t amp = row->caption.find('&');
            if (amp != std::string::npos) {
                a.Caption(vb::Variant(row->caption.substr(0, amp)));
                a.CaptionID(static_cast<int16_t>(i + 24));
                a.Caption(vb::Variant(row->caption.substr(amp + 1)));
                a.CaptionID(i);
            } else {
                a.Caption(vb::Variant(row->caption));
            }
            eng.AnnCapID(i);
            eng.AnnCaptions(row->function);
            // Replaces the slot read from the list, so the loop below files this row under its
            // button.
            row->slot = std::to_string(i);
        }
        // Rows without a button still take part if the list gave them a numeric slot. Where two
        // rows name one slot, the later row stays.
        for (const ControlRow& row : st.ControlFunctionTable) {
            if (!vb::IsNumeric(row.slot)) continue;
            const double slot = vb::CDbl(std::string_view(row.slot));
            // The range is tested before the cast, so the conversion to int cannot overflow. A
            // fraction is refused as well: 2.5 casts to 2 and differs.
            if (slot < 0 || slot >= kControlSlots || slot != static_cast<int>(slot)) {
                refused += (refused.empty() ? "" : ", ") + row.slot;
                continue;
            }
            st.ControlSlotTable[static_cast<size_t>(slot)] = row;
        }
    }
    for (int16_t t = 0, n = a.Tics(); t < n; ++t) {
        a.Let(44, vb::Variant(t));
        a.Let(30, vb::Variant(s.Lighting.Off));
    }
    // Raised last, so the accepted rows are filed and the lamps set up before the refused slots
    // are reported.
    if (!refused.empty())
        vb::Raise(vb::err::SubscriptOutOfRange,
                  "funlist.txt binds functions to slot " + refused + ", outside 0 to 24");
}

// --- the other kinds ---------------------------------------------------------------------------

void Kind(agauge::AGauge& a, cfg::Reader& file, AtHand& hand, const PanelState& s) {
    // Each branch takes its own trailing records in a fixed order, and a name without a branch
    // changes nothing. The size and fonts have been set by now, which the centring and the
    // controls bar's layout rely on.
    const std::string& name = a.Name();
    const int32_t text = s.Lighting.Text;
    if (name == "GenAnn") {
        a.CaptionID(0);
        if (!file.Eof()) {
            a.Caption(file.Next().value);
            const float zero = 0;
            a.CaptionX(modMain::TextCenterOffset(a.CaptionText(), a.PixelWidth(), zero));
        }
        a.CaptionColor(colour::kWhite);
        a.CaptionID(1);
        a.CaptionColor(colour::kWhite);
    } else if (name == "ApGa") {
        if (!file.Eof()) {
            // The first colour goes to captions 0 to 5, 10 and 11, the second to captions 6 to 9
            // and the digits of both needles.
            const int32_t buttons = ColourOf(file.Next().value);
            ColourCaptionRange(a, 0, 5, buttons);
            ColourCaptionRange(a, 10, 11, buttons);
            const int32_t modes = ColourOf(file.Next().value);
            ColourCaptionRange(a, 6, 9, modes);
            for (int16_t n = 0; n <= 1; ++n) {
                a.NeedleID(n);
                a.NeedleDigitalColor(modes);
            }
        }
        ColourTics(a, 0, 7, colour::kGrey);
        ColourCaptionRange(a, 12, 13, text);
        a.FrameColor(text);
    } else if (name == "AutoP") {
        ColourCaptionRange(a, 10, 20, text);
        a.OutlineColor(text);
        a.TicID(2);
        // The argument is evaluated before the call, so tic 2's colour is fetched while tic 2 is
        // still selected and then spread over all ten.
        ColourTics(a, 0, 9, a.TicColor());
    } else if (name == "TrimInd") {
        ColourTics(a, 0, 9, text);
        a.Let(46, vb::Variant(int16_t{0}));
        a.Let(47, vb::Variant(text));
        a.Let(7, vb::Variant(text));
        if (!file.Eof()) a.Let(5, vb::Variant(cfg::AsDouble(file.Next()) > 0));
        if (!file.Eof()) {
            const cfg::Record invert = file.Next();
            a.CaptionID(1);
            a.Caption(invert.value);
        }
    } else if (name == "Cntls") {
        Cntls(a, file, s);
    } else if (name == "FlapLin") {
        a.TicID(2);
        a.TicColor(colour::kWhite);
        a.NeedleID(0);
        const int32_t needle = a.NeedleColor();
        a.TicID(3);
        a.TicColor(needle);
        // Reads whichever caption is selected on entry, so selecting another one earlier in the
        // set-up can change the colour of captions 1 to 4.
        const int32_t captions = a.CaptionColor();
        ColourCaptionRange(a, 1, 4, captions);
        if (!file.Eof()) {
            hand.Next();
            // An optional record: when present, its value is the width of tic 3 and one more
            // record is read, so either way the buffer then holds caption 5's colour.
            if (hand.Is("Overlap: ")) {
                a.TicID(3);
                a.TicWidth(hand.Single());
                hand.Next();
            }
            a.CaptionID(5);
            a.CaptionColor(ColourOf(hand.buffer.value));
            hand.Next();
            a.TicID(1);
            a.TicColor(ColourOf(hand.buffer.value));
        }
    } else if (name == "GearInd" || name == "ModeInd") {
        if (file.Eof()) {
            a.TicID(0);
            // Without a colour record only a white tic turns green; another colour is kept.
            if (a.TicColor() == colour::kWhite) a.TicColor(colour::kGreen);
        } else {
            const int32_t c = ColourOf(file.Next().value);
            a.TicID(0);
            a.TicColor(c);
            a.CaptionID(0);
            a.CaptionColor(c);
            if (name == "GearInd" && !file.Eof()) {
                a.CaptionID(1);
                a.CaptionColor(ColourOf(file.Next().value));
                a.CaptionID(0);
            }
        }
        a.TicID(1);
        a.TicColor(s.Colors.Gauge);
    }
}

// The record is read by position, so the order of these calls is the file's format: moving one
// shifts every value after it.
void SetUpMisc(agauge::AGauge& a, panel::PanelGauge gauge) {
    const PanelState& s = panel::State();
    // Done before the file check, so the gauge has its frame colour even if the record is absent.
    // "ApGa" is left out because Kind gives it the text colour.
    if (a.Name() != "ApGa") a.FrameColor(s.Colors.FrameDay);
    const std::string path = panel::CfgPath(gauge);
    if (!panel::RequireGaugeFile(path)) return;
    cfg::Reader file = cfg::Reader::FromFile(path);
    a.FrameShape(file.ShapeLine());
    cfg::Record r = file.Next();
    // The picture's name is skipped here. Its presence also decides how the top is read: as a
    // single after it, as a whole number without it.
    if (r.label == "BmpFile: ") {
        r = file.Next();
        a.SetPixelTop(cfg::AsSingle(r));
    } else {
        a.SetPixelTop(static_cast<float>(cfg::AsLong(r)));
    }
    a.SetPixelLeft(cfg::AsSingle(file.Next()));
    a.FrameStyle(vb::CInt(cfg::AsSingle(file.Next())));
    a.BorderWidth(cfg::AsSingle(file.Next()));
    a.BevelOuter(vb::CInt(cfg::AsSingle(file.Next())));
    a.BevelWidth(cfg::AsSingle(file.Next()));

    AtHand hand{file, {}};
    panel::ReadNeedleCol(a, file, hand.buffer);
    if (hand.Is("Height: ")) a.SetPixelHeight(hand.Single());
    panel::ReadTicCol(a, file, hand.buffer);
    // The height may stand before the tic colours, labelled, or after them. In the second case the
    // record at hand is not "Width: ", so it is taken as the height and the width follows.
    if (!hand.Is("Width: ")) {
        a.SetPixelHeight(hand.Single());
        hand.Next();
    }
    a.SetPixelWidth(hand.Single());
    hand.Next();
    if (hand.Is("NameColor: ")) {
        const int32_t c = ColourOf(hand.buffer.value);
        ColourCaptionRange(a, 0, 1, c);
        a.CaptionID(0);
        hand.Next();
    }
    // Otherwise the record at hand is already font 0's size, and only font 1's is still to be
    // read.
    if (vb::CStr(hand.buffer.value) == "All") {
        for (int16_t f = 0, n = a.Fonts(); f < n; ++f) panel::ReadGaugeFont(a, file, f);
    } else {
        a.FontID(0);
        a.FontSize(hand.Single());
        hand.Next();
        a.FontID(1);
        a.FontSize(hand.Single());
        a.FontID(0);
    }
    a.FontID(0);
    Kind(a, file, hand, s);
}

}  // namespace

void InitMisc(panel::PanelGauge gauge) {
    agauge::AGauge* a = gauge.AGauge();
    if (!a) return;
    panel::TrapGauge(gauge, "Init Misc: ", [&] { SetUpMisc(*a, gauge); });
}

// Uses the table the controls bar loaded; while that is empty the list is read afresh on each call
// and not stored. A list that fails to read with a vb::Error counts as empty, so the answer is
// false.
bool IsControlFunction(double number) {
    InstrumentState& st = Instruments();
    std::vector<ControlRow> fromFile;
    const std::vector<ControlRow>* rows = &st.ControlFunctionTable;
    if (rows->empty()) {
        try {
            fromFile = ReadFunctionList(shell::G().TextPath + "\\funlist.txt");
        } catch (const vb::Error&) {
        }
        rows = &fromFile;
    }
    return std::any_of(rows->begin(), rows->end(),
                       [number](const ControlRow& r) { return SameFunction(r.function, number); });
}

}  // namespace instruments
