// The display cycle: the display routines in their fixed order.

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/frmPanel.h"
#include "shell/ShellGlobals.h"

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
    panel::Trap("Displaylabel Error: ", SKYREND_WIRED(panel::Svc().Display.DisplayLabel));
    panel::Trap("DisplayAcf Error: ", SKYREND_WIRED(panel::Svc().Display.DisplayAcf));
    panel::Trap("DisplayPFD Error: ", [&] {
        UserVistrel& pfd = PFD.Gauge();
        if (!pfd.Enabled()) return;
        const std::string family = pfd.Family();
        if (family == "Boeing") {
            if (const auto& pfd = SKYREND_WIRED(panel::Svc().Display.DisplayPfdBoeing)) pfd();
        } else if (family == "Cessna") {
            if (const auto& pfd = SKYREND_WIRED(panel::Svc().Display.DisplayPfdCessna)) pfd();
        }
    });
    panel::Trap("DisplayND Error: ", [&] {
        if (!ND.Gauge().Enabled()) return;
        if (const auto& nd = SKYREND_WIRED(panel::Svc().Display.DisplayND)) nd();
    });
    panel::Trap("DisplayCDU Error: ", [&] {
        if (!CDU.Gauge().Enabled()) return;
        if (const auto& cdu = SKYREND_WIRED(panel::Svc().Display.DisplayCDU)) cdu();
    });
    panel::Trap("DisplayNav Error: ", SKYREND_WIRED(panel::Svc().Display.DisplayNav));
    panel::Trap("DisplayEng Error, check amount of panel engines ",
                SKYREND_WIRED(panel::Svc().Display.DisplayEng));
    panel::Trap("DisplayRadio Error: ", SKYREND_WIRED(panel::Svc().Display.DisplayRadio));
    panel::Trap("DisplayMiscv Error: ", SKYREND_WIRED(panel::Svc().Display.DisplayMisc));
    panel::Trap("DisplayAP Error: ", SKYREND_WIRED(panel::Svc().Display.DisplayAP));
    panel::Trap("DisplayCntls Error: ", [&] {
        if (!Cntls.Visible()) return;
        if (const auto& cntls = SKYREND_WIRED(panel::Svc().Display.DisplayCntls)) cntls();
    });
}
