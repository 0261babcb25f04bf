#pragma once

// The FMS on the panel: fills the panel's entries for the FMS (panel::Svc().Fms: the CDU keys
// and the flight-data feed; panel::Loader().Fms: the CDU start of a panel load) and the FMS's
// own host entries (fms::Host(): the EXEC lamp command, the frame values, the key command).
// The program calls Install() once at start-up, after the panel's services are installed.
//
// The CDU pages draw on the CDU gauge of the panel window of the moment: every caption write
// asks for the live window, so a reload that makes a new window is followed at once and
// nothing is drawn on a window that is gone.
namespace fmspanel {

void Install();

}  // namespace fmspanel
