// Save Gauge: the selected gauge written to its file, and with "Repeat for next engines" the
// same base settings given to the gauge's instances for the panel's other engines.
#include <algorithm>

#include "mainwindow/frmMainClient.h"
#include "panel/GaugeSaves.h"
#include "panel/PanelWindowSetup.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/UiService.h"
#include "setup/frmLocate.h"

namespace {

// One write of the save, tried on its own: a member the control does not have (the 2D control
// has no ControlTop) skips only that write.
void TryLet(panel::PanelGauge g, const char* member, const vb::Variant& v) {
    try {
        g.Let(member, v);
    } catch (const vb::Error&) {
    }
}

// The stored place and the render size of a gauge before its save: its larger side, which it
// returns.
float StorePlaceAndSize(panel::PanelGauge g) {
    TryLet(g, "ControlTop", vb::CInt(g.Top()));
    TryLet(g, "ControlLeft", vb::CInt(g.Left()));
    const float s = g.Height() > g.Width() ? g.Height() : g.Width();
    TryLet(g, "RenderHeight", vb::CInt(s));
    TryLet(g, "RenderWidth", vb::CInt(s));
    return s;
}

}  // namespace

bool frmLocate::SaveCurrentGauge() {
    if (chkFrameImage.Value() == forms::vbChecked && txtFrameImage.Text().empty()) {
        win32::MsgBox("Please choose the frame picture, or untick \"Frame Bitmap\"",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return false;
    }
    panel::PanelGauge g = gauge_;
    edits_->TryLet("Width", SavedWidth);
    edits_->TryLet("Height", SavedHeight);
    float size = StorePlaceAndSize(g);
    panel::SaveGauges(g, 1, 1);

    const int16_t engines = Engines();
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    if (repeat_ == "1" && engines > 1 && p) {
        const panel::GaugeCollection* collection = GaugeKind.IsEngine    ? &p->colEngGauges
                                                   : GaugeKind.IsDigital ? &p->colDigGauges
                                                   : GaugeKind.IsTape    ? &p->colTapeGauges
                                                                         : nullptr;
        if (collection) {
            int32_t first = 0;
            for (int32_t i = 1; i <= collection->Count() && first == 0; ++i)
                if (collection->Item(i).Name() == g.Name()) first = i;
            // A collection with fewer instances than engines saves those it has.
            const int32_t last = std::min(first + engines - 1, collection->Count());
            for (int32_t k = first + 1; first > 0 && k <= last; ++k) {
                panel::PanelGauge sibling = collection->Item(k);
                p->cntgauge = sibling;
                SetUserBaseProps(sibling);
                size = StorePlaceAndSize(sibling);
                panel::SaveGauges(sibling, 1, 1);
            }
        }
    }
    // The panel holds the one gauge: its window is made square on the gauge's larger side.
    if (p) p->Move(p->Left(), p->Top(), 15 * size, 15 * size);
    if (frmMainClient* m = forms::Forms::Peek<frmMainClient>()) m->tmrShow.SetEnabled(true);
    return true;
}

void frmLocate::SetUserBaseProps(panel::PanelGauge g) {
    SetFrameSize(g, sldFrameSize.Value(), false);
    int16_t style = 3;
    for (forms::OptionButton* o : optFrame.Elements())
        if (o->Value()) style = o->Index();
    TryLet(g, "FrameStyle", style);
    TryLet(g, "Width", SavedWidth);
    TryLet(g, "Height", SavedHeight);
    TryLet(g, "FontID", int16_t{0});
    txtFont.SetText(std::to_string(sldFont.Value()));
    TryLet(g, "FontSize", static_cast<float>(FontChoice.size));
    TryLet(g, "Font", FontChoice.faceName);
    TryLet(g, "FontBold", FontChoice.bold);
    TryLet(g, "FontItalic", FontChoice.italic);
    TryLet(g, "FontStrikethru", FontChoice.strikethrough);
    TryLet(g, "FontUnderline", FontChoice.underline);
    if (!Is3D) return;
    if (txtFrameImage.Text().empty()) {
        TryLet(g, "FramePicture", std::string());
        TryLet(g, "HasFrameImage", false);
    } else {
        TryLet(g, "FramePicture", FrameImagePath);
    }
    if (txtImage.Text().empty()) {
        TryLet(g, "BackPicture", std::string());
        TryLet(g, "HasBackImage", false);
    } else {
        TryLet(g, "BackPicture", BackImagePath);
        // A back picture replaces the drawn scale.
        panel::RemoveElements(g, false);
    }
}
