// The display cycle: the display routines in their fixed order.

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/frmPanel.h"

void frmPanel::display() {
    // A routine that waits on the user (a message box pumps the loop) must not find the next
    // timer's cycle running inside its own.
    static bool running = false;
    // A display timer still running from the panel before must find nothing to draw in a
    // load that stopped short: its cause is said once by the load.
    if (running || panel::PanelLoadInProgress() || LoadStopped) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(running);

    // Every routine is trapped on its own: one that fails is reported and the rest of the
    // panel is still drawn.
    const panel::DisplayRoutines& d = panel::Svc().Display;
    panel::Trap("Displaylabel Error: ", d.DisplayLabel);
    panel::Trap("DisplayAcf Error: ", d.DisplayAcf);
    panel::Trap("DisplayPFD Error: ", [&] {
        UserVistrel& pfd = PFD.Gauge();
        if (!pfd.Enabled()) return;
        const std::string family = pfd.Family();
        if (family == "Boeing") {
            if (d.DisplayPfdBoeing) d.DisplayPfdBoeing();
        } else if (family == "Cessna") {
            if (d.DisplayPfdCessna) d.DisplayPfdCessna();
        }
    });
    panel::Trap("DisplayND Error: ", [&] {
        if (ND.Gauge().Enabled() && d.DisplayND) d.DisplayND();
    });
    panel::Trap("DisplayCDU Error: ", [&] {
        if (CDU.Gauge().Enabled() && d.DisplayCDU) d.DisplayCDU();
    });
    panel::Trap("DisplayNav Error: ", d.DisplayNav);
    panel::Trap("DisplayEng Error, check amount of panel engines ", d.DisplayEng);
    panel::Trap("DisplayRadio Error: ", d.DisplayRadio);
    panel::Trap("DisplayMiscv Error: ", d.DisplayMisc);
    panel::Trap("DisplayAP Error: ", d.DisplayAP);
    panel::Trap("DisplayCntls Error: ", [&] {
        if (Cntls.Visible() && d.DisplayCntls) d.DisplayCntls();
    });
}
