#pragma once

// The route half of the FMS: the route the crew edits on the RTE and LEGS pages in its three
// forms (route entries, the trip's waypoints, the computed legs) with their executed copies,
// the database look-ups of the CDU entries, the route edits, the temporary database updates,
// activation, EXEC and ERASE, the exchange files with the vertical profile, the RTE and LEGS
// page contents and the route commands.
//
// Arrays run from index 0; element 0 of the route-entry arrays is never an entry, leg 0 is the
// start point. TripWaypoints and FlightplanLegs are planning's program-wide arrays
// (planning::TripWaypoints(), planning::FlightplanLegs()); the others live here. The pages are
// reached through FmsCdu, so the engine runs without the CDU.
//
// Errors are not trapped here: a database error (dao::DaoError, e.g. 3021 when an origin is
// not in the navigation database), a file error or a calculation error reaches the caller, as
// a vb::Error; the CDU shows it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fms/ExchangeFiles.h"
#include "planning/FlightplanLeg.h"
#include "planning/clsTrip.h"

namespace dao {
class Recordset;
}

namespace fms {

class CduPage;
class FmsCdu;

// The EXEC lamp commands for the simulator-side peer.
inline constexpr const char* kExecLampOn = "T 67 1 ";
inline constexpr const char* kExecLampOff = "P 218 0 T 67 0 ";
inline constexpr const char* kRouteDiscontinuity = "--ROUTE DISCONTINUITY--";

class FmsRoute {
  public:
    explicit FmsRoute(FmsCdu& cdu);
    void SetCdu(FmsCdu& cdu) { cdu_ = &cdu; }
    FmsCdu& Cdu() { return *cdu_; }

    // --- Route model -----------------------------------------------------------------------

    // The RTE page model: entries 1..n, one per VIA/TO line.
    std::vector<RouteEntry> RouteEntries{1};
    // The copies EXEC makes and ERASE restores.
    std::vector<RouteEntry> ActiveRouteEntries{1};
    std::vector<RouteEntry> ActiveTripWaypoints{1};
    std::vector<FlightplanLeg> ActiveLegs{1};
    // The legs of the last recalculation with their T/C and T/D points.
    std::vector<FlightplanLeg> ProfileLegs{1};

    bool RouteModified = false;  // MOD: the route is activated for modification
    bool ExecPending = false;    // EXEC armed
    int16_t DiscontinuityCount = 0;
    int16_t ModifiedCount = 0;
    bool InputLinePresent = false;
    bool LegsLineOneDirect = false;
    float InterceptCourse = 0;
    int16_t StepIndex = 0;
    std::string StepCentreText;
    // A route has been executed since the route was loaded or cleared, and the destination
    // (ident and runway) that EXEC took.
    bool HasActiveRoute = false;
    std::string ActiveDestination;
    // The departure (with its runway), destination and alternate airports EXEC flew from and
    // to, which ERASE gives back with the route.
    std::optional<clsApt> ActiveDepartureAirport, ActiveDestinationAirport, ActiveAlternateAirport;
    // The cruise level the pilot had entered when EXEC executed the route (0: none entered),
    // and the reserves (0: none entered) and transition altitude PERF INIT held then.
    int32_t ExecutedCruiseFL = 0;
    float ExecutedFuelReserve = 0;
    int32_t ExecutedTransAltitude = 0;
    // The table of the identifier look-ups: "Airports", "Navaids", "Fixes", "Routes" (or
    // "Runways"); any other text is refused when a look-up runs.
    std::string LookupTable;

    // The ident of entry `index`; error 9 beyond the last entry.
    const std::string& RouteEntryIdent(int16_t index) const;
    // Grows the entries to `index` when needed (keeping them), then sets the ident.
    void SetRouteEntryIdent(int16_t index, const std::string& ident);
    void TruncateRouteAt(const std::string& ident);
    int16_t DeleteRouteEntry(int16_t n);
    void DeleteLeg(int16_t n);
    // The destination runway leg (the first runway leg after leg 0), else the last leg: the
    // legs from there on (destination, alternate, the empty last leg) belong to no route entry.
    int16_t DestinationLeg() const;
    // Direct-to close-up: the item at p is brought forward to index (0 < index < p <= last).
    void RemoveRouteEntriesBetween(int16_t p, int16_t index);
    void RemoveTripWaypointsBetween(int16_t p, int16_t index);
    void RemoveLegsBetween(int16_t p, int16_t index);

