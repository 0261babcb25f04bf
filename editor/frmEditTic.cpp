// The Tic tab: the tic rings, their labels and the two live sliders that turn them.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

using editor::BoxReader;
using editor::kRadToDeg;
using editor::kTic;

namespace {

// Where each box of the tab stands: column (0 left, 1 right) and row.
struct TicRow {
    // Index of the box in txtTic. ShowTic, ApplyTic and the handlers use the same numbers, so rows
    // may change places in the table but must keep their index.
    int16_t index;
    const char* label;
    int column;
    float y;
};
// Entries are ordered by position, not by index: box 18 heads the right column at 720, and 12
// comes before 10. The gaps in the right column leave room for the check boxes at 1800 and from
// 3240 to 3960.
constexpr TicRow kTicRows[] = {
    {0, "TicInnerRadius", 0, 2160},  {1, "TicOuterRadius", 0, 2520},
    {2, "TicStartValue", 0, 2880},   {3, "TicStopValue", 0, 3240},
    {4, "TicDelta", 0, 3600},        {5, "TicOffset", 0, 3960},
    {6, "TicFloatOffset", 0, 4320},  {7, "TicFactor", 0, 4680},
    {8, "TicNormal", 0, 5040},       {9, "TicWidth", 0, 5400},
    {18, "TicValue", 1, 720},        {12, "TicColor", 1, 1080},
    {10, "TicOpacity", 1, 1440},     {11, "TicLabelRadius", 1, 2160},
    {13, "TicLabelColor", 1, 2520},  {14, "TicLabelBackColor", 1, 2880},
    {15, "TicFontID", 1, 4320},      {16, "TicOpacity", 1, 4680},
    {17, "TicLabelOffset", 1, 5040},
};

}  // namespace

// Creates the boxes from kTicRows, then the swatches, check boxes and sliders. Swatches 0 to 2
// belong to boxes 12 to 14, which is why their heights repeat those of the colour rows: 1080, 2520
// and 2880.
void frmEdit::BuildTicTab() {
    Place(Frame3, 240, 840, 7215, 6015);
    PutOnTab(Frame3, kTabTic);
    ElementRows(editor::kTic, Frame3, 360, 1200, 840);
    BoxRow(Frame3, txtTicScaleID, "Scale ID", 360, 1200, 1320, 495);
    for (const TicRow& row : kTicRows) {
        bool left = row.column == 0;
        BoxRow(Frame3, txtTic.Create(row.index), row.label, left ? 360 : 3240, left ? 2160 : 5040,
               row.y, left ? 750 : 900);
    }
    MakeSwatch(clrTic.Create(0), 4680, 1080);
    MakeSwatch(clrTic.Create(1), 4680, 2520);
    MakeSwatch(clrTic.Create(2), 4680, 2880);
    struct Check {
        int16_t index;
        const char* caption;
        float x, y;
    };
    for (Check ch :
         {Check{0, "TicOn", 360, 1800}, Check{1, "TicLabel", 3240, 1800},
          Check{2, "TicLabelRotated", 3240, 3240}, Check{3, "TicLabelInvert", 3240, 3600},
          Check{4, "TicLabeXtralRotated", 3240, 3960}}) {
        forms::CheckBox& box = chkTic.Create(ch.index);
        box.SetCaption(ch.caption);
        Place(box, ch.x, ch.y, 2055, 255);
    }
    SaveTics.SetCaption("Apply");
    Place(SaveTics, 6120, 5400, 855, 375);
    // Both sliders start out with -500 to 500; ShowTic later gives sldTic the ring's own start and
    // stop as its range.
    MakeSlider(sldTic, kTabTic, 0, -500, 500, 240, 6840, 7125);
    MakeSlider(sldTic2, kTabTic, 0, -500, 500, 240, 7080, 7125);
}

