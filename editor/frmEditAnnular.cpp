// The Annular tab: ring bands over a stretch of a scale, with a live value and a second turn.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

using editor::BoxReader;
using editor::kAnnular;

// Edits one ring band at a time. ShowAnnular selects a band in the control and copies its
// properties into the boxes; ApplyAnnular parses the boxes and then writes them back to the band.
// The scale ID, the swatch and the two sliders do not wait for Apply: their handlers write to the
// control at once. The control's annular properties act on whichever band AnnularID names, so
// loading, sliding and applying select a band before touching them.
void frmEdit::BuildAnnularTab() {
    Place(Frame4, 240, 840, 7335, 5895);
    PutOnTab(Frame4, kTabAnnular);
    ElementRows(editor::kAnnular, Frame4, 240, 1080, 840);
    BoxRow(Frame4, txtAnnularScaleID, "Scale ID", 240, 1080, 1320, 495);
    chkAnnular.SetCaption("AnnularOn");
    Place(chkAnnular, 240, 1920, 1695, 255);
    const char* labels[] = {"AnnularInnerRadius", "AnnularOuterRadius", "AnnularStartValue",
                            "AnnularStopValue",   "AnnularFloatOffset", "AnnularNormal",
                            "AnnularOffset",      "AnnularColor"};
    for (int16_t i = 0; i < 8; ++i)
        // Wide enough for a colour's number beside its swatch (16777215).
        BoxRow(Frame4, txtAnnular.Create(i), labels[i], 240, 2040, 2280 + 360.0f * i, 1080);
    // Box 8 stands in a second column at the checkbox's height, 1920, because it holds the live
    // value and ApplyAnnular does not read it.
    BoxRow(Frame4, txtAnnular.Create(8), "AnnularValue", 3240, 4800, 1920, 750);
    // The swatch shares the row of box 7, the colour number: 2280 + 360 * 7 = 4800.
    MakeSwatch(clrAnnular.Create(0), 1680, 2280 + 360.0f * 7);
    SaveAnnulars.SetCaption("Apply");
    Place(SaveAnnulars, 6120, 5400, 855, 375);
    MakeSlider(sldAnnular, kTabAnnular, 0, -500, 500, 240, 6840, 7125);
    MakeSlider(sldAnnular2, kTabAnnular, 0, -500, 500, 240, 7080, 7125);
}

void frmEdit::WireAnnularTab() {
    txtAnnular.Handle(&forms::TextBox::Change, [this](int16_t index) {
        Quietly([&] {
            // The swatch follows the colour number typed beside it.
            if (index == 7)
                if (auto color = editor::SwatchColorOf(txtAnnular(7).Text()))
                    SetSwatch(clrAnnular(0), *color);
            if (SelectShown(kAnnular)) C().AnnularFlag(true);
        });
    });
    txtAnnular.Handle(&forms::TextBox::KeyUp, [this](int16_t index, int16_t&, int16_t) {
        // Typing a value only moves the slider; AnnularValue is written by the slider's Change
        // handler.
        if (index == 8) MoveSliderTo(sldAnnular, txtAnnular(8).Text(), 1, false);
    });
    txtAnnular.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        // The radii, start, stop and both offsets are decimals and get rounded. The normal (5) is
        // a whole number and the colour (7) a colour number, so they are left alone.
        if (index <= 4 || index == 6) RoundBox(txtAnnular(index));
    });
    // The scale is written as it is typed, since ApplyAnnular does not write it.
    txtAnnularScaleID.Change = [this] {
        ScaleIndexBox(txtAnnularScaleID, kAnnular, [this](int16_t n) { C().AnnularScaleID(n); });
    };
    clrAnnular.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrAnnular(0), txtAnnular(7), kAnnular,
                      [](UserVistrel& c, int32_t color) { c.AnnularColor(color); });
    });
    SaveAnnulars.Click = [this] { ApplyAnnular(); };
    sldAnnular.Change = [this] { AnnularSlider(); };
    sldAnnular2.Click = [this] { AnnularOrthoClick(); };
}

