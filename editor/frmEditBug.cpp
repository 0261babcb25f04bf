// The Bug tab: value markers tied to a scale and a tic ring.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "shell/modMain.h"

using editor::BoxReader;
using editor::kBug;

namespace {

// The bug's value on its scale. The control keeps only the angle the value gives (in degrees),
// so the value is found by mapping that angle back through the scale: an apply right after a
// load then puts the same angle back.
double BugValueOnScale(UserVistrel& c) {
    double angle = c.BugValue();
    int16_t s = c.BugScaleID();
    ScaleTable& scales = c.ScaleData();
    // The negative test comes first because a negative ID cast to size_t would become a huge
    // index. Both tables are checked since they are separate vectors; a scale missing from either
    // leaves the plain angle as the answer.
    if (s < 0 || static_cast<size_t>(s) >= scales.angleRange.size() ||
        static_cast<size_t>(s) >= scales.valueRange.size())
        return angle;
    double angleRange = scales.angleRange[static_cast<size_t>(s)];
    double valueRange = scales.valueRange[static_cast<size_t>(s)];
    // A scale that spans no angle cannot be mapped back, as the division below would be by zero.
    if (angleRange == 0) return angle;
    // The share of the angle range is taken as a share of the value range: an angle of 90 on a
    // scale of 270 degrees and 120 units gives 90 / 270 * 120 = 40.
    return angle / angleRange * valueRange;
}

}  // namespace

void frmEdit::BuildBugTab() {
    Place(Frame6, 240, 840, 7455, 6135);
    PutOnTab(Frame6, kTabBug);
    ElementRows(editor::kBug, Frame6, 360, 1200, 840);
    BoxRow(Frame6, txtBugScaleID, "ScaleID", 360, 1200, 1320, 375);
    BoxRow(Frame6, txtBugTicID, "TicID", 360, 1200, 1680, 375);
    forms::CheckBox& on = chkBug.Create(0);
    on.SetCaption("BugOn");
    Place(on, 360, 2400, 1695, 255);
    const char* labels[] = {"BugLength", "BugWidth", "BugBase",
                            "BugNormal", "BugImage", "BugColor"};
    for (int16_t i = 0; i < 6; ++i)
        BoxRow(Frame6, txtBug.Create(i), labels[i], 360, 2040, 2760 + 360.0f * i);
    // The value sits in a second column, level with the first row at 2760.
    BoxRow(Frame6, txtBug.Create(6), "BugValue", 3240, 4920, 2760, 900, 1560);
    cmdBrowseBugImage.SetCaption(".....");
    // Image is row 4 and colour row 5 of the loop above, which puts this button at 4200 and the
    // swatch at 4560. Moving a label in the list means moving these too.
    Place(cmdBrowseBugImage, 3240, 2760 + 360.0f * 4, 450);
    MakeSwatch(clrBug.Create(0), 1680, 2760 + 360.0f * 5);
    SaveBugs.SetCaption("Apply");
    Place(SaveBugs, 6120, 5400, 855, 375);
    MakeSlider(sldBug, kTabBug, 0, -500, 500, 240, 7080, 7125);
}