void frmEdit::WireTicTab() {
    txtTic.Handle(&forms::TextBox::Change,
                  [this](int16_t index) { Quietly([&] { TicBoxChanged(index); }); });
    txtTic.Handle(&forms::TextBox::KeyUp, [this](int16_t index, int16_t&, int16_t) {
        if (index == 18) MoveSliderTo(sldTic, txtTic(18).Text(), 1, false);
        // The font is applied as it is typed, but only while the text is a number, so a box
        // emptied on the way to a new index starts no apply.
        if (index == 15 && vb::TryCDbl(txtTic(15).Text())) ApplyTic();
    });
    txtTic.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        // Boxes 2 and 3 stay unrounded: a rounded text could count as an edit in ApplyTic, where
        // an untouched angle is kept.
        switch (index) {
            case 0:
            case 1:
            case 5:
            case 6:
            case 7:
            case 9:
            case 11:
            case 18:
                RoundBox(txtTic(index));
                break;
            default:
                break;
        }
    });
    txtTicScaleID.Change = [this] { TicScaleBoxChanged(); };
    clrTic.Handle(&forms::Label::Click, [this](int16_t index) {
        SwatchClicked(clrTic(index), txtTic(static_cast<int16_t>(index + 12)), kTic,
                      [index](UserVistrel& c, int32_t color) {
                          if (index == 0)
                              c.TicColor(color);
                          else if (index == 1)
                              c.TicLabelColor(color);
                          else
                              c.TicLabelBackColor(color);
                      });
    });
    SaveTics.Click = [this] { ApplyTic(); };
    // The first slider turns the ring shown, on each change; the second acts on a click and goes
    // through all rings.
    sldTic.Change = [this] { TicSlider(); };
    sldTic2.Click = [this] { TicOrthoClick(); };
}

void frmEdit::ShowTic() {
    UserVistrel& c = C();
    if (c.tics() < 1) {
        SetElementDefaults("Tic");
        return;
    }
    // Selects the ring that the getters below read from.
    c.TicID(ClampElementIndex(Text3, c.tics()));
    ShowNumber(txtTicScaleID, c.TicScaleID());
    ShowNumber(txtTics, c.tics());
    ShowNumber(txtTic(0), c.TicInnerRadius());
    ShowNumber(txtTic(1), c.TicOuterRadius());
    // The factor is slightly short, so a half turn comes out as about 179.999995 degrees. ApplyTic
    // therefore leaves start and stop alone unless their boxes were edited.
    ShowNumber(txtTic(2), c.TicStartValue() * kRadToDeg);
    ShowNumber(txtTic(3), c.TicStopValue() * kRadToDeg);
    ShowNumber(txtTic(4), c.TicDelta());
    ShowNumber(txtTic(5), c.TicOffset());
    ShowAngle(txtTic(6), c.TicFloatOffset());
    ShowNumber(txtTic(7), c.TicFactor());
    ShowNumber(txtTic(8), c.TicNormal());
    // The second slider can be used only while the ring shown has a normal of 3.
    sldTic2.SetEnabled(c.TicNormal() == 3);
    ShowNumber(txtTic(9), c.TicWidth());
    ShowNumber(txtTic(10), c.TicOpacity());
    ShowNumber(txtTic(11), c.TicLabelRadius());
    SetSwatch(clrTic(0), c.TicColor());
    ShowNumber(txtTic(12), c.TicColor());
    SetSwatch(clrTic(1), c.TicLabelColor());
    ShowNumber(txtTic(13), c.TicLabelColor());
    SetSwatch(clrTic(2), c.TicLabelBackColor());
    ShowNumber(txtTic(14), c.TicLabelBackColor());
    ShowNumber(txtTic(15), c.TicFontID());
    ShowNumber(txtTic(16), c.TicOpacity());
    ShowNumber(txtTic(17), c.TicLabelOffset());
    auto check = [](bool v) { return v ? forms::vbChecked : forms::vbUnchecked; };
    chkTic(0).SetValue(check(c.TicON()));
    chkTic(1).SetValue(check(c.TicLabel()));
    chkTic(2).SetValue(check(c.TicLabelRotated()));
    chkTic(3).SetValue(check(c.TicLabelInvert()));
    chkTic(4).SetValue(check(c.TicLabelXtraRotated()));
    // The ends are read back from the boxes so that they are in degrees, like the slider's
    // positions; boxes 2 and 3 must be filled before this.
    SetSliderRange(sldTic, vb::TryCDbl(txtTic(2).Text()), vb::TryCDbl(txtTic(3).Text()), true);
}

