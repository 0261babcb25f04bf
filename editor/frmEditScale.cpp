// The Scale tab: value and angle ranges, origin, size, drawing pass and clipping of each scale.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

using editor::BoxReader;
using editor::kScale;

// Shows and edits one scale of the gauge at a time. ShowScale selects the scale given by the index
// box and loads its values, ApplyScale writes the boxes back as a set, and the two sliders move
// the origin directly through ScaleSlider. Start and stop angles are shown in degrees and turned
// into radians on the way back. The order of the two label arrays in BuildScaleTab fixes the box
// and check box indexes that the other methods use.
void frmEdit::BuildScaleTab() {
    Place(Frame1, 240, 840, 7215, 6135);
    PutOnTab(Frame1, kTabScale);
    ElementRows(editor::kScale, Frame1, 240, 1200, 720);
    BoxRow(Frame1, txtScaleX, "X", 240, 1200, 1080, 615);
    BoxRow(Frame1, txtScaleY, "Y", 240, 1200, 1440, 615);
    const char* labels[] = {"ScaleMinValue",  "ScaleMaxValue",  "ScaleStartAngle",
                            "ScaleStopAngle", "ScaleDirection", "ScaleRelSize",
                            "ScaleDrawOrder", "ScaleClipMin",   "ScaleClipMax"};
    for (int16_t i = 0; i < 9; ++i)
        // Wide enough for an angle with all its digits (329.999990816914).
        BoxRow(Frame1, txtScale.Create(i), labels[i], 360, 1800, 2160 + 360.0f * i, 1560);
    const char* checks[] = {"ScaleOn", "ScaleClipAnnular", "ScaleClipTic", "ScaleClipNeedle"};
    for (int16_t i = 0; i < 4; ++i) {
        forms::CheckBox& box = chkScale.Create(i);
        box.SetCaption(checks[i]);
        // The on switch stands alone at the upper left; the three clipping boxes stack on the
        // right from 2160, so i = 3 lands at 2880.
        if (i == 0)
            Place(box, 240, 1800, 1695, 255);
        else
            Place(box, 3480, 2160 + 360.0f * (i - 1), 1935, 255);
    }
    SaveScales.SetCaption("Apply");
    Place(SaveScales, 6360, 6240, 855, 375);
    PutOnTab(SaveScales, kTabScale);
    // At 40 steps per unit this range covers origins from -12.5 to 12.5.
    MakeSlider(sldScaleX, kTabScale, 0, -500, 500, 240, 7080, 7125);
    MakeSlider(sldScaleY, kTabScale, 1, -500, 500, 7560, 900, 6285);
}

void frmEdit::WireScaleTab() {
    SaveScales.Click = [this] {
        if (ApplyScale()) PressSave();
    };
    sldScaleX.Change = [this] { ScaleSlider(false); };
    sldScaleY.Change = [this] { ScaleSlider(true); };
    txtScaleX.KeyUp = [this](int16_t&, int16_t) {
        MoveSliderTo(sldScaleX, txtScaleX.Text(), 40, false);
    };
    txtScaleY.KeyUp = [this](int16_t&, int16_t) {
        MoveSliderTo(sldScaleY, txtScaleY.Text(), 40, true);
    };
    txtScale.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        if (index == 2 || index == 3 || index == 5) RoundBox(txtScale(index));
    });
}

void frmEdit::ShowScale() {
    UserVistrel& c = C();
    int16_t count = c.Scales();
    // A gauge without a scale has nothing to show but its count.
    if (count < 1) {
        // Called for its effect on the index box alone; with no scale there is no index to select.
        ClampElementIndex(Text2, count);
        ShowNumber(txtScales, count);
        return;
    }
    // The getters below read the scale selected here, so this has to come first.
    c.ScaleID(ClampElementIndex(Text2, count));
    ShowNumber(txtScales, count);
    ShowNumber(txtScale(0), c.ScaleMinValue());
    ShowNumber(txtScale(1), c.ScaleMaxValue());
    ShowAngle(txtScale(2), c.ScaleStartAngle());
    ShowAngle(txtScale(3), c.ScaleStopAngle());
    ShowNumber(txtScale(4), c.ScaleDirection());
    ShowNumber(txtScale(5), c.ScaleRelSize());
    ShowNumber(txtScale(6), c.ScaleDrawOrder());
    ShowNumber(txtScale(7), c.ScaleClipMinRaw());
    ShowNumber(txtScale(8), c.ScaleClipMax());
    auto check = [](bool v) { return v ? forms::vbChecked : forms::vbUnchecked; };
    chkScale(0).SetValue(check(c.ScaleON()));
    chkScale(1).SetValue(check(c.ScaleClipAnnular()));
    chkScale(2).SetValue(check(c.ScaleClipTic()));
    chkScale(3).SetValue(check(c.ScaleClipNeedle()));
    LoadPositionSlider(sldScaleX, c.ScaleOriginX(), false, txtScaleX);
    LoadPositionSlider(sldScaleY, c.ScaleOriginY(), true, txtScaleY);
}

void frmEdit::ScaleSlider(bool vertical) {
    if (quietSliders_) return;
    Quietly([this, vertical] {
        UserVistrel& c = C();
        // The origin setters act on the selected scale, so the move is dropped when the one shown
        // can't be selected.
        if (!SelectShown(kScale)) return;
        if (vertical) {
            // The slider runs opposite to the Y axis: position -100 becomes 2.5. The box is then
            // filled from the getter, so it shows the origin the control now holds.
            c.ScaleOriginY(static_cast<float>(-sldScaleY.Value() / 40.0));
            ShowNumber(txtScaleY, c.ScaleOriginY());
        } else {
            c.ScaleOriginX(static_cast<float>(sldScaleX.Value() / 40.0));
            ShowNumber(txtScaleX, c.ScaleOriginX());
        }
    });
}

bool frmEdit::ApplyScale() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    int16_t count = r.Count(txtScales);
    // The index is read against the typed count, not against the number of scales the control has
    // now.
    int16_t id = r.Id(Text2, count);
    double minValue = r.Dbl(txtScale(0));
    double maxValue = r.Dbl(txtScale(1));
    // The angle boxes hold degrees: 180 becomes about 3.1415927 here.
    double start = r.Radians(txtScale(2));
    double stop = r.Radians(txtScale(3));
    int16_t direction = r.Int(txtScale(4));
    float relSize = r.Sng(txtScale(5));
    int16_t drawOrder = r.Int(txtScale(6));
    float clipMin = r.Sng(txtScale(7));
    float clipMax = r.Sng(txtScale(8));
    auto on = [this](int16_t i) { return chkScale(i).Value() == forms::vbChecked; };
    // The numbers are already in locals here, so a box that can't be read is known before the
    // first setter runs; only the check boxes are still read inside.
    return WriteApplied(r, [&] {
        c.ScaleID(id);
        c.Scales(count);
        c.ScaleMinValue(minValue);
        c.ScaleMaxValue(maxValue);
        c.ScaleStartAngle(start);
        c.ScaleStopAngle(stop);
        c.ScaleDirection(direction);
        c.ScaleRelSize(relSize);
        c.ScaleDrawOrder(drawOrder);
        c.ScaleClipMin(clipMin);
        c.ScaleClipMax(clipMax);
        c.ScaleON(on(0));
        c.ScaleClipAnnular(on(1));
        c.ScaleClipTic(on(2));
        c.ScaleClipNeedle(on(3));
    });
}