void frmEdit::WireBugTab() {
    txtBug.Handle(&forms::TextBox::KeyUp, [this](int16_t index, int16_t&, int16_t) {
        if (index == 6) MoveSliderTo(sldBug, txtBug(6).Text(), 1, false);
    });
    txtBug.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        // Length, width and base are the decimals among the boxes; the normal, image and colour
        // that follow are not rounded.
        if (index <= 2) RoundBox(txtBug(index));
    });
    // The scale and tic IDs are written as they are typed. ApplyBug writes neither, so these two
    // handlers are where a new ID reaches the control.
    txtBugScaleID.Change = [this] {
        ScaleIndexBox(txtBugScaleID, kBug, [this](int16_t n) { C().BugScaleID(n); });
    };
    txtBugTicID.Change = [this] {
        Quietly([this] {
            int16_t n = ClampElementIndex(txtBugTicID, C().tics());
            // With no tic ring the clamp gives -1, which no ring storage has: ring 0 always
            // exists.
            if (n < 0) {
                n = 0;
                // The box is reset along with the local number, so what is shown and what is
                // written agree.
                txtBugTicID.SetText("0");
            }
            if (SelectShown(kBug)) C().BugTicID(n);
        });
    };
    clrBug.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrBug(0), txtBug(5), kBug,
                      [](UserVistrel& c, int32_t color) { c.BugColor(color); });
    });
    cmdBrowseBugImage.Click = [this] {
        ImageChosen(txtBug(4), ImageFolder(), kBug,
                    [](UserVistrel& c, const std::string& path) { c.BugImage(path); });
    };
    SaveBugs.Click = [this] {
        // A failed apply stops here, so the save is pressed only after the boxes were written.
        if (ApplyBug()) PressSave();
    };
    sldBug.Change = [this] {
        Quietly([this] {
            UserVistrel& c = C();
            if (c.Bugs() < 1 || !SelectShown(kBug)) return;
            c.BugOrthoValue(360.0 - sldTic2.Value() - sldTic.Value());
            ShowNumber(txtBug(6), sldBug.Value());
        });
    };
}

void frmEdit::ShowBug() {
    UserVistrel& c = C();
    if (c.Bugs() < 1) {
        SetElementDefaults("Bug");
        return;
    }
    // The bug is selected first because the getters below answer for the current BugID.
    c.BugID(ClampElementIndex(Text6, c.Bugs()));
    ShowNumber(txtBugs, c.Bugs());
    ShowNumber(txtBugScaleID, c.BugScaleID());
    ShowNumber(txtBugTicID, c.BugTicID());
    ShowNumber(txtBug(0), c.BugLength());
    ShowNumber(txtBug(1), c.BugWidth());
    ShowNumber(txtBug(2), c.BugBase());
    ShowNumber(txtBug(3), c.BugNormal());
    // The box shows the file name alone. ApplyBug puts the bitmap folder back in front, so the two
    // must change together.
    txtBug(4).SetText(modMain::TrimToFileName(c.BugImage()));
    SetSwatch(clrBug(0), c.BugColor());
    ShowNumber(txtBug(5), c.BugColor());
    ShowNumber(txtBug(6), BugValueOnScale(c));
    chkBug(0).SetValue(c.BugOn() ? forms::vbChecked : forms::vbUnchecked);
    // The scale's limits are read from the current scale, so the bug's scale has to be selected
    // before the slider range is set. That scale stays selected afterwards.
    c.ScaleID(c.BugScaleID());
    Quietly([&] { SetSliderRange(sldBug, c.ScaleMinValue(), c.ScaleMaxValue(), false); });
}

bool frmEdit::ApplyBug() {
    UserVistrel& c = C();
    // Having no bugs counts as applied, so the Apply button still goes on to save.
    if (c.Bugs() < 1) return true;
    BoxReader r(&shown_);
    int16_t count = r.Count(txtBugs);
    // The count is read first because it bounds the index: Id checks Text6 against the number of
    // bugs asked for, not the number the control now has.
    int16_t id = r.Id(Text6, count);
    double length = r.Dbl(txtBug(0)), width = r.Dbl(txtBug(1)), base = r.Dbl(txtBug(2));
    int16_t normal = r.Int(txtBug(3));
    int32_t color = r.Lng(txtBug(5));
    double value = r.Dbl(txtBug(6));
    return WriteApplied(r, [&] {
        c.BugID(id);
        c.Bugs(count);
        c.BugLength(length);
        c.BugWidth(width);
        c.BugBase(base);
        c.BugNormal(normal);
        // The folder is joined to the bare name from the box: "C:\Gauge" and "bug.bmp" give
        // "C:\Gauge\bug.bmp".
        c.BugImage(c.BitmapPath() + "\\" + txtBug(4).Text());
        c.BugColor(color);
        // The box is in scale units, while the BugValue getter answers with an angle. This is why
        // ShowBug goes through BugValueOnScale instead of showing the getter's result.
        c.BugValue(value);
        c.BugOn(chkBug(0).Value() == forms::vbChecked);
    });
}