    // EXEC armed and its lamp lit, where something waits for it and no discontinuity is left.
    void MarkModificationPending();
    void ClearModificationPending();
    // Something waits for EXEC, on a route activated for modification: the route not yet
    // executed, an edit of the executed route (MOD), or performance data changed since EXEC.
    bool WaitsForExec() const;
    // EXEC armed, with its lamp, exactly while something waits for it and no discontinuity is
    // left: after every page fill and every route moved on past a waypoint.
    void ArmExecForWhatWaits();
    void SetExecLightCode(int16_t on);

    bool FindRouteEntryOfLeg(int16_t leg, int16_t& entry, std::string& via) const;
    int16_t FindLegOfRouteEntry(int16_t entry) const;
    void FindRouteEntryAtPosition(const std::string& ident, int16_t& index, float lat, float lon,
                                  std::string& via, bool& found) const;
    bool FindLegAtPosition(const std::string& ident, int16_t& index, float lat, float lon) const;
    bool FindLegIdent(const std::string& ident, int16_t& index) const;
    int16_t FindLegIdentFrom(const std::string& ident, int16_t start) const;
    int16_t FindRouteIdentFrom(const std::string& ident, int16_t start) const;
    std::optional<int16_t> FindPrevRouteDiscontinuity(int16_t n) const;
    std::optional<int16_t> FindPrevLegDiscontinuity(int16_t n) const;

    // Digits, with "C", "L" or "R" allowed only as the third and last character ("27", "09R").
    static bool IsRunwayIdent(const std::string& text);
    // Below the trip's transition altitude the feet, else "FL" and the hundreds.
    std::string FormatAltitude(int32_t altitude) const;

    // RouteEntries into TripWaypoints, field by field, and the trip's waypoint count; a break
    // after the last entry becomes the destination's.
    void CopyRouteToTrip();
    // The other way, after an edit of the trip's waypoints (the RTE discontinuity closed).
    void CopyTripToRoute();
    // A discontinuity anywhere in the route: after a route entry or a trip waypoint, before the
    // destination, or after a leg before the destination's. EXEC is never armed or run then.
    bool HasDiscontinuity() const;

    // --- What the lines of the RTE and LEGS sub-pages show --------------------------------

    // One route line as the pages lay it out. Every key on RTE and LEGS finds the entry or leg
    // of its line through these rows, so that a discontinuity marker above a line shifts
    // nothing.
    struct ShownRow {
        enum class Kind { None, Item, Marker, DestinationMarker, Destination, Input };
        Kind kind = Kind::None;
        // The route entry (RTE) or leg (LEGS); for a marker the one it follows.
        int16_t index = 0;
    };
    // Rows 1.. of the RTE route lines (row 1 is line 1 of sub-page 2) and of the LEGS lines
    // (row 1 is line 1 of sub-page 1), from the route as it stands; element 0 is no row.
    std::vector<ShownRow> RteRows() const;
    std::vector<ShownRow> LegsRows() const;
    // The row of line 1..5 of a sub-page; Kind::None elsewhere.
    ShownRow RteRowAt(int16_t page, int16_t line) const;
    ShownRow LegsRowAt(int16_t page, int16_t line) const;
    // A new VIA for route entry `entry` (DIRECT or an airway checked to join the entry before
    // and this one): on an activated route an edit that waits for EXEC, its legs calculated and
    // RTE and LEGS drawn from it at once.
    void SetRouteEntryVia(int16_t entry, const std::string& via);
    // The LEGS row that shows leg k, 0 when none does.
    int16_t LegsRowOfLeg(int16_t k) const;

    // --- ACT and MOD --------------------------------------------------------------------

