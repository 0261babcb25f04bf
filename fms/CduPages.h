#pragma once

// The CDU half of the FMS object: its state (scratchpad, FMC message, flight phase, frame
// values, derates, selections), one page object per layout with the page builders of the index,
// navigation and performance pages, the function keys and typing, the line-select keys with
// their entry and selection rules, and the reload from the situation. The route half
// (fms::FmsRoute) fills the RTE and LEGS pages through the FmsCdu interface this implements.
//
// The state that the planner and the displays read as well (flight phase, distance to the
// active waypoint, IsExecuted, the derates and the file lists) is kept in planning::Fms().
// Everything runs on the UI thread.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fms/FmsCdu.h"
#include "fms/FmsHost.h"
#include "fms/clsCDU.h"

class clsAcft;

namespace dao {
class Recordset;
}

namespace fms {

// An insert refused while the route has a discontinuity: the waypoint is not the fault.
inline constexpr const char* kCloseTheBreakFirst = "CLOSE DISCONTINUITY";

class CduScreen;
class FmsRoute;

// The names of the flight phases 0..8.
const std::string& PhaseName(int16_t phase);

class CduPages : public FmsCdu, public CduPageHost {
  public:
    explicit CduPages(FmsRoute& route);
    ~CduPages() override;
    CduPages(const CduPages&) = delete;
    CduPages& operator=(const CduPages&) = delete;

    // --- The FMS object's state ---------------------------------------------------------------

    // The screen the pages draw on (the panel's CDU gauge, a text screen); null draws nothing.
    // The FMS keeps a reference only: the caller unbinds it before the screen goes.
    void SetCduDisplay(CduScreen* screen) { display_ = screen; }
    CduScreen* CduDisplay() override { return display_; }

    // Shows MENU with IDENT behind it (loadfirst), or the last FMC page again.
    void Initialise(bool loadfirst);

    // Scratchpad lines 0..3: 1 typing, 2 error, 3 message. Error 9 outside.
    const std::string& Sp(int16_t index) const;
    void SetSp(int16_t index, const std::string& text);
    bool IsMess() const { return isMess_; }
    void SetIsMess(bool v) { isMess_ = v; }
    bool IsError() const override { return isError_; }
    void SetIsError(bool v) { isError_ = v; }

    // The FMC message number; a new one looks its text up in FMCMsg (the number a bound value)
    // and shows it.
    const std::string& MessageId() const { return messageId_; }
    void SetMessageId(const std::string& id);

    int16_t PhaseOfFlightEnum() const;
    void SetPhaseOfFlightEnum(int16_t phase);
    // The name of the phase; empty for a phase outside 0..8.
    const std::string& PhaseOfFlight() const;
    int16_t OldFlightPhase = -1;
    int16_t ActiveFpIndex = 1;
    int16_t LnavCriteria = 1;
    float CrossingLat = 0, CrossingLon = 0;
    float DxToActiveWaypoint() const;
    // Also shows the distance in the centre label of LEGS line 1, and redraws LEGS sub-page 1
    // while it is shown.
    void SetDxToActiveWaypoint(float distance);
    // Whether the distance has a reading, on every frame: while it has none LEGS line 1's
    // centre label reads noreading::kText in place of the last good distance, redrawn as above.
    void SetDxToActiveWaypointReads(bool reads);
    float CrsToActiveWaypoint() const override { return crsToActive_; }
    void SetCrsToActiveWaypoint(float course) { crsToActive_ = course; }
    // The panel's reading of it (FrameValues::CrsToActiveWaypointReads).
    bool CrsToActiveWaypointReads() const override {
        return CurrentFrame().CrsToActiveWaypointReads;
    }

    const std::string& StatusFiles(int16_t index) const;
    void SetStatusFiles(int16_t index, const std::string& name);
    int16_t CountStatusFiles() const;
    const std::string& FlightplanFiles(int16_t index) const;
    void SetFlightplanFiles(int16_t index, const std::string& name);
    int16_t CountFlightplanFiles() const;

