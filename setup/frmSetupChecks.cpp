// "Panel setup": what OK checks before it writes anything, and the boxes the dialog offers.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "panel/PanelSetupStore.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/UiService.h"
#include "setup/frmSetup.h"
#include "setup/frmSetupOpening.h"
#include "shell/modClient.h"

using setup::OwnColours;

void frmSetup::OffsetChanged(forms::TextBox& box) {
    int32_t noDecimals = 1;
    bool minus = true;
    box.SetText(modClient::FilterNumericText(box.Text(), noDecimals, minus));
}

// The offsets of the boxes, as 16-bit pixel counts. A box that holds no number refuses OK with
// a message naming it.
bool frmSetup::TakeOffsets() {
    panel::PanelSetupStore& s = panel::SetupStore();
    const struct {
        forms::TextBox* box;
        int32_t* offset;
        const char* name;
    } boxes[] = {{&txtX, &s.OffsetX, "X-Offset"}, {&txtY, &s.OffsetY, "Y-Offset"}};
    int32_t values[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& t = boxes[i].box->Text();
        if (!vb::IsNumeric(t)) {
            win32::MsgBox(std::string("Please type a whole number of pixels for the ") +
                              boxes[i].name + " of the visible gauges",
                          win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
            return false;
        }
        const double v = vb::Val(t);
        values[i] = static_cast<int32_t>(std::clamp<double>(v, std::numeric_limits<int16_t>::min(),
                                                            std::numeric_limits<int16_t>::max()));
    }
    s.OffsetX = values[0];
    s.OffsetY = values[1];
    return true;
}

void frmSetup::LimitGaugeBoxes() {
    for (Boxes* boxes : {&chkGa, &chkNGauge, &chkEGauge, &chkDGauge, &chkTGauge, &chkRGauge,
                         &chkMgauge, &chkFGauge, &chkLabel, &chkALabel, &chkCLabel})
        for (forms::CheckBox* b : boxes->Elements()) b->SetEnabled(false);
    for (int16_t i : {0, 2, 3, 5, 6, 7}) chkGa(i).SetEnabled(true);
    for (int16_t i : {0, 3}) chkNGauge(i).SetEnabled(true);
    // A custom gauge or label beyond the first came from "Add": the user can take it off again.
    for (forms::CheckBox* b : chkFGauge.Elements())
        if (b->Index() >= 3) b->SetEnabled(true);
    for (forms::CheckBox* b : chkCLabel.Elements())
        if (b->Index() >= 1) b->SetEnabled(true);
    Frame1.SetVisible(false);
    Layout();
}

bool frmSetup::CheckSingleGauge() {
    int sum = 0;
    bool apart = false;  // a box ticked that stands only alone
    std::string together;
    auto count = [&](const forms::CheckBox& b, bool standsWithTheSet) {
        if (b.Value() == 0) return;
        sum += b.Value();
        apart = apart || !standsWithTheSet;
        together += (together.empty() ? "" : ", ") + b.Caption();
    };
    // The classic set the sample cockpit ships with (ASI, Alt, TC, VSI, ADF) may stand
    // together, so that a panel holding it can be changed and can get it back; the radar
    // altimeter and the attitude indicator stand alone.
    for (int16_t i : {0, 2, 3, 5}) count(chkGa(i), true);
    for (int16_t i : {6, 7}) count(chkGa(i), false);
    count(chkNGauge(3), true);
    if (sum < 2 || !apart) return true;
    win32::MsgBox("Please select only one gauge!\r\nTicked together: " + together +
                      "\r\nASI, Alt, TC, VSI and ADF can be ticked together; Radar Alt and AI "
                      "only alone.",
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
    return false;
}

bool frmSetup::ChangedSinceOpening() const {
    if (!opened_) return true;
    const panel::PanelSetupStore& a = opened_->store;
    const panel::PanelSetupStore& b = panel::SetupStore();
    const std::vector<panel::SetupBox>* was[] = {
        &a.chkGlass,  &a.chkGa,     &a.chkNGauge, &a.chkFGauge, &a.chkEGauge, &a.chkDGauge,
        &a.chkTGauge, &a.chkRGauge, &a.chkMgauge, &a.chkLabel,  &a.chkALabel, &a.chkCLabel};
    const std::vector<panel::SetupBox>* now[] = {
        &b.chkGlass,  &b.chkGa,     &b.chkNGauge, &b.chkFGauge, &b.chkEGauge, &b.chkDGauge,
        &b.chkTGauge, &b.chkRGauge, &b.chkMgauge, &b.chkLabel,  &b.chkALabel, &b.chkCLabel};
    for (size_t i = 0; i < std::size(was); ++i) {
        if (was[i]->size() != now[i]->size()) return true;
        for (size_t k = 0; k < was[i]->size(); ++k)
            if ((*was[i])[k].Value != (*now[i])[k].Value) return true;
    }
    const std::array<win32::ColorRef*, 4> own = OwnColours();
    for (size_t i = 0; i < own.size(); ++i)
        if (*own[i] != opened_->own[i]) return true;
    return a.cboNight != b.cboNight || a.cboPanel != b.cboPanel || a.cboFrame != b.cboFrame ||
           a.cboGauge != b.cboGauge || a.chkFrameBitmap != b.chkFrameBitmap ||
           a.chkFrame != b.chkFrame || a.chkBorder != b.chkBorder || a.chkBlack != b.chkBlack ||
           a.chkGaugeCol != b.chkGaugeCol || a.chkFrameCol != b.chkFrameCol ||
           a.chkMaskCol != b.chkMaskCol || a.txtPanelName != b.txtPanelName ||
           a.txtEng != b.txtEng || chkZero.Value() == forms::vbChecked || txtX.Text() != "0" ||
           txtY.Text() != "0";
}