    // "" while no route has been executed since the route was loaded or cleared, "ACT" while
    // the route is the one executed, "MOD" while an edit of it waits for EXEC.
    std::string RouteState() const;
    // What EXEC executed, for RouteState and ERASE; forgotten when another route is loaded.
    void NoteExecutedRoute();
    void ForgetExecutedRoute();
    // A cruise level entered since EXEC, not yet executed: an edit like any other.
    bool CruiseLevelPending() const;
    // Reserves or a transition altitude entered on PERF INIT since EXEC, not yet executed: an
    // edit like any other.
    bool PerformancePending() const;
    // A cruise level, reserves or a transition altitude was just entered: after EXEC the legs
    // and the profile are calculated for it at once, and it waits for EXEC (or ERASE) with the
    // route pages and PERF INIT saying MOD. The executed route flies on meanwhile.
    void PerformanceEntered();
    // The cruise level, reserves and transition altitude EXEC executed, put back in the trip.
    void PerformanceFromExecuted();
    // PERF INIT titled MOD while a cruise level, reserves or transition altitude entered since
    // EXEC waits for it, ACT again once nothing does.
    void TitlePerfInitPage();

    // --- Database look-ups (navigation database) ------------------------------------------

    // Snapshot of the LookupTable rows whose Id equals the ident, on its first row.
    std::unique_ptr<dao::Recordset> OpenNavRecordsById(const std::string& ident, int32_t& count);
    // The airport's runways: all of them by Freq descending, or those of one designator.
    std::unique_ptr<dao::Recordset> OpenRunwayRecords(const std::string& airport,
                                                      const std::string& runway, int32_t& count);
    // The LookupTable record of the entry's ident within 0.0001 degree of the position: a set
    // on it (flag 1), a set past its end (flag 0), or none when the ident is absent.
    std::unique_ptr<dao::Recordset> FindNavRecordAtPosition(const RouteEntry& entry, float lat,
                                                            float lon, int16_t& flag);
    // The first Fixes (type "INT") or Navaids record with that Id and name (case and blanks
    // aside); flag 1 on a match. The set is returned in any case.
    std::unique_ptr<dao::Recordset> FindWaypointByIdAndNAme(const std::string& Key,
                                                            const std::string& WptName,
                                                            const std::string& wpttype,
                                                            int16_t& flag);
    std::unique_ptr<dao::Recordset> OpenAirwayFixRecords(const std::string& airway,
                                                         const std::string& fix, int32_t& count);
    bool IsFixOnAirway(const std::string& airway, const std::string& fix);
    // The current Runways record into the airport (runway reference point from the threshold);
    // 3021 without a current record, nothing changed then.
    static void RunwayRecordToAirport(clsApt& apt, dao::Recordset& rs);
    static void CopyAirportRunway(const clsApt& from, clsApt& to);

    // --- Route edits -----------------------------------------------------------------------

    bool DeleteLineEntry(bool left, int16_t line);
    // 0, or kWaypointRefused (nothing changed) when the waypoint is already in the route on or
    // before the line, or (RTE) is a leg along an airway but no route entry.
    static constexpr int16_t kWaypointRefused = -1;
    int16_t InsertWaypoint(int16_t line, const std::string& ident, const std::string& name,
                           float& lat, float& lon, std::string& type);
    void InsertLeg(int16_t n, const std::string& ident, const std::string& name, float lat,
                   float lon, std::string& type, bool& disc);
    void InsertRouteEntry(int16_t n, const std::string& ident, const std::string& name, float lat,
                          float lon, std::string& type);
    void PutRouteEntryAtEnd(const std::string& ident, const std::string& via, float lat, float lon,
                            const std::string& type, const std::string& name, int16_t& offset);
    void RebuildRouteFromLegs();
    void AddRunwayExtensionFix();
    void SetRouteAirwayAtLine(const std::string& via, const std::string& ident);
    void PrepareNextRteLine();
    // The aircraft has passed a waypoint and `active` is the next: the executed route moves on
    // and is executed as it now stands. An edit waiting for EXEC stays an edit: it moves on too
    // when it goes by the waypoint passed, else it waits as it was.
    bool ReshuffleWpts(const std::string& active);

