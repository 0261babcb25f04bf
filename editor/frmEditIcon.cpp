// The Icon tab: picture rectangles on the gauge face.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "shell/modMain.h"

using editor::BoxReader;
using editor::kIcon;
using editor::kRadToDeg;

// Lays out the icon tab, fills it from the selected icon and takes edits back to the gauge
// control. Sliders and the colour and image pickers write one property at a time, while ApplyIcon
// writes the whole set. ShowIcon raises filling_ so that its own box changes are not taken for
// typing, and while quietSliders_ is set IconSlider does nothing. The box indexes fixed by the
// label order here are the ones the other methods use.
void frmEdit::BuildIconTab() {
    Place(Frame8, 240, 840, 7335, 5895);
    PutOnTab(Frame8, kTabIcon);
    ElementRows(editor::kIcon, Frame8, 240, 1080, 840);
    BoxRow(Frame8, txtIconX, "X", 240, 1080, 1320);
    BoxRow(Frame8, txtIconY, "Y", 240, 1080, 1680);
    chkIcon.SetCaption("IconOn");
    Place(chkIcon, 240, 2160, 1695, 255);
    const char* labels[] = {"IconHeight",  "IconWidth", "IconColor",
                            "IconOpacity", "IconImage", "Value"};
    for (int16_t i = 0; i < 6; ++i)
        BoxRow(Frame8, txtIcon.Create(i), labels[i], 240, 2040, 2520 + 360.0f * i,
               i == 4 ? 2400 : 900);
    MakeSwatch(clrIcon.Create(0), 1680, 2520 + 360.0f * 2);
    cmdBrowseIconImage.SetCaption(".....");
    Place(cmdBrowseIconImage, 4560, 2520 + 360.0f * 4, 450);
    SaveIcons.SetCaption("Apply");
    Place(SaveIcons, 6120, 5400, 855, 375);
    MakeSlider(sldIconX, kTabIcon, 0, -750, 750, 240, 7080, 7125);
    MakeSlider(sldIconY, kTabIcon, 1, -750, 750, 7560, 900, 6015);
}

void frmEdit::WireIconTab() {
    // ShowIcon fills box 5 before it sets the check box, so without filling_ an apply started by
    // that change would write the previous icon's on state to the new icon.
    txtIcon.Handle(&forms::TextBox::Change, [this](int16_t index) {
        // Typing an angle turns the icon at once; a load only shows it.
        if (index == 5 && !filling_) ApplyIcon();
    });
    txtIcon.Handle(&forms::TextBox::LostFocus, [this](int16_t index) {
        if (index <= 1) RoundBox(txtIcon(index));
    });
    clrIcon.Handle(&forms::Label::Click, [this](int16_t) {
        SwatchClicked(clrIcon(0), txtIcon(2), kIcon,
                      [](UserVistrel& c, int32_t color) { c.IconColor(color); });
    });
    cmdBrowseIconImage.Click = [this] {
        ImageChosen(txtIcon(4), ImageFolder(), kIcon,
                    [](UserVistrel& c, const std::string& path) { c.IconImage(path); });
    };
    SaveIcons.Click = [this] {
        if (ApplyIcon()) PressSave();
    };
    sldIconX.Change = [this] { IconSlider(false); };
    sldIconY.Change = [this] { IconSlider(true); };
    // The slider has 40 steps to one unit of position, so typing 2.5 corresponds to position 100.
    txtIconX.KeyUp = [this](int16_t&, int16_t) {
        MoveSliderTo(sldIconX, txtIconX.Text(), 40, false);
    };
    txtIconY.KeyUp = [this](int16_t&, int16_t) {
        MoveSliderTo(sldIconY, txtIconY.Text(), 40, true);
    };
}

void frmEdit::ShowIcon() {
    UserVistrel& c = C();
    if (c.Icons() < 1) {
        SetElementDefaults("Icon");
        return;
    }
    // The destructor lowers the flag however the function is left, so an exception during the load
    // can't leave typing ignored.
    struct Filling {
        bool& flag;
        explicit Filling(bool& f) : flag(f) { flag = true; }
        ~Filling() { flag = false; }
    } filling(filling_);
    // The getters below read whichever icon is selected, so the index is set first.
    c.IconID(ClampElementIndex(Text7, c.Icons()));
    ShowNumber(txtIcons, c.Icons());
    ShowNumber(txtIcon(0), c.IconHeight());
    ShowNumber(txtIcon(1), c.IconWidth());
    SetSwatch(clrIcon(0), c.IconColor());
    ShowNumber(txtIcon(2), c.IconColor());
    ShowNumber(txtIcon(3), c.IconOpacity());
    txtIcon(4).SetText(modMain::TrimToFileName(c.IconImage()));
    ShowNumber(txtIcon(5), c.IconValue() * kRadToDeg);
    chkIcon.SetValue(c.IconOn() ? forms::vbChecked : forms::vbUnchecked);
    LoadPositionSlider(sldIconX, c.IconX(), false, txtIconX);
    LoadPositionSlider(sldIconY, c.IconY(), true, txtIconY);
}

void frmEdit::IconSlider(bool vertical) {
    if (quietSliders_) return;
    Quietly([this, vertical] {
        UserVistrel& c = C();
        if (c.Icons() < 1 || !SelectShown(kIcon)) return;
        if (vertical) {
            // The slider runs opposite to the Y axis, so a reading of -100 stores 2.5.
            c.IconY(-sldIconY.Value() / 40.0);
            ShowNumber(txtIconY, -sldIconY.Value() / 40.0);
        } else {
            c.IconX(sldIconX.Value() / 40.0);
            ShowNumber(txtIconX, sldIconX.Value() / 40.0);
        }
        c.IconFlag(true);
    });
}

bool frmEdit::ApplyIcon() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    int16_t count = r.Count(txtIcons);
    int16_t id = 0;
    double height = 0, width = 0, value = 0;
    int32_t opacity = 0;
    // The icon's value is shown in degrees and kept in radians.
    const bool keepValue = r.Kept(txtIcon(5));
    // With a count of 0 the other boxes are not read, so text in them that is no number can't stop
    // the last icon from being removed.
    if (r && count >= 1) {
        id = r.Id(Text7, count);
        height = r.Dbl(txtIcon(0));
        width = r.Dbl(txtIcon(1));
        opacity = r.Lng(txtIcon(3));
        value = r.Dbl(txtIcon(5));
    }
    return WriteApplied(r, [&] {
        // The count goes first so that an index only the new count allows can be selected.
        c.Icons(count);
        if (count >= 1) {
            c.IconID(id);
            c.IconHeight(height);
            c.IconWidth(width);
            c.IconColor(SwatchColor(clrIcon(0)));
            c.IconOpacity(opacity);
            c.IconImage(c.BitmapPath() + "\\" + txtIcon(4).Text());
            // The degree and radian factors are not exact inverses, so writing back an untouched
            // angle would shift it a little with each Apply.
            if (!keepValue) c.IconValue(value);
            c.IconOn(chkIcon.Value() == forms::vbChecked);
        }
    });
}
