// The Needle tab: needles, their images and digital readouts, and a live value slider.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "shell/modMain.h"

using editor::BoxReader;
using editor::kNeedle;
using editor::kRadToDeg;

// Lets the user edit one needle of the gauge and move it by hand. ShowNeedle selects the needle
// given by the index box and copies its properties into the controls; ApplyNeedle reads the
// numeric boxes into locals first and then writes them together. In between, the slider and the
// pickers write single properties. The slider takes its range from the needle's scale, so
// ShowNeedle selects that scale too. shownNeedleValue_ remembers the value text as loaded, which
// lets ApplyNeedle tell whether it was edited.
void frmEdit::BuildNeedleTab() {
    Place(Frame5, 240, 840, 7455, 6135);
    PutOnTab(Frame5, kTabNeedle);
    ElementRows(editor::kNeedle, Frame5, 360, 1200, 840);
    BoxRow(Frame5, txtNeedleScaleID, "ScaleID", 360, 1200, 1320, 375);
    forms::CheckBox& on = chkNeedle.Create(0);
    on.SetCaption("NeedleOn");
    Place(on, 360, 1920, 1695, 255);
    forms::CheckBox& digital = chkNeedle.Create(1);
    digital.SetCaption("NeedleDigital");
    Place(digital, 3240, 2280, 1695, 255);
    const char* labels[] = {
        "NeedleLength",          "NeedleWidth",         "NeedleBase",
        "NeedleNormal",          "NeedleDigitalX",      "NeedleDigitalY",
        "NeedleDigitalDecimals", "NeedleDigitalFontID", "NeedleImage",
        "NeedleColor",           "NeedleDigitalColor",  "NeedleDigitalBackColor",
        "NeedleShape",           "NeedleStyle",         "NeedleValue",
        "NeedleScalar"};
    // Boxes 0 to 9 fill the left column from 2280 and 10 to 15 the right one from 2640, in steps
    // of 360, so box 12 stands at 3360. The position in labels is the index that ShowNeedle,
    // ApplyNeedle and the handlers use, so inserting a label in the middle means renumbering them.
    for (int16_t i = 0; i < 16; ++i) {
        bool left = i < 10;
        BoxRow(Frame5, txtNeedle.Create(i), labels[i], left ? 360 : 3240, left ? 2040 : 5400,
               left ? 2280 + 360.0f * i : 2640 + 360.0f * (i - 10), 900, left ? 1680 : 1800);
    }
    // Shape and style can't be typed, yet ApplyNeedle still writes them back from these boxes.
    txtNeedle(12).SetEnabled(false);
    txtNeedle(13).SetEnabled(false);
    cmdBrowseNeedleImage.SetCaption(".....");
    // The multipliers 8 and 9 are box indexes: the button lands at 5160 beside the image row, the
    // swatch at 5520 beside the colour row.
    Place(cmdBrowseNeedleImage, 3120, 2280 + 360.0f * 8, 450);
    MakeSwatch(clrNeedle.Create(0), 1680, 2280 + 360.0f * 9);
    MakeSwatch(clrNeedle.Create(1), 5040, 2640);
    MakeSwatch(clrNeedle.Create(2), 5040, 3000);
    SaveNeedles.SetCaption("Apply");
    Place(SaveNeedles, 6120, 5400, 855, 375);
    MakeSlider(sldNeedle, kTabNeedle, 0, -500, 500, 240, 7080, 7125);
}

void frmEdit::WireNeedleTab() {
    // Boxes 9 to 11 hold colour numbers and map to swatches 0 to 2. While the text is no number or
    // is outside the colour range, SwatchColorOf returns nothing and the swatch keeps its last
    // colour.
    txtNeedle.Handle(&forms::TextBox::Change, [this](int16_t index) {
        if (index >= 9 && index <= 11)
            if (auto color = editor::SwatchColorOf(txtNeedle(index).Text()))
                SetSwatch(clrNeedle(static_cast<int16_t>(index - 9)), *color);
    });
    txtNeedle.Handle(&forms::TextBox::KeyUp, [this](int16_t index, int16_t&, int16_t) {
        if (index == 14) MoveSliderTo(sldNeedle, txtNeedle(14).Text(), 1, false);
        // A key released in the font box applies the whole tab, not only the font.
        if (index == 7) ApplyNeedle();
    });
    txtNeedle.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        if (index <= 2 || index == 4 || index == 5 || index == 15) RoundBox(txtNeedle(index));
    });
    txtNeedleScaleID.Change = [this] {
        ScaleIndexBox(txtNeedleScaleID, kNeedle, [this](int16_t n) { C().NeedleScaleID(n); });
    };
    clrNeedle.Handle(&forms::Label::Click, [this](int16_t index) {
        // Only the needle's own colour is written at once; the readout's reach it by Apply.
        SwatchClicked(clrNeedle(index), txtNeedle(static_cast<int16_t>(index + 9)), kNeedle,
                      [index](UserVistrel& c, int32_t color) {
                          if (index == 0) c.NeedleColor(color);
                      });
    });
    cmdBrowseNeedleImage.Click = [this] {
        ImageChosen(txtNeedle(8), ImageFolder(), kNeedle,
                    [](UserVistrel& c, const std::string& path) { c.NeedleImage(path); });
    };
    SaveNeedles.Click = [this] {
        if (ApplyNeedle()) PressSave();
    };
    sldNeedle.Change = [this] {
        Quietly([this] {
            UserVistrel& c = C();
            // NeedleValue acts on the selected needle, so the one shown is selected first, and the
            // move is dropped if that fails.
            if (c.Needles() < 1 || !SelectShown(kNeedle)) return;
            c.NeedleValue(sldNeedle.Value());
            ShowNumber(txtNeedle(14), sldNeedle.Value());
        });
    };
}

