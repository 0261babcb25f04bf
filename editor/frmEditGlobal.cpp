// The Global tab: the gauge's names, draw passes, projection settings and the preview's size.
#include "editor/BoxReader.h"
#include "editor/frmEdit.h"
#include "editor/frmEditSupport.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

using editor::BoxReader;

// Edits the settings that belong to the whole gauge, so no element has to be selected first.
// ShowGlobal fills the boxes from the control and the sliders from the main window's panel, and
// ApplyGlobal writes them back. The two size sliders also act at once, through GlobalSizeSlider,
// on the aspect ratio and the preview. loadingSizes_ keeps a load from passing for a user's move,
// and the positions remembered at load let Apply resize the preview only if a slider has moved
// since. One slider step is 15 panel units.
void frmEdit::BuildGlobalTab() {
    Place(Frame12, 240, 840, 7335, 5895);
    PutOnTab(Frame12, kTabGlobal);
    // The box is held by reference, so copying a Row through the list still places the form's own
    // box.
    struct Row {
        forms::TextBox& box;
        const char* label;
        float y;
    };
    AddLabel(Frame12, "Advanced", 240, 1440, 1200);
    // Rows above 1440 hold names and get boxes 2400 wide; the numbers below that line get 900.
    for (Row r :
         {Row{txtFamily, "Aircraft Family", 360}, Row{txtAcftType, "AircraftType", 720},
          Row{txtGaugeName, "Gauge Name", 1080}, Row{txtCapDraworder, "CaptionDraworder", 1800},
          Row{txtIcoDraworder, "IconDraworder", 2160}, Row{txtFOV, "GaugeFieldOfView", 2520},
          Row{txtInflate, "InflateLinScale", 2880}, Row{txtQuadsize, "QuadSize", 3240},
          Row{txtFontRes, "RelativeResolution", 3600}, Row{txtHeight, "Gauge Height", 4080},
          Row{txtWidth, "Gauge Width", 4440}})
        BoxRow(Frame12, r.box, r.label, 240, 2040, r.y, r.y < 1440 ? 2400 : 900);
    chkAspect.SetCaption("Keep aspect ratio");
    chkAspect.SetEnabled(false);
    Place(chkAspect, 3240, 4080, 1935, 255);
    Command19.SetCaption("Apply");
    Place(Command19, 6120, 5400, 855, 375);
    MakeSlider(sldGHeight, kTabGlobal, 1, 0, 800, 7560, 900, 6015);
    // A width of 0 would leave the preview's aspect ratio undefined.
    MakeSlider(sldGWidth, kTabGlobal, 0, 1, 800, 240, 7080, 7125);
}

void frmEdit::WireGlobalTab() {
    sldGHeight.Change = [this] { GlobalSizeSlider(true); };
    sldGWidth.Change = [this] { GlobalSizeSlider(false); };
    txtHeight.KeyUp = [this](int16_t&, int16_t) {
        // Typing a size moves the slider, and the slider's handler resizes the preview.
        MoveSliderTo(sldGHeight, txtHeight.Text(), 1, false);
    };
    txtWidth.KeyUp = [this](int16_t&, int16_t) {
        MoveSliderTo(sldGWidth, txtWidth.Text(), 1, false);
    };
    Command19.Click = [this] { ApplyGlobal(); };
}

void frmEdit::ShowGlobal() {
    UserVistrel& c = C();
    SetSwatch(clrBack(0), c.BackColor());
    txtFamily.SetText(c.Family());
    txtAcftType.SetText(c.AircraftType());
    txtGaugeName.SetText(c.GaugeName());
    ShowNumber(txtCapDraworder, c.CaptionDrawOrder());
    ShowNumber(txtIcoDraworder, c.IconDrawOrder());
    ShowNumber(txtFOV, c.GaugeFieldOfView());
    ShowNumber(txtInflate, c.InflateLinScale());
    ShowNumber(txtQuadsize, c.QuadSize());
    ShowNumber(txtFontRes, c.RelativeResolution());
    // The gauge's size on its panel, which the preview may show larger.
    // Only shown: the preview keeps the size it is shown at.
    frmTest& main = MainWindow();
    // The flag spans both moves. Without it, the first would resize the preview using a width
    // slider that still holds its old position.
    loadingSizes_ = true;
    // Panel units become slider steps: a panel 4500 high puts the slider at 300.
    MoveSliderTo(sldGHeight, vb::CStr(main.PanelHeight() / 15.0), 1, false);
    MoveSliderTo(sldGWidth, vb::CStr(main.PanelWidth() / 15.0), 1, false);
    loadingSizes_ = false;
    // The baseline is read from the sliders and not from the panel, so a size that a slider cannot
    // hold exactly is not mistaken for a move when applying.
    shownGHeight_ = sldGHeight.Value();
    shownGWidth_ = sldGWidth.Value();
    ShowNumber(txtHeight, sldGHeight.Value());
    ShowNumber(txtWidth, sldGWidth.Value());
}

void frmEdit::GlobalSizeSlider(bool height) {
    if (loadingSizes_) return;
    Quietly([this, height] {
        frmTest& main = MainWindow();
        // The ratio is height over width, so 300 by 400 gives 0.75. The width slider starts at 1,
        // which keeps the divisor above zero.
        C().AspectRatio(static_cast<float>(static_cast<double>(sldGHeight.Value()) /
                                           static_cast<double>(sldGWidth.Value())));
        if (height) {
            // Just the side that was dragged changes; the other is passed back as the panel has
            // it. The box then shows the size the window reports, not the one asked for.
            main.SizePreview(sldGHeight.Value() * 15.0f, main.PanelWidth());
            ShowNumber(txtHeight, main.PanelHeight() / 15.0);
        } else {
            main.SizePreview(main.PanelHeight(), sldGWidth.Value() * 15.0f);
            ShowNumber(txtWidth, main.PanelWidth() / 15.0);
        }
    });
}

bool frmEdit::ApplyGlobal() {
    UserVistrel& c = C();
    BoxReader r(&shown_);
    int16_t captionOrder = r.Int(txtCapDraworder), iconOrder = r.Int(txtIcoDraworder);
    float fov = r.Sng(txtFOV), inflate = r.Sng(txtInflate), quad = r.Sng(txtQuadsize);
    float resolution = r.Sng(txtFontRes);
    return WriteApplied(r, [&] {
        c.BackColor(SwatchColor(clrBack(0)));
        c.Family(txtFamily.Text());
        c.AircraftType(txtAcftType.Text());
        c.GaugeName(txtGaugeName.Text());
        c.CaptionDrawOrder(captionOrder);
        c.IconDrawOrder(iconOrder);
        c.GaugeFieldOfView(fov);
        c.InflateLinScale(inflate);
        c.QuadSize(quad);
        c.RelativeResolution(resolution);
        // If neither slider has moved since the load, the preview is left at its present size,
        // which may be larger than the panel size the sliders were loaded with.
        if (sldGHeight.Value() != shownGHeight_ || sldGWidth.Value() != shownGWidth_)
            MainWindow().SizePreview(sldGHeight.Value() * 15.0f, sldGWidth.Value() * 15.0f);
    });
}
