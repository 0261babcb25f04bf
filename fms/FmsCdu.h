#pragma once

// What the route engine uses of the CDU half of the FMS object: the page objects it fills, the
// active and saved page, the prompt lock, the ARRIVALS fill, the completeness tests of the
// performance pages and the entry flags the line keys keep. The CDU implements it; the engine
// is tested through fms::TextFmsCdu.
#include <string>

#include "fms/CduPage.h"

namespace dao {
class Recordset;
}

namespace fms {

class FmsCdu {
  public:
    virtual ~FmsCdu() = default;

    // The page objects (made on first reference); the engine loads RTE and LEGS itself
    // (InitCduPages "Rte" and "Legs") when they are not initialised.
    virtual CduPage& RtePage() = 0;
    virtual CduPage& LegsPage() = 0;
    virtual CduPage& PerfInitPage() = 0;
    virtual CduPage& ArrivalsPage() = 0;

    // The page shown on the CDU; null before the first page is shown.
    virtual CduPage* CduActive() = 0;
    virtual void SetCduActive(CduPage* page) = 0;
    // A page set aside by the route recalculation and made active again at its end.
    virtual CduPage* CduSave() = 0;
    virtual void SetCduSave(CduPage* page) = 0;
    // The page that the FMC home key shows again.
    virtual void SetLastFmcPage(CduPage& page) = 0;
    // Hands the page the CDU display before its layout is loaded.
    virtual void AttachDisplay(CduPage& page) = 0;
    // Makes read-only every left or right line 1..6 of the shown sub-page holding "<" or ">".
    virtual void LockPromptLines(CduPage& page) = 0;
    // Builds the ARRIVALS page of the airport from its runway records.
    virtual void FillArrivalsPage(const std::string& airport, dao::Recordset& runways) = 0;
    // PERF INIT, N1 LIMIT and TAKEOFF REF are loaded again from their layouts on next show.
    virtual void InvalidatePerformancePages() = 0;
    // PERF INIT, CLB, CRZ or DES, when it is the page shown, drawn again from the figures as
    // the FMS now holds them (after every EXEC, whatever made it: a key, a RELOAD, a waypoint
    // passed).
    virtual void ShowFiguresPageAgain() = 0;

    // Completeness of TAKEOFF REF, PERF INIT and the two derate selections.
    virtual bool IsTakeoffRefComplete() = 0;
    virtual bool IsPerfInitComplete() = 0;
    virtual bool IsDerateSelected() = 0;
    // The fuel on board PERF INIT's TRIP/FUEL line shows (pounds).
    virtual float PerfInitFuel() const = 0;

    // An entry error is shown in the scratchpad: the recalculation and the RTE prompts wait.
    virtual bool IsError() const = 0;
    // The last line key was a left one.
    virtual bool LastKeyIsLeft() const = 0;
    // The RTE or LEGS line being entered held a value rather than a placeholder.
    virtual bool EntryReplacesValue() const = 0;
    // Course to the active waypoint, from the flight-data frame.
    virtual float CrsToActiveWaypoint() const = 0;
    // Whether it has a reading now; without a panel it always has.
    virtual bool CrsToActiveWaypointReads() const { return true; }
    // A message of the FMS in the scratchpad (no entry error: nothing waits for it), which CLR
    // takes away.
    virtual void ShowMessage(const std::string& text) { (void)text; }
};

}  // namespace fms