void frmEdit::ShowAnnular() {
    UserVistrel& c = C();
    if (c.Annulars() < 1) {
        SetElementDefaults("Annular");
        return;
    }
    // The selection comes before the getters below, which read the band that AnnularID names. The
    // index typed in Text4 is clamped to the bands that exist.
    c.AnnularID(ClampElementIndex(Text4, c.Annulars()));
    ShowNumber(txtAnnulars, c.Annulars());
    ShowNumber(txtAnnularScaleID, c.AnnularScaleID());
    SetSwatch(clrAnnular(0), c.AnnularColor());
    ShowNumber(txtAnnular(7), c.AnnularColor());
    ShowNumber(txtAnnular(0), c.AnnularInnerRadius());
    ShowNumber(txtAnnular(1), c.AnnularOuterRadius());
    ShowNumber(txtAnnular(2), c.AnnularStartValue());
    ShowNumber(txtAnnular(3), c.AnnularStopValue());
    // The control holds this offset in radians, so it goes through ShowAngle, and ApplyAnnular
    // reads the box back with Radians. A plain ShowNumber here would break that pairing.
    ShowAngle(txtAnnular(4), c.AnnularFloatOffset());
    ShowNumber(txtAnnular(5), c.AnnularNormal());
    ShowNumber(txtAnnular(6), c.AnnularOffset());
    chkAnnular.SetValue(c.AnnularOn() ? forms::vbChecked : forms::vbUnchecked);
    SetSliderRange(sldAnnular, 0.0, 360.0, false);
}

void frmEdit::AnnularSlider() {
    Quietly([this] {
        UserVistrel& c = C();
        if (c.Annulars() < 1 || !SelectShown(kAnnular)) return;
        c.AnnularValue(sldAnnular.Value());
        ShowNumber(txtAnnular(8), sldAnnular.Value());
    });
}

void frmEdit::AnnularOrthoClick() {
    Quietly([this] {
        UserVistrel& c = C();
        int16_t n = c.Annulars();
        if (n < 1) return;
        // The second turn applies to every band, so the loop moves the control's own selection:
        // with 3 bands it ends on band 2.
        for (int16_t i = 0; i < n; ++i) {
            c.AnnularID(i);
            c.AnnularOrthoValue(sldAnnular2.Value());
            ShowNumber(txtAnnular(8), sldAnnular2.Value());
        }
        // The annular shown stays the one the tab's other controls act on.
        SelectShown(kAnnular);
    });
}

bool frmEdit::ApplyAnnular() {
    UserVistrel& c = C();
    // With no bands there is nothing to write, and that counts as success.
    if (c.Annulars() < 1) return true;
    BoxReader r(&shown_);
    int16_t id = r.Id(Text4, r.Count(txtAnnulars));
    int16_t count = r.Count(txtAnnulars);
    double inner = r.Dbl(txtAnnular(0)), outer = r.Dbl(txtAnnular(1));
    double start = r.Dbl(txtAnnular(2)), stop = r.Dbl(txtAnnular(3));
    double floatOffset = r.Radians(txtAnnular(4));
    int16_t normal = r.Int(txtAnnular(5));
    float offset = r.Sng(txtAnnular(6));
    // Every number is parsed into a local before this lambda is built, so no setter runs while a
    // box is still unread.
    return WriteApplied(r, [&] {
        c.AnnularID(id);
        c.Annulars(count);
        // The colour comes from the swatch, not from box 7. A number typed there has already
        // reached the swatch through the Change handler, and text that gives no colour leaves the
        // last one in place.
        c.AnnularColor(SwatchColor(clrAnnular(0)));
        c.AnnularInnerRadius(inner);
        c.AnnularOuterRadius(outer);
        c.AnnularStartValue(start);
        c.AnnularStopValue(stop);
        c.AnnularFloatOffset(floatOffset);
        c.AnnularNormal(normal);
        c.AnnularOffset(offset);
        c.AnnularOn(chkAnnular.Value() == forms::vbChecked);
    });
}
