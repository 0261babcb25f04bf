#pragma once

// The FMS object behind the CDU. Its route half is fms::FmsRoute (Route()); its CDU half (the
// page objects, keys, scratchpad and the FMS state the pages show) is fms::CduPages (Pages()).
// Until Initialise brings the CDU up, or a caller plugs in another CDU half (SetCdu), the route
// engine fills plain text pages (TextCdu()), so it also runs headless. The object is the FMS
// side of planning::Fms(): it sets the hooks the planner calls.
#include <memory>

#include "fms/CduPages.h"
#include "fms/FmsRoute.h"
#include "fms/TextCdu.h"

class clsFMS {
  public:
    clsFMS();
    ~clsFMS();
    clsFMS(const clsFMS&) = delete;
    clsFMS& operator=(const clsFMS&) = delete;

    // Set by Initialise; a cockpit switch clears it to have the FMS brought up afresh.
    bool IsInitialised = false;

    // Brings the CDU up on its pages: MENU with IDENT behind it (loadfirst), or the last FMC
    // page again (a later panel load). Hand it the CDU screen with Pages().SetCduDisplay first.
    void Initialise(bool loadfirst);

    fms::FmsRoute& Route() { return route_; }
    fms::CduPages& Pages() { return *pages_; }
    // The CDU half the route engine fills; the FMS keeps a reference, the caller keeps the
    // object alive. Null goes back to the text pages.
    void SetCdu(fms::FmsCdu* cdu);
    fms::FmsCdu& Cdu() { return route_.Cdu(); }
    fms::TextFmsCdu& TextCdu() { return *text_; }

  private:
    std::unique_ptr<fms::TextFmsCdu> text_;
    fms::FmsRoute route_;
    std::unique_ptr<fms::CduPages> pages_;
};

namespace fms {

// The program-wide FMS object (made on first use).
clsFMS& FMS();
// Releases it; the next FMS() makes a fresh one.
void ReleaseFMS();
bool FMSExists();

}  // namespace fms