// Runs inside Quietly whenever a tic box changes. A colour number in boxes 12 to 14 recolours
// swatches 0 to 2 at once: 255 is taken, while 16777216 is past the largest colour and leaves the
// swatch alone. This matters to ApplyTic, which takes its colours from the swatches.
void frmEdit::TicBoxChanged(int16_t index) {
    if (index >= 12 && index <= 14)
        if (auto color = editor::SwatchColorOf(txtTic(index).Text()))
            SetSwatch(clrTic(static_cast<int16_t>(index - 12)), *color);
    if (SelectShown(kTic)) C().TicFlag(true);
}

void frmEdit::TicScaleBoxChanged() {
    ScaleIndexBox(txtTicScaleID, kTic, [this](int16_t n) { C().TicScaleID(n); });
}

void frmEdit::TicSlider() {
    Quietly([this] {
        UserVistrel& c = C();
        // TicValue acts on the selected ring, so a ring must exist and the one shown must be
        // selectable.
        if (c.tics() < 1 || !SelectShown(kTic)) return;
        c.TicValue(sldTic.Value());
        ShowNumber(txtTic(18), sldTic.Value());
    });
}

void frmEdit::TicOrthoClick() {
    Quietly([this] {
        UserVistrel& c = C();
        int16_t n = c.tics();
        if (n < 1) return;
        // TicOrthoValue works on the current selection, so each ring is selected before its write;
        // with 3 rings the loop visits 0, 1 and 2.
        for (int16_t i = 0; i < n; ++i) {
            c.TicID(i);
            c.TicOrthoValue(sldTic2.Value());
            ShowNumber(txtTic(18), sldTic2.Value());
        }
        // The ring shown stays the one the tab's other controls act on.
        SelectShown(kTic);
    });
}

bool frmEdit::ApplyTic() {
    UserVistrel& c = C();
    // Having no rings counts as success, as there is nothing to write.
    if (c.tics() < 1) return true;
    BoxReader r(&shown_);
    int16_t count = r.Count(txtTics);
    int16_t id = r.Id(Text3, count);
    double inner = r.Dbl(txtTic(0)), outer = r.Dbl(txtTic(1));
    double start = r.Dbl(txtTic(2)), stop = r.Dbl(txtTic(3)), delta = r.Dbl(txtTic(4));
    // The ring's start and stop are shown in degrees and kept in radians.
    const bool keepStart = r.Kept(txtTic(2)), keepStop = r.Kept(txtTic(3));
    float offset = r.Sng(txtTic(5));
    double floatOffset = r.Radians(txtTic(6));
    float factor = r.Sng(txtTic(7));
    int16_t normal = r.Int(txtTic(8));
    double width = r.Dbl(txtTic(9));
    int16_t opacity = r.Int(txtTic(10));
    double labelRadius = r.Dbl(txtTic(11));
    // The number -1 stands for no background colour, so it is noted from the box and passed on as
    // -1 below instead of the swatch's colour.
    bool noBack = r.Dbl(txtTic(14)) == -1.0;
    int16_t font = r.Int(txtTic(15));
    int16_t opacityAgain = r.Int(txtTic(16));
    float labelOffset = r.Sng(txtTic(17));
    auto on = [this](int16_t i) { return chkTic(i).Value() == forms::vbChecked; };
    return WriteApplied(r, [&] {
        c.TicID(id);
        c.tics(count);
        c.TicInnerRadius(inner);
        c.TicOuterRadius(outer);
        // The two angles are judged separately: editing only the stop leaves the start exactly as
        // stored.
        if (!keepStart) c.TicStartValue(start);
        if (!keepStop) c.TicStopValue(stop);
        c.TicDelta(delta);
        c.TicOffset(offset);
        c.TicFloatOffset(floatOffset);
        c.TicFactor(factor);
        c.TicNormal(normal);
        c.TicWidth(width);
        c.TicOpacity(opacity);
        c.TicLabelRadius(labelRadius);
        c.TicColor(SwatchColor(clrTic(0)));
        c.TicLabelColor(SwatchColor(clrTic(1)));
        c.TicLabelBackColor(noBack ? -1 : SwatchColor(clrTic(2)));
        c.TicFontID(font);
        c.TicOpacity(opacityAgain);
        c.TicLabelOffset(labelOffset);
        c.TicON(on(0));
        c.TicLabel(on(1));
        c.TicLabelRotated(on(2));
        c.TicLabelInvert(on(3));
        c.TicLabelXtraRotated(on(4));
    });
}