    // --- Temporary database ----------------------------------------------------------------

    void UpdateTempDb();
    void UpdateTempWaypointsFromRoute(int32_t colour);
    void UpdateRwyObjects();

    // --- Activation and execution ----------------------------------------------------------

    // recalculate false leaves the recalculation to the caller, which makes one at once (the
    // reload, which activates the route).
    void LoadRouteFromTrip(bool recalculate = true);
    // Waits while an entry error is shown (the entry is not finished).
    void RecalculateRoute(bool mark);
    // The recalculation after a finished route edit: the legs follow the edit even while an
    // earlier entry error is still shown.
    void Recalculate(bool mark);
    // recalculate false: the route was recalculated just before and nothing has changed it
    // since (the reload), so the legs are executed as they are.
    void ExecuteRoute(bool recalculate = true);
    // The titles and state of the executed route on RTE and LEGS (with "PERF INIT>" on RTE
    // when EXEC was pressed on a route page).
    void TitleExecutedPages(bool routePage);
    // EXEC is pressed with LEGS or RTE in front (RTE then shows "PERF INIT>").
    bool RoutePageInFront();
    void EraseRoute();

    // --- Exchange files and vertical profile ----------------------------------------------

    void WriteExchangeFiles();
    // What PERF carries of this FMS (ExchangeFiles.h).
    MasterFigures Figures();
    // PROF back into ProfileLegs; false (ProfileLegs kept, the reason logged) when the file is
    // missing or malformed.
    bool ReadProfileFile();
    void StripProfilePoints();
    void FindTcTdDistances(float& tc, float& td) const;
    bool IndexBeyondTC(const std::string& Entry) const;
    bool IndexBeyondTD(const std::string& Entry) const;

    // --- RTE and LEGS pages ----------------------------------------------------------------

    // With IsImpl set only clears it (the page loader's probe); else builds, draws and
    // activates the page.
    void ShowRtePage(bool& IsImpl);
    void ShowRtePage();
    void FillRtePages();
    bool RouteHasEntries() const;
    void SetRteActivatePrompts();
    void UpdatePageState(CduPage& page);
    // Both route pages through UpdatePageState, titled "RTE" and "RTE LEGS" after their state.
    void TitleRoutePages();
    void ShowLegsPage(bool& IsImpl);
    void ShowLegsPage();
    void FillLegsPages();

    // --- Route commands --------------------------------------------------------------------

    void ClearRoute();
    void ReverseRoute();
    void Cdu_STEP();
    // Stores the trip as origin, destination and the next free number; false when the trip
    // could not be saved (reported by the trip). Error 58 when no number is free.
    bool SaveRoute();
    // "001".."999" for base + number: one above the highest saved route of that base, the
    // lowest free one when 999 is taken; nullopt when every number is taken.
    std::optional<std::string> NextPlanFileNumber(const std::string& base) const;

  private:
    // The route entries and leg 0 moved on past the waypoint before `active`; false when the
    // route has nothing to move on.
    bool MoveRouteOn(const std::string& active);
    void ShowRouteOnItsPages(int16_t shown);
    void LegsFromExecuted();
    void TripWaypointsFromExecuted();
    bool IsBeyond(const std::string& Entry, const char* point) const;
    void WriteRouteLines(CduPage& rte);
    // Draws the page and makes it the active one and the FMC home key's.
    void ShowPage(CduPage& page);
    void FillLegsLine(CduPage& legs, const FlightplanLeg& row, const FlightplanLeg* prev, int16_t r,
                      bool afterMarker, bool perfComplete, float tcDx, float tdDx);
    std::string LegSpeed(const FlightplanLeg& row, float tcDx, float tdDx) const;
    // The distance LEGS row 1 shows to its leg, as its text.
    std::string ToFirstLeg(const FlightplanLeg& first) const;
    void WriteStatusFiles();
    // The temporary database after an edit: the waypoint rows from the legs (fromLegs) or from
    // the route entries, and the runway rows, in one transaction.
    void PublishRouteRows(bool fromLegs);

    FmsCdu* cdu_;
};

}  // namespace fms
