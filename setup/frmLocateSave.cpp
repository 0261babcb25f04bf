// Save Gauge: the selected gauge written to its file, and with "Repeat for next engines" the
// same base settings given to the gauge's instances for the panel's other engines.
#include <algorithm>

#include "panel/GaugeSaves.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/PanelWindowSetup.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/UiService.h"
#include "setup/frmLocate.h"
#include "shell/MainWindowPort.h"
#include "shell/modMain.h"

namespace {

// One write of the save, tried on its own: a member the control does not have (the 2D control
// has no ControlTop) skips only that write.
void TryLet(panel::PanelGauge g, const char* member, const vb::Variant& v) {
    try {
        g.Let(member, v);
    } catch (const vb::Error&) {
    }
}

// The stored place and the render size of a gauge before its save: its larger side.
void StorePlaceAndSize(panel::PanelGauge g) {
    TryLet(g, "ControlTop", vb::CInt(g.Top()));
    TryLet(g, "ControlLeft", vb::CInt(g.Left()));
    const float s = g.Height() > g.Width() ? g.Height() : g.Width();
    TryLet(g, "RenderHeight", vb::CInt(s));
    TryLet(g, "RenderWidth", vb::CInt(s));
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
    // The panel's common frame colour is the gauge's own only while "Gauge frame colour" asks
    // for it.
    const bool frameColour = Is3D && panel::SetupStore().chkFrameCol == 1;
    if (frameColour) edits_->TryLet("FrameColor", panel::State().Colors.FrameDay);
    StorePlaceAndSize(g);
    // What the file gets is what the user changed here; the frame picture is what the dialog
    // showed of the file and what the user made of it (the name the gauge writer gives it).
    panel::SaveChoice choice = edits_->Changes();
    const std::string framePicture =
        txtFrameImage.Text().empty() ? "" : modMain::TrimToFileName(FrameImagePath);
    const bool picture = Is3D && !win32::Cp1252::EqualsNoCase(framePicture, fileFramePicture_);
    auto edited = choice.writesKey;
    choice.writesKey = [edited, frameColour, picture](const std::string& section,
                                                      const std::string& key,
                                                      const std::string& text) {
        auto is = [&](const char* s, const char* k) {
            return win32::Cp1252::EqualsNoCase(section, s) && win32::Cp1252::EqualsNoCase(key, k);
        };
        return (frameColour && is("Frame", "FrameColor")) ||
               (picture && is("Frame", "FramePicture")) || (edited && edited(section, key, text));
    };
    panel::SaveGauges(g, 1, 1, &choice);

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
                // The sibling's file gets what the dialog's settings change on it.
                const setup::GaugeSnapshot before = setup::Snapshot(sibling);
                SetUserBaseProps(sibling);
                StorePlaceAndSize(sibling);
                const panel::SaveChoice changes = setup::ChangedSince(before);
                panel::SaveGauges(sibling, 1, 1, &changes);
            }
        }
    }
    // The panel window keeps the size the settings give it: it holds more than this gauge.
    if (shell::MainWindowPort* m = shell::LoadedMainWindow()) m->RunDisplayCycle(true);
    return true;
}

void frmLocate::SetUserBaseProps(panel::PanelGauge g) {
    SetFrameSize(g, sldFrameSize.Value(), false);
    int16_t style = 3;
    for (forms::OptionButton* o : optFrame.Elements())
        if (o->Value()) style = o->Index();
    // A 3D gauge shows no frame style to choose: the others keep the one the gauge has.
    if (Is3D)
        if (std::optional<vb::Variant> own = edits_->TryGet("FrameStyle")) style = vb::CInt(*own);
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
