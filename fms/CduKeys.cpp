// The CDU's keyboard: the function keys, typing into the scratchpad, CLR and DEL, the sub-page
// keys, the dispatch of a prompt's name to its page or command, and the page of a new flight
// phase.
#include <exception>

#include "fms/CduPages.h"
#include "fms/FmsRoute.h"
#include "fms/ShareFiles.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/vb/Error.h"

namespace fms {

namespace {

// Display row r of the LEGS pages (five a sub-page) as an absolute line index.
int16_t LegsRowIndex(int16_t row) {
    // Row numbers skip the sixth line of a sub-page, absolute indexes do not: row 7 gives 6 / 5 *
    // 6 + 6 % 5 + 1 = 8, the second line of the second sub-page. Rows start at 1.
    return static_cast<int16_t>((row - 1) / 5 * 6 + (row - 1) % 5 + 1);
}

}  // namespace

void CduPages::TypeSpecificCduCommands(int16_t code) {
    bool show = false;
    // Tested before the switch so that executing and reloading are refused while EditsOnTheMaster
    // holds, yet paging, clearing and the page keys go on working.
    if ((code == 128 || code == 140) && EditsOnTheMaster()) return RefuseEdit();
    switch (code) {
        case 114:
            return ShowInitRefPage(show);
        case 115:
            return route_.ShowRtePage(show);
        case 116:
            return ShowClbPage(show);
        case 117:
            return ShowCrzPage(show);
        case 118:
            return ShowDesPage(show);
        case 119:
            return ShowMenuPage(show);
        case 120:
            route_.ShowLegsPage(show);
            // The key opens the page at its first sub-page, whichever one was paged to before:
            // the lines the pilot reads are those the next entry lands on.
            if (active_ && active_->name() == "Legs" && active_->PAGE() != 1) {
                active_->SetPAGE(1);
                active_->WriteToGauge();
            }
            return;
        case 121:
            return ShowDepArrPage(show);
        case 122:
            return ShowHoldPage(show);
        case 123:
            return ShowProgPage(show);
        case 124:
            return ShowN1LimitPage(show);
        case 125:
            return ShowFixPage(show);
        case 126:
            return PrevPage();
        case 127:
            return NextPage();
        case 128:
            return ExecuteIfArmed();
        case 129:
            return ClearScratchpad();
        case 130:
            return StartDelete();
        case 140:
            return Cdu_Reload_Sit();
        case 500:
            return Cdu_Clear();
        default:
            return;
    }
}

void CduPages::ExecuteIfArmed() {
    // A route is executed only when it is modified, waits for EXEC and has no discontinuity left;
    // otherwise the key does nothing and gives no message.
    if (!route_.RouteModified || !route_.ExecPending || route_.DiscontinuityCount != 0) return;
    try {
        route_.ExecuteRoute();
    } catch (const std::exception& e) {
        ReportError("CduPage Error: ", e);
    }
}

void CduPages::TypeScratchpad(int16_t code) {
    // The characters the CDU keyboard has; any other code is not a key of it.
    const bool known =
        code == 32 || code == 43 || (code >= 45 && code <= 57) || (code >= 65 && code <= 90);
    // Leaves before the pending delete is looked at, so a code that is no key does not disturb
    // DELETE in the scratchpad.
    if (!known) return;
    // The first character typed after DEL replaces the word DELETE instead of being added to it.
    if (isDeletePending_) {
        sp_[1].clear();
        isDeletePending_ = false;
    }
    if (sp_[1].size() < 16) sp_[1] += static_cast<char>(code);
    if (active_) active_->WriteToSP();
}

void CduPages::StartDelete() {
    sp_[1] = "DELETE";
    // The flag, not the word, marks a delete: DELETE typed letter by letter leaves it false.
    isDeletePending_ = true;
    if (active_) active_->WriteToSP();
}

void CduPages::ClearScratchpad() {
    // One press clears one thing, in the order message, error, last character typed, so the text
    // under a message is untouched until the message is gone.
    if (isMess_) {
        sp_[3].clear();
        isMess_ = false;
    } else if (isError_) {
        sp_[2].clear();
        isError_ = false;
    } else {
        if (!sp_[1].empty()) sp_[1].pop_back();
        isDeletePending_ = false;
    }
    if (active_) active_->WriteToSP();
}

void CduPages::PrevPage() {
    if (!active_ || active_->PAGES() <= 1) return;
    const int16_t p = active_->PAGE();
    // Paging wraps: back from sub-page 1 goes to the last one, as forward from the last goes to 1.
    StepSubPage(p == 1 ? active_->PAGES() : static_cast<int16_t>(p - 1));
}

void CduPages::NextPage() {
    if (!active_ || active_->PAGES() <= 1) return;
    const int16_t p = active_->PAGE();
    StepSubPage(p == active_->PAGES() ? int16_t{1} : static_cast<int16_t>(p + 1));
}

// Relies on its callers for an active page and for a target between 1 and PAGES; neither is tested
// here.
void CduPages::StepSubPage(int16_t to) {
    clsCDU& page = *active_;
    page.SetPAGE(to);
    if (page.name() == "Legs") {
        // The mark leaves the line it was written on, and goes to line 1 of the new sub-page.
        if (route_.StepIndex >= 1) {
            const int16_t old = LegsRowIndex(route_.StepIndex);
            // The old row can lie beyond the end when the page has fewer sub-pages than when the
            // mark was set.
            if (old <= page.PAGES() * 6) page.SetCENAll(old, "");
        }
        page.SetCEN(1, route_.StepCentreText);
        // Set after the old line was cleared, which still needs the former value. Sub-page 3
        // starts at row 2 * 5 + 1 = 11.
        route_.StepIndex = static_cast<int16_t>((page.PAGE() - 1) * 5 + 1);
        if (!route_.StepCentreText.empty())
            WriteShareValue("STEP", std::to_string(route_.StepIndex));
    }
    page.WriteToGauge();
}

void CduPages::CduPage(std::string FnText, bool& IsImpl) {
    std::string name;
    for (char c : FnText)
        if (c != '<' && c != '>') name += c;
    const bool probe = IsImpl;
    try {
        using Builder = void (CduPages::*)(bool&);
        static const std::pair<const char*, Builder> kPages[] = {
            {"DEPARR", &CduPages::ShowDepArrPage},
            {"DES", &CduPages::ShowDesPage},
            {"CRZ", &CduPages::ShowCrzPage},
            {"Cdu_MENU", &CduPages::ShowMenuPage},
            {"N1_LIMIT", &CduPages::ShowN1LimitPage},
            {"NAV_DATA", &CduPages::ShowNavDataPage},
            {"APPROACH", &CduPages::ShowApproachPage},
            {"FLT_PLNS", &CduPages::ShowFltPlnsPage},
            {"IDENT", &CduPages::ShowIdentPage},
            {"INDEX", &CduPages::ShowInitRefPage},
            {"PERF_INIT", &CduPages::ShowPerfInitPage},
            {"PERF", &CduPages::ShowPerfInitPage},
            {"POS", &CduPages::ShowPosInitPage},
            {"POS_INIT", &CduPages::ShowPosInitPage},
            {"TAKEOFF", &CduPages::ShowTakeoffPage}};
        static const char* const kIgnored[] = {
            "FIX",   "INIT_REF", "HOLD",      "ABEAM_PTS", "ACARS",       "ALT_DEST",   "ALTN_DEST",
            "ARM",   "AUTO",     "CON",       "ENG_OUT",   "FORECAST",    "GA",         "LOGOFF",
            "LRC",   "MAINT",    "MAX_ANGLE", "MAX_RATE",  "NAV_OPTIONS", "NAV_STATUS", "OFFSET",
            "OTHER", "PATH",     "PROGRESS",  "RTA",       "SPD"};
        if (name == "LEGS") return route_.ShowLegsPage(IsImpl);
        if (name == "ROUTE" || name == "RTE_DATA") return route_.ShowRtePage(IsImpl);
        for (const auto& [key, builder] : kPages)
            if (name == key) return (this->*builder)(IsImpl);
        // These prompts do nothing, and IsImpl stays as it came. FIX, INIT_REF and HOLD are among
        // them although keys 125, 114 and 122 open pages for them.
        for (const char* key : kIgnored)
            if (name == key) return;
        // The FMC prompt, SAVE and the page commands only answer a probe: loading a page file
        // never saves, reverses, erases, executes or re-marks the route.
        if (probe) return;
        if (name == "FMC") return ShowFmcPage();
        // Placed after the page prompts and FMC, which only show something; the commands left save
        // or change the route or a rating.
        if (EditsOnTheMaster()) return RefuseEdit();
        if (name == "SAVE") {
            route_.SaveRoute();
            return;
        }
        RunPageCommand(name);
    } catch (const std::exception& e) {
        ReportError("CduPage Error: ", e);
    }
}

void CduPages::RunPageCommand(const std::string& command) {
    if (command == "ACTIVATE") return route_.RecalculateRoute(true);
    if (command == "REVERSE") {
        // A route turns round only between two airports: without a destination the origin
        // would become an airport nobody named.
        clsTrip& trip = planning::Trip();
        if (trip.dep().NamedIcao().empty() || trip.Des().NamedIcao().empty())
            return ShowError("INVALID ENTRY");
        return route_.ReverseRoute();
    }
    if (command == "STEP") return route_.Cdu_STEP();
    if (command == "TO") return SelectTakeoffRating(1);
    if (command == "TO-1") return SelectTakeoffRating(2);
    if (command == "TO-2") return SelectTakeoffRating(3);
    // As a prompt CLB picks the first climb rating, while key 116 opens the CLB page; an entry in
    // the page table would be found first and hide this command.
    if (command == "CLB") return SelectClimbRating(1);
    if (command == "CLB-1") return SelectClimbRating(2);
    if (command == "CLB-2") return SelectClimbRating(3);
    if (command == "ERASE") return route_.EraseRoute();
}

// Rebuilds only the Rte, Arr and Legs pages; another page in use stays as it is. Clearing the
// initialised state first is what makes Loaded read the Arr layout again instead of keeping its
// lines.
void CduPages::RebuildShownPage() {
    if (!active_) return;
    const std::string layout = active_->name();
    bool show = false;
    if (layout == "Rte") {
        active_->SetInitialised(false);
        route_.ShowRtePage(show);
    } else if (layout == "Arr") {
        active_->SetInitialised(false);
        ShowArrPage(show);
    } else if (layout == "Legs") {
        active_->SetInitialised(false);
        route_.ShowLegsPage(show);
    }
}

void CduPages::SetCduPageForFlightPhase() {
    const int16_t phase = PhaseOfFlightEnum();
    // Acts only when the phase changes, so a page the pilot opens meanwhile is not replaced until
    // the next change.
    if (phase == OldFlightPhase) return;
    bool show = false;
    switch (phase) {
        case 2:
            ShowTakeoffPage(show);
            break;
        case 3:
            ShowClbPage(show);
            break;
        case 4:
        case 5:
            ShowCrzPage(show);
            break;
        case 6:
            ShowDesPage(show);
            break;
        case 7:
            ShowApproachPage(show);
            break;
        default:
            break;
    }
    // Stored for phases without a page too, so going from 2 to 1 and back shows the takeoff page
    // again. It comes last, so a builder that throws leaves the change to be tried at the next
    // call.
    OldFlightPhase = phase;
}

}  // namespace fms
