/*
 * Switches the panel window's frame and the drawn scale elements of a gauge. The elements are
 * first all set alike, then the airspeed indicator and the altimeter get their exceptions, so that
 * order matters.
 */
#include "panel/PanelWindowSetup.h"

#include "gaugelib/UserVistrel.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "shell/modMain.h"

namespace panel {

void RemoveBorder(forms::Form& window, bool flag) {
    // With flag false the call is a toggle: style 0 becomes 1 and any other style becomes 0.
    if (flag && window.BorderStyle() == 0) return;
    modMain::WriteLog("Remove border");
    // The window's outer size stays what the settings give it: without its frame the panel's
    // gauges get that whole area, and no reload makes the window smaller.
    window.SetBorderStyle(window.BorderStyle() == 0 ? 1 : 0);
}

void RemoveElements(PanelGauge gauge, bool on) {
    try {
        UserVistrel* v = gauge.Vistrel();
        // Raised inside the try, so a gauge without this control is reported like other vb errors
        // instead of reaching the caller.
        if (!v) vb::Raise(vb::err::ObjectRequired);
        for (int16_t i = 0; i < v->Captions(); ++i) {
            // The ID picks the element that the next On setting applies to, so it has to be set
            // first.
            v->CaptionID(i);
            v->CaptionOn(on);
        }
        for (int16_t i = 0; i < v->tics(); ++i) {
            v->TicID(i);
            v->TicON(on);
        }
        for (int16_t i = 0; i < v->Annulars(); ++i) {
            v->AnnularID(i);
            v->AnnularOn(on);
        }
        if (gauge.Name() == "Asi") {
            // The readouts follow these flags whatever `on` says: with flag 0 at 1 and flag 1 at
            // 0, icon 0 and captions 1 and 2 are on, icon 1 and captions 3 and 4 off.
            const bool mach = AsiReadoutFlags()[1] == 1, tas = AsiReadoutFlags()[0] == 1;
            v->IconID(1);
            v->IconOn(mach);
            for (int16_t c : {3, 4}) {
                v->CaptionID(c);
                v->CaptionOn(mach);
            }
            v->IconID(0);
            v->IconOn(tas);
            for (int16_t c : {1, 2}) {
                v->CaptionID(c);
                v->CaptionOn(tas);
            }
        } else if (gauge.Name() == "Alti") {
            v->CaptionID(0);
            v->CaptionOn(true);
        }
    } catch (const vb::Error& e) {
        ReportError("Rem Elements: ", e.Description());
    }
}

}  // namespace panel