    // Ratings 0..3 (0 none, 1 full, 2 and 3 the derates); other values are taken as the
    // nearest of them. The label and the derated N1 follow the selection whenever read.
    int16_t DerateTakeoff() const;
    void SetDerateTakeoff(int16_t n);
    int16_t DerateClimb() const;
    void SetDerateClimb(int16_t n);
    float DerateTakeoffPercentage() const;
    float DerateClimbPercentage() const;
    float DeratedTakeoffN1() const;
    float DeratedClimbN1() const;
    std::string TakeoffRatingLabel() const;

    int16_t SidSelection = 0, StarSelection = 0, StarTransSelection = 0, AppSelection = 0,
            AppTransSelection = 0;

    // The FMS's own aircraft: sections General and ApConfig of the aircraft file.
    const clsAcft& FmsAcft() const;

    // A position for the pages: hemisphere, degrees (two digits for "Lat", three for "Lon"),
    // the CDU's degree sign (code 248) and the minutes to a tenth with "." ("N47\xF8" "30.6").
    static std::string FormatLatLon(float value, const std::string& kind);

    // --- Pages ----------------------------------------------------------------------------------

    // The page object of a layout (made empty on first use).
    clsCDU& Page(const std::string& layout);
    // The page object if it was made.
    clsCDU* FindPage(const std::string& layout);
    clsCDU* Active() { return active_; }
    clsCDU* LastFmcPage() { return lastFmc_; }

    // --- Keys -----------------------------------------------------------------------------------

    // A function key (codes 114..140, 500).
    void TypeSpecificCduCommands(int16_t code);
    // A typed character (space, + - . /, digits, letters); other codes are ignored.
    void TypeScratchpad(int16_t code);
    // Shows the page a prompt names, runs its command, or (IsImpl set) only answers whether a
    // page exists: IsImpl is then cleared for a page and nothing is run or shown. Errors of the
    // builders and commands are shown in the status bar as "CduPage Error: ...".
    void CduPage(std::string FnText, bool& IsImpl);
    void Cdu_Clear() {}
    void ClearCduIni() {}
    void SetCduPageForFlightPhase();
    // The line-select keys, line 1..6.
    void Cdu_Lsk(int16_t line);
    void Cdu_Rsk(int16_t line);
    void SelectTakeoffRating(int16_t n);
    void SelectClimbRating(int16_t n);
    void MarkRatingSelection(bool FromClimb);
    void MarkArrivalSelection();
    // Key 140: the whole FMS set up again from the trip "temp". A situation that cannot be
    // reloaded (no file, an aircraft file that cannot be read, an origin or destination the
    // navigation database does not hold) changes nothing: the status bar says why.
    void Cdu_Reload_Sit();
    // PERF INIT and TAKEOFF REF filled as a finished pre-flight from the trip and its
    // aircraft (the reload; the CDU of a panel from its master's figures).
    void FillPerfInitFromTrip();
    void FillTakeoffFromTrip();
    // The fuel on board (pounds) PERF INIT's TRIP/FUEL line shows: the frame's when the line
    // was written. A panel showing its master's route shows the master's figure instead (set
    // with the route, none once it goes): its own frame may not be there yet.
    float PerfInitFuel() const override { return perfInitFuel_; }
    void SetMastersFuel(std::optional<float> fuel) { mastersFuel_ = fuel; }

    bool IsPerfInitComplete() override;
    bool IsDerateSelected() override;
    bool IsTakeoffRefComplete() override;

    // --- Builders -------------------------------------------------------------------------------