void frmEdit::ShowNeedle() {
    UserVistrel& c = C();
    if (c.Needles() < 1) {
        SetElementDefaults("Needle");
        return;
    }
    c.NeedleID(ClampElementIndex(Text5, c.Needles()));
    ShowNumber(txtNeedles, c.Needles());
    ShowNumber(txtNeedleScaleID, c.NeedleScaleID());
    ShowNumber(txtNeedle(0), c.NeedleLength());
    ShowNumber(txtNeedle(1), c.NeedleWidth());
    ShowNumber(txtNeedle(2), c.NeedleBase());
    ShowNumber(txtNeedle(3), c.NeedleNormal());
    ShowNumber(txtNeedle(4), c.NeedleDigitalX());
    ShowNumber(txtNeedle(5), c.NeedleDigitalY());
    ShowNumber(txtNeedle(6), c.NeedleDigitalDecimals());
    ShowNumber(txtNeedle(7), c.NeedleDigitalFontID());
    txtNeedle(8).SetText(modMain::TrimToFileName(c.NeedleImage()));
    SetSwatch(clrNeedle(0), c.NeedleColor());
    ShowNumber(txtNeedle(9), c.NeedleColor());
    SetSwatch(clrNeedle(1), c.NeedleDigitalColor());
    ShowNumber(txtNeedle(10), c.NeedleDigitalColor());
    SetSwatch(clrNeedle(2), c.NeedleDigitalBackColor());
    ShowNumber(txtNeedle(11), c.NeedleDigitalBackColor());
    txtNeedle(12).SetText(c.NeedleShape());
    ShowNumber(txtNeedle(13), c.NeedleStyle());
    ShowNumber(txtNeedle(14), c.NeedleValue() * kRadToDeg);
    // Kept as text because the box holds a conversion from radians; comparing strings shows
    // whether the user changed it, without any rounding question.
    shownNeedleValue_ = txtNeedle(14).Text();
    ShowNumber(txtNeedle(15), c.NeedleScalar());
    auto check = [](bool v) { return v ? forms::vbChecked : forms::vbUnchecked; };
    chkNeedle(0).SetValue(check(c.NeedleOn()));
    chkNeedle(1).SetValue(check(c.NeedleDigital()));
    c.ScaleID(c.NeedleScaleID());
    Quietly([&] {
        c.ScaleID(c.NeedleScaleID());
        // The minimum and maximum belong to the selected scale, so the needle's own scale has to
        // be current at this point.
        SetSliderRange(sldNeedle, c.ScaleMinValue(), c.ScaleMaxValue(), false);
        sldNeedle.SetSmallChange(1);
    });
}

bool frmEdit::ApplyNeedle() {
    UserVistrel& c = C();
    // With no needles there is nothing to write, and true lets the Apply button go on to save.
    if (c.Needles() < 1) return true;
    BoxReader r(&shown_);
    int16_t count = r.Count(txtNeedles);
    // The index is read against the count just typed, not against the number of needles the
    // control has now.
    int16_t id = r.Id(Text5, count);
    double length = r.Dbl(txtNeedle(0)), width = r.Dbl(txtNeedle(1)), base = r.Dbl(txtNeedle(2));
    int16_t normal = r.Int(txtNeedle(3));
    double digitalX = r.Dbl(txtNeedle(4)), digitalY = r.Dbl(txtNeedle(5));
    int16_t decimals = r.Int(txtNeedle(6)), font = r.Int(txtNeedle(7));
    int32_t color = r.Lng(txtNeedle(9)), digitalColor = r.Lng(txtNeedle(10));
    int32_t digitalBack = r.Lng(txtNeedle(11));
    int16_t style = r.Int(txtNeedle(13));
    double value = r.Dbl(txtNeedle(14)), scalar = r.Dbl(txtNeedle(15));
    auto on = [this](int16_t i) { return chkNeedle(i).Value() == forms::vbChecked; };
    return WriteApplied(r, [&] {
        c.NeedleID(id);
        c.Needles(count);
        c.NeedleLength(length);
        c.NeedleWidth(width);
        c.NeedleBase(base);
        c.NeedleNormal(normal);
        c.NeedleDigitalX(digitalX);
        c.NeedleDigitalY(digitalY);
        c.NeedleDigitalDecimals(decimals);
        c.NeedleDigitalFontID(font);
        c.NeedleImage(c.BitmapPath() + "\\" + txtNeedle(8).Text());
        c.NeedleColor(color);
        c.NeedleDigitalColor(digitalColor);
        c.NeedleDigitalBackColor(digitalBack);
        c.NeedleShape(txtNeedle(12).Text());
        c.NeedleStyle(style);
        // A text equal to the loaded one means no edit, and the stored angle stays untouched.
        // Slider moves rewrite the box, so they count as edits too.
        if (txtNeedle(14).Text() != shownNeedleValue_) c.NeedleValue(value);
        c.NeedleScalar(scalar);
        c.NeedleOn(on(0));
        c.NeedleDigital(on(1));
    });
}
