#pragma once

// The FMS object behind the CDU. Its route half is fms::FmsRoute (Route()); its CDU half (the
// pages, keys and scratchpad) plugs in through fms::FmsCdu (SetCdu). Until the CDU sets its
// own, the route engine fills plain text pages (TextCdu()), so it also runs headless. The
// object is the FMS side of planning::Fms(): it sets the hooks the planner calls.
#include <memory>

#include "fms/FmsRoute.h"
#include "fms/TextCdu.h"

class clsFMS {
  public:
    clsFMS();
    ~clsFMS();
    clsFMS(const clsFMS&) = delete;
    clsFMS& operator=(const clsFMS&) = delete;

    // Set by the panel load once the FMS is configured; cleared to have it configured again.
    bool IsInitialised = false;

    fms::FmsRoute& Route() { return route_; }
    // The CDU half; the FMS keeps a reference, the caller keeps the object alive. Null goes
    // back to the text pages.
    void SetCdu(fms::FmsCdu* cdu);
    fms::FmsCdu& Cdu() { return route_.Cdu(); }
    fms::TextFmsCdu& TextCdu() { return *text_; }

  private:
    std::unique_ptr<fms::TextFmsCdu> text_;
    fms::FmsRoute route_;
};

namespace fms {

// The program-wide FMS object (made on first use).
clsFMS& FMS();
// Releases it; the next FMS() makes a fresh one.
void ReleaseFMS();
bool FMSExists();

}  // namespace fms