    void ShowFmcPage();
    void ShowMenuPage(bool& IsImpl);
    void ShowInitRefPage(bool& IsImpl);
    void ShowIdentPage(bool& IsImpl);
    void ShowPosInitPage(bool& IsImpl);
    void ShowNavDataPage(bool& IsImpl);
    void ShowDepArrPage(bool& IsImpl);
    void ShowDepPage(bool& IsImpl);
    void ShowArrPage(bool& IsImpl);
    void ShowFixPage(bool& IsImpl);
    void ShowHoldPage(bool& IsImpl);
    void ShowProgPage(bool& IsImpl);
    void ShowFltPlnsPage(bool& IsImpl);
    void ShowSelectPage(bool& IsImpl);
    void ShowPerfInitPage(bool& IsImpl);
    void ShowN1LimitPage(bool& IsImpl);
    void ShowTakeoffPage(bool& IsImpl);
    void ShowClbPage(bool& IsImpl);
    void ShowCrzPage(bool& IsImpl);
    void ShowDesPage(bool& IsImpl);
    void ShowApproachPage(bool& IsImpl);
    void ShowFiguresPageAgain() override;
    // The list of the records of one ident (count 2 or more), to go back to the page named.
    void FillSelectDesiredWpt(dao::Recordset& records, int32_t count, bool isFix,
                              const std::string& parentName);

    // --- FmsCdu (what the route half uses) ------------------------------------------------------

    fms::CduPage& RtePage() override { return Page("Rte"); }
    fms::CduPage& LegsPage() override { return Page("Legs"); }
    fms::CduPage& PerfInitPage() override { return Page("Perf"); }
    fms::CduPage& ArrivalsPage() override { return Page("Arr"); }
    fms::CduPage* CduActive() override { return active_; }
    void SetCduActive(fms::CduPage* page) override;
    fms::CduPage* CduSave() override { return save_; }
    void SetCduSave(fms::CduPage* page) override;
    void SetLastFmcPage(fms::CduPage& page) override;
    void AttachDisplay(fms::CduPage&) override {}
    void LockPromptLines(fms::CduPage& page) override;
    void FillArrivalsPage(const std::string& airport, dao::Recordset& runways) override;
    void InvalidatePerformancePages() override;
    bool LastKeyIsLeft() const override { return isLeftKey_; }
    bool EntryReplacesValue() const override { return isLineReplace_; }

    // --- CduPageHost ----------------------------------------------------------------------------

    const std::string& ScratchpadLine() const override;
    bool ScratchpadHidesTyping() const override { return isMess_ || isError_; }
    void SetTypingLine(const std::string& text) override { sp_[1] = text; }
    bool PromptLeadsToPage(const std::string& prompt) override;
    std::string PageFilePath(const std::string& layout) override;
    void ReportPageFileError(const std::string& text) override;

  private:
    // Why a reload cannot be done: the status bar's text and the scratchpad's (24 characters).
    struct ReloadRefusal {
        std::string status;
        std::string scratchpad;
    };
    std::optional<ReloadRefusal> WhyNoReload();
    // Where a waypoint list was opened from: the list's choice goes back there.
    struct ListOrigin {
        std::string page;
        int16_t line = 0;
        std::string via;
        bool replace = false;
    };

    clsCDU* AsPage(fms::CduPage* page);
    // The builder protocol: true when the call was a probe (answered, nothing else done).
    bool Answered(bool& IsImpl);
    // The page, loaded from its file on first use; true in *first when it was loaded now.
    clsCDU& Loaded(const std::string& layout, bool* first = nullptr);
    // Draws the page and makes it the active one (and the FMC key's, unless MENU).
    void Present(clsCDU& page, bool fmcPage = true);
    void Redraw();
    void ShowError(const std::string& message);
    void ShowMessage(const std::string& text) override;
    // The CDU of a panel that is not the FMC master: the route and its data are the master's,
    // edited on the master's CDU, and nothing of them is changed here.
    bool EditsOnTheMaster() const;
    // Says so in the scratchpad, where a key would have changed the route or its data.
    void RefuseEdit();
    void ReportError(const std::string& where, const std::exception& e);

    // Keys.
    void PrevPage();
    void NextPage();
    void StepSubPage(int16_t to);
    void StartDelete();
    void ClearScratchpad();
    void RunPageCommand(const std::string& command);
    void RebuildShownPage();
    void ExecuteIfArmed();
    void LineKey(bool left, int16_t line);
    void FollowUp(const std::string& request, const std::string& text, int16_t line);
    void SearchWaypoint(const std::string& request, const std::string& text, int16_t line);
    void InsertFromListData(const std::string& request, const std::string& text, int16_t line);
    void CheckAirway(const std::string& text, int16_t line);
    void TakeInterceptCourse(int16_t line);
    // The intercept point at (lat, lon) of a course into leg 1 can be flown from where the
    // aircraft is.
    bool InterceptIsFlyable(double course, float lat, float lon);
    void BuildArrivals(const std::string& text, int16_t line);
    void SelectArrival(const std::string& text);
    void RefreshRoutePages();
    void StorePerfEntry(const std::string& text, int16_t line);
    void StoreTakeoffEntry(const std::string& text, int16_t line);
    void ExecuteForEntry();
    // The RTE page names an airport on its ORIGIN (left) or DEST (right) line.
    bool RteNamesAirport(bool origin);
    // The cruise level forms of CLB, CRZ and PERF INIT right line 1: taken (the level stored,
    // `shown` what the line shows), none of the forms, or a level the aircraft cannot cruise at
    // (nothing stored).
    enum class LevelEntry { Taken, Malformed, OutOfRange };
    LevelEntry TakeCruiseLevel(const std::string& entry, std::string& shown);
    // A PERF INIT number outside what the aircraft and the performance model allow (reserves,
    // cruise level, transition altitude): refused before it counts as a change.
    bool PerfEntryOutOfRange(bool IsLeftKey, int16_t line, const std::string& entry);

    // Entries and selections.
    void EnterLine(bool IsLeftKey, int16_t& line, std::string& ActionRequest,
                   std::string& ActionText);
    void EnterRteLine(bool IsLeftKey, int16_t line, std::string& ActionRequest,
                      std::string& ActionText);
    void EnterRteFirstPage(bool IsLeftKey, int16_t line);
    void EnterLegsLine(bool IsLeftKey, int16_t line, std::string& ActionRequest,
                       std::string& ActionText);
    void EnterHoldLine(bool IsLeftKey, int16_t line);
    // An entry the page cannot use: the line shows what it showed, and the message.
    void RefuseEntry(bool IsLeftKey, int16_t line, const char* message);
    // Why an ident that cannot be used where it was typed is refused: "INVALID ENTRY" when the
    // navigation database has it, else "NOT IN DATABASE".
    const char* RefusalOf(const std::string& ident);
    // An ident of 1 to 5 characters the navigation database has (its table by its length).
    bool InDatabase(const std::string& ident);
    // "RW" and a runway the destination has: its Runways records (count above 0), else none.
    std::unique_ptr<dao::Recordset> DestinationRunway(const std::string& text, int32_t& count);
    void RebuildRteAroundTrip();
    void SelectLine(bool IsLeftKey, int16_t& line, std::string& ActionRequest,
                    std::string& ActionText);
    void SelectFromList(int16_t line);
    void SelectPerfLine(bool left, int16_t line);
    void SelectTakeoffLine(bool left, int16_t line);
    // The PRE-FLT COMPLETE mark taken off and put back where the page is complete.
    void CheckPreflightAgain(clsCDU& takeoff);
    void PreflightCheck(clsCDU& takeoff);

    FmsRoute& route_;
    CduScreen* display_ = nullptr;
    std::map<std::string, std::unique_ptr<clsCDU>> pages_;
    clsCDU* active_ = nullptr;
    clsCDU* save_ = nullptr;
    clsCDU* lastFmc_ = nullptr;
    std::unique_ptr<clsAcft> fmsAcft_;

    std::array<std::string, 4> sp_;
    bool isMess_ = false, isError_ = false;
    std::string messageId_;
    float crsToActive_ = 0;
    float perfInitFuel_ = 0;
    std::optional<float> mastersFuel_;
    // "<trip>/<fuel on board>" of TRIP/FUEL, the fuel noted as the one shown.
    std::string TripFuelText(const std::string& trip);

    bool isDeletePending_ = false;
    bool isLeftKey_ = false;
    std::string previousLineText_;
    int16_t entryLine_ = 0;
    int16_t copiedLine_ = 0;
    bool isLineReplace_ = false;
    // The last rating selection changed the rating.
    bool ratingChanged_ = false;
    ListOrigin listOrigin_;
};

}  // namespace fms
