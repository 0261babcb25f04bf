// The line-select keys: their generic half (a pending delete, a prompt, a copy into the empty
// scratchpad, an entry into the line), the follow-ups the page rules ask for (database searches,
// route insertion, airways, the intercept course, the arrivals, the performance entries), the
// rating selectors of N1 LIMIT and the selection marks of ARR.
#include <cmath>
#include <limits>

#include "fms/CduPages.h"
#include "fms/CduRecordFields.h"
#include "fms/CduTexts.h"
#include "fms/FmsRoute.h"
#include "performance/clsAcft.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "shell/modMain.h"

namespace fms {

namespace {

bool Holds(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

std::string Underscored(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// A whole number that fits the value it sets.
template <typename T>
bool WholeNumber(const std::string& text, double scale, T& out) {
    if (!vb::IsNumeric(text)) return false;
    const double v = std::nearbyint(vb::CDbl(text) * scale);
    if (!(v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
}

}  // namespace

void CduPages::Cdu_Lsk(int16_t line) {
    LineKey(true, line);
}

void CduPages::Cdu_Rsk(int16_t line) {
    LineKey(false, line);
}

void CduPages::LineKey(bool left, int16_t line) {
    // The keys name lines 1 to 6 of the shown sub-page; no other number is a key.
    if (line < 1 || line > 6 || !active_) return;
    clsCDU& page = *active_;
    if (left || !page.name().empty()) isLeftKey_ = left;
    if (line <= 5) page.SetLastKeyHit(line);
    if (page.name().empty()) return Redraw();
    auto lineText = [&] { return left ? page.LSK(line) : page.RSK(line); };

    if (isDeletePending_ && EditsOnTheMaster()) {
        sp_[1].clear();
        isDeletePending_ = false;
        return RefuseEdit();
    }
    if (isDeletePending_) {
        const std::string text = lineText();
        if (text.find_first_of("<>") != std::string::npos || !route_.DeleteLineEntry(left, line)) {
            // Nothing was typed: CLR gives back no entry of an earlier key.
            page.SetErrorEntry("");
            ShowError("INVALID DELETE");
        } else {
            page.SetErrorEntry(sp_[1]);
            sp_[1].clear();
        }
        isDeletePending_ = false;
        return Redraw();
    }

    const std::string keyText = Underscored(lineText());
    std::string request, actionText;
    int16_t n = line;
    const bool prompt = !keyText.empty() && (left ? keyText.front() == '<' : keyText.back() == '>');
    if (prompt) {
        bool show = false;
        if (keyText == (left ? "<" : ">")) {
            CduPage("<" + page.CEN(line), show);
            return Redraw();
        }
        CduPage(keyText, show);
        // Only the pages whose prompts work through the entry rules get them: a prompt that
        // merely shows a page leaves the pilot's data on it alone.
        const std::string shown = active_ ? active_->name() : std::string();
        if (shown == "Deparr" || shown == "N1Limit" ||
            (shown == "Rte" && line == 5 && !EditsOnTheMaster())) {
            EnterLine(left, n, request, actionText);
            FollowUp(request, actionText, line);
        }
        return Redraw();
    }

    // Off the master only the prompts work: they show pages (a command prompt says no).
    if (EditsOnTheMaster()) return RefuseEdit();

    if (sp_[1].empty()) {
        if (!Holds(keyText, kBoxes2)) {
            copiedLine_ = line;
            sp_[1] = keyText;
        }
        SelectLine(left, n, request, actionText);
        FollowUp(request, actionText, line);
        return Redraw();
    }

    if (isError_) return Redraw();
    const bool readOnly = left ? page.LSKRo(line) : page.RSKRo(line);
    if (!readOnly) {
        const std::string text = lineText();
        previousLineText_ = text;
        entryLine_ = line;
        // The course INT CRS offers is no value stored: typed (or copied) it is an entry
        // like any other course, taken or refused.
        const bool interceptCourse =
            page.name() == "Legs" && !left && line == 6 && route_.LegsLineOneDirect;
        if (!interceptCourse && !Holds(keyText, "---") && !Holds(keyText, kBoxes2) &&
            keyText == sp_[1])
            return;
        const bool routePage = page.name() == "Legs" || page.name() == "Rte";
        isLineReplace_ = routePage && !Holds(text, "---") && (left || !Holds(text, kBoxes2));
        if (left)
            page.SetLSK(line, sp_[1]);
        else
            page.SetRSK(line, sp_[1]);
        page.SetErrorEntry(sp_[1]);
        sp_[1].clear();
    }
    EnterLine(left, n, request, actionText);
    FollowUp(request, actionText, line);
    Redraw();
}

void CduPages::FollowUp(const std::string& request, const std::string& text, int16_t line) {
    if (request.empty()) return;
    bool show = false;
    if (request == "SelectFromLegs" || request == "SelectFromRte") {
        SearchWaypoint(request, text, line);
    } else if (request == "SelectFromLegsExisting" || request == "SelectFromRteExisting") {
        InsertFromListData(request, text, line);
    } else if (request == "Airway") {
        CheckAirway(text, line);
    } else if (request == "<DEP") {
        ShowDepPage(show);
    } else if (request == "Perf") {
        StorePerfEntry(text, line);
    } else if (request == "Takeoff") {
        StoreTakeoffEntry(text, line);
    } else if (request == "Int_Crs") {
        TakeInterceptCourse(line);
    } else if (request == "ARR>") {
        BuildArrivals(text, line);
    } else if (request == "Arr") {
        SelectArrival(text);
    } else if (request == "SelectRwy") {
        RefreshRoutePages();
    }
}

// --- (A) the waypoint search
// ----------------------------------------------------------------------

void CduPages::SearchWaypoint(const std::string& request, const std::string& text, int16_t line) {
    const bool legs = request == "SelectFromLegs";
    clsCDU& target = Page(legs ? "Legs" : "Rte");
    if (legs) {
        // A runway, or a text with "+", "/" or "-", is no waypoint to insert: the line shows
        // the leg it showed, and the scratchpad says why.
        const bool runway = text.size() >= 4 && text.compare(0, 2, "RW") == 0 &&
                            FmsRoute::IsRunwayIdent(text.substr(2));
        if (runway || text.find_first_of("+/-") != std::string::npos) {
            if (entryLine_ == line) target.SetLSK(line, previousLineText_);
            // A runway of the destination is refused because it is no waypoint; any other runway
            // because the destination has none of that name.
            int32_t count = 0;
            if (runway) DestinationRunway(text, count);
            return ShowError(runway && count == 0 ? "NOT IN DATABASE" : "INVALID ENTRY");
        }
    }
    bool isFix = false;
    int32_t count = 0;
    std::unique_ptr<dao::Recordset> rs;
    // Idents have 1 to 5 characters: anything else is not looked for at all.
    if (!text.empty() && text.size() <= 5) {
        route_.LookupTable = text.size() <= 3 ? "Navaids" : text.size() == 4 ? "Airports" : "Fixes";
        isFix = text.size() == 5;
        rs = route_.OpenNavRecordsById(text, count);
    }
    // An airport is no waypoint of the route: the route pages would lose it.
    if (count > 0 && route_.LookupTable == "Airports")
        return RefuseEntry(legs, line, "INVALID ENTRY");
    if (count >= 2) {
        listOrigin_ = {legs ? "Legs" : "Rte", line, legs ? std::string() : target.LSK(line),
                       isLineReplace_};
        FillSelectDesiredWpt(*rs, count, isFix, legs ? "Legs" : "Rte");
        return;
    }
    if (count == 0) {
        ShowError("NOT IN DATABASE");
        if (legs) {
            // The leg is still there: its line shows it.
            if (entryLine_ == line) target.SetLSK(line, previousLineText_);
            return;
        }
        active_ = &target;
        target.SetRSK(line, kInputPlaceholder);
        target.SetPAGE(1);
        target.SetRSKlbl(3, "");
        target.SetRSK(3, "");
        target.SetRSK(5, "REVERSE>");
        target.SetRSK(6, "");
        target.UpdateChildren(6, 0, false, false);
        target.SetPAGE(2);
        return;
    }
    active_ = &target;
    std::string type = isFix ? std::string("INT") : FieldText(*rs, "Type");
    bool noName = false;
    std::string name = FieldText(*rs, "name", &noName);
    if (noName) name = text;
    float lat = FieldSingle(*rs, "Lat"), lon = FieldSingle(*rs, "Lon");
    rs->Close();
    if (isLineReplace_) {
        // Nothing is inserted into a route with a discontinuity: the line keeps its waypoint
        // and the scratchpad says so.
        if (route_.DiscontinuityCount != 0)
            RefuseEntry(legs, line, kCloseTheBreakFirst);
        else if (route_.InsertWaypoint(line, text, name, lat, lon, type) ==
                 FmsRoute::kWaypointRefused)
            RefuseEntry(legs, line, "INVALID ENTRY");
    } else if (!legs) {
        const std::string via = target.LSK(line);
        if (Holds(via, "---") || via == "DIRECT") {
            int16_t offset = 1;
            route_.PutRouteEntryAtEnd(text, via, lat, lon, type, name, offset);
            route_.RecalculateRoute(false);
        } else {
            int32_t onAirway = 0;
            auto fix = route_.OpenAirwayFixRecords(via, text, onAirway);
            if (onAirway == 0) {
                ShowError("INVALID ENTRY");
                target.SetRSK(line, kBoxes5);
            } else {
                lat = FieldSingle(*fix, "Lat");
                lon = FieldSingle(*fix, "Lon");
                int16_t offset = 0;
                route_.PutRouteEntryAtEnd(text, via, lat, lon, type, name, offset);
                route_.RecalculateRoute(false);
            }
        }
    }
    if (!legs) {
        if (target.PAGES() >= 2 && !Holds(target.RSKAll(7), "---")) {
            target.SetLSKAll(7, "DIRECT");
            if (route_.RouteEntries.size() > 1) route_.RouteEntries[1].Via = "DIRECT";
        }
        if (!route_.RouteModified) route_.SetRteActivatePrompts();
    }
    route_.PrepareNextRteLine();
}

// --- (B) an entry copied from the route ---------------------------------------------------------

void CduPages::InsertFromListData(const std::string& request, const std::string& text,
                                  int16_t line) {
    clsCDU& target = Page(request == "SelectFromLegsExisting" ? "Legs" : "Rte");
    active_ = &target;
    if (isLineReplace_ && route_.DiscontinuityCount != 0) {
        RefuseEntry(request == "SelectFromLegsExisting", line, kCloseTheBreakFirst);
    } else if (isLineReplace_) {
        float lat = target.LatList(1), lon = target.LonList(1);
        std::string type = target.TypeList(1);
        if (route_.InsertWaypoint(line, text, target.NameList(1), lat, lon, type) ==
            FmsRoute::kWaypointRefused)
            RefuseEntry(request == "SelectFromLegsExisting", line, "INVALID ENTRY");
    }
    route_.PrepareNextRteLine();
}

// --- (C) an airway on RTE
// -------------------------------------------------------------------------

void CduPages::CheckAirway(const std::string& text, int16_t line) {
    clsCDU& rte = Page("Rte");
    route_.LookupTable = "Routes";
    int32_t n = 0;
    route_.OpenNavRecordsById(text, n);
    if (n >= 1) {
        // The fix the airway starts at: the TO of the line above; above line 1 the last line of
        // the sub-page before, or the origin on the first route sub-page.
        std::string before;
        if (line > 1)
            before = rte.RSK(static_cast<int16_t>(line - 1));
        else if (rte.PAGE() > 2)
            before = rte.RSKAll(static_cast<int16_t>((rte.PAGE() - 2) * 6 + 5));
        else
            before = rte.LSKAll(1);
        route_.OpenAirwayFixRecords(text, before, n);
    }
    const std::string to = rte.RSK(line);
    if (n >= 1 && !Holds(to, "---") && !Holds(to, kBoxes2))
        route_.OpenAirwayFixRecords(text, to, n);
    // The VIA of a waypoint the route holds: the airway replaces the one it is reached by, or
    // is refused with the line as it was; no input line follows it.
    const FmsRoute::ShownRow row = route_.RteRowAt(rte.PAGE(), line);
    if (row.kind == FmsRoute::ShownRow::Kind::Item) {
        if (n >= 1) return route_.SetRouteEntryVia(row.index, text);
        rte.SetLSK(line, route_.RouteEntries[static_cast<size_t>(row.index)].Via);
        return ShowError("INVALID ENTRY");
    }
    if (n >= 1) {
        route_.SetRouteAirwayAtLine(text, to);
        if (Holds(to, "--")) rte.SetRSK(line, kBoxes5);
        route_.PrepareNextRteLine();
        return;
    }
    ShowError("INVALID ENTRY");
    rte.SetLSK(line, kInputPlaceholder);
    route_.PrepareNextRteLine();
}

// --- (D) the intercept course
// ---------------------------------------------------------------------

void CduPages::TakeInterceptCourse(int16_t line) {
    clsCDU& legs = Page("Legs");
    const std::string course = legs.RSK(6);
    std::vector<FlightplanLeg>& g = planning::FlightplanLegs();
    // A new course replaces the intercept of the one before: the point is worked out again
    // from the waypoint itself, and the old one is kept if the new course is refused.
    const std::vector<FlightplanLeg> before = g;
    if (g.size() > 2 && vb::Trim(g[1].ID) == kInterceptIdent) g.erase(g.begin() + 1);
    float lat = 0, lon = 0;
    const bool course360 =
        vb::IsNumeric(course) && vb::CDbl(course) >= 0 && vb::CDbl(course) <= 360;
    if (course360 && route_.LegsLineOneDirect && Navigate::CalcInterceptPoint(course, lat, lon) &&
        InterceptIsFlyable(vb::CDbl(course), lat, lon)) {
        legs.SetLSKlblAll(1, course);
        // The page shows the course taken from now on.
        route_.InterceptCourse = static_cast<float>(vb::Val(course));
        std::string type = "CUS";
        bool disc = false;
        route_.InsertLeg(1, kInterceptIdent, "intercept", lat, lon, type, disc);
        route_.RebuildRouteFromLegs();
        route_.RecalculateRoute(false);
        route_.TitleRoutePages();
        return;
    }
    g = before;
    RefuseEntry(false, line, "INVALID ENTRY");
}

bool CduPages::InterceptIsFlyable(double course, float lat, float lon) {
    // In the plane the intercept is worked out in (east and north in degrees of latitude about
    // the waypoint): the point must lie ahead of the aircraft on its track, the course must lead
    // from it to the waypoint, and neither part may be longer than the way to the waypoint
    // itself (a course almost along the track meets it far off).
    const std::vector<FlightplanLeg>& g = planning::FlightplanLegs();
    if (g.size() < 2) return false;
    const planning::PanelServices& panel = planning::Panel();
    constexpr double kRad = 3.14159265358979 / 180.0;
    const double wLat = g[1].Lat, wLon = g[1].Lon, k = std::cos(wLat * kRad);
    auto east = [&](double lo) { return std::remainder(lo - wLon, 360.0) * k; };
    const double ax = east(panel.MapLon), ay = panel.MapLat - wLat;
    const double ix = east(lon), iy = lat - wLat;
    const double cx = std::sin(course * kRad), cy = std::cos(course * kRad);
    const double tx = std::sin(panel.CurrentTrack * kRad), ty = std::cos(panel.CurrentTrack * kRad);
    const bool beforeWaypoint = -ix * cx - iy * cy > 0;
    const bool ahead = (ix - ax) * tx + (iy - ay) * ty > 0;
    const double toWaypoint = std::hypot(ax, ay);
    // EXEC flies the legs from their start, the departure runway until take-off (as the
    // planner builds them then): the point lies no farther from it than the waypoint does.
    const bool ground = Navigate::RouteStartsAtRunway();
    const clsApt& dep = planning::Trip().dep();
    const double sx = east(ground ? dep.rwlon : g[0].Lon),
                 sy = (ground ? dep.rwlat : g[0].Lat) - wLat;
    return beforeWaypoint && ahead && std::hypot(ix - ax, iy - ay) <= toWaypoint &&
           std::hypot(ix, iy) <= toWaypoint && std::hypot(ix - sx, iy - sy) <= std::hypot(sx, sy);
}

// --- (E) the arrivals
// -----------------------------------------------------------------------------

void CduPages::BuildArrivals(const std::string& text, int16_t line) {
    route_.LookupTable = "Airports";
    int32_t n = 0;
    route_.OpenNavRecordsById(text, n);
    if (n == 0) return ShowError("NOT IN DATABASE");
    std::string filter;
    if (line != 1) {
        clsCDU& arr = Page("Arr");
        if (arr.CEN(1) == "<SEL>") filter = arr.RSK(1);
    }
    const std::string runway = filter.empty() ? std::string() : modMain::TextAfter(filter, ' ');
    auto runways = route_.OpenRunwayRecords(text, runway, n);
    if (n == 0) return ShowError("NOT IN DATABASE");
    // The list is only shown: RTE's DEST line names the trip's destination until an arrival of
    // this airport is chosen (the recalculation takes the destination from that line).
    FillArrivalsPage(text, *runways);
    if (!filter.empty()) Page("Arr").SetCEN(1, "<SEL>");
}

void CduPages::SelectArrival(const std::string& text) {
    if (text.empty()) return;
    clsCDU& arr = Page("Arr");
    const std::string airport = arr.TITLE().substr(0, 4);
    const std::string runway = modMain::TextAfter(text, ' ');
    int32_t n = 0;
    auto runways = route_.OpenRunwayRecords(airport, runway, n);
    if (n == 0) return ShowError("NOT IN DATABASE");
    clsTrip& trip = planning::Trip();
    FmsRoute::CopyAirportRunway(trip.Des(), trip.ALT());
    FmsRoute::RunwayRecordToAirport(trip.Des(), *runways);
    Page("Rte").SetRSKAll(1, trip.Des().AptIcao);
    trip.Des().IsDisc = true;
    trip.Des().IsMod = true;
    route_.ClearModificationPending();
    FillArrivalsPage(airport, *runways);
    std::vector<RouteEntry>& entries = route_.RouteEntries;
    if (entries.size() > 1 && entries.back().ID.compare(0, 3, "RX-") == 0) entries.pop_back();
    route_.RecalculateRoute(false);
    RefreshRoutePages();
    AppSelection = 1;
    MarkArrivalSelection();
}

void CduPages::RefreshRoutePages() {
    clsCDU& rte = Page("Rte");
    rte.CutToFirstSubPage();
    route_.FillRtePages();
    route_.TitleRoutePages();
    rte.WriteToGauge();
}

// --- (F) PERF INIT and (G) TAKEOFF REF
// ------------------------------------------------------------

namespace {

// The transition altitudes in use: from 1,000 ft up to 18,000 ft, the highest anywhere.
constexpr int32_t kLowestTransition = 1000, kHighestTransition = 18000;

// The highest level the aircraft can cruise at: the performance model's for the weight once it
// has planned the flight, else the aircraft file's highest initial cruise level.
int32_t CeilingFL(const clsAcft& a) {
    return a.MaxCruiseFL > 0 ? a.MaxCruiseFL : a.MaxInitialCruiseLevel;
}

// A take-off speed: above 0, not below the lowest the aircraft's stall speed allows any take-off
// speed of it, and below its climb speed below FL100.
bool TakeoffSpeed(const clsAcft& a, int16_t v) {
    return v > 0 && v >= a.LowestTakeoffSpeed() &&
           (a.ClimbIasLowSegment <= 0 || v < a.ClimbIasLowSegment);
}

// The speed a TAKEOFF REF speed line shows ("137", "160KT"); 0 for a line that shows none.
int16_t TakeoffLineSpeed(const std::string& text) {
    std::string digits = text;
    if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, "KT") == 0)
        digits.resize(digits.size() - 2);
    int16_t v = 0;
    return vb::IsNumeric(digits) && WholeNumber(digits, 1.0, v) ? v : 0;
}

// The take-off speeds keep their order, V1 not above VR and VR not above V2, against the
// speeds the page shows (entered or computed): a line the pilot sees empty sets no bound.
bool InTakeoffSpeedOrder(const clsCDU& page, int16_t line, int16_t v) {
    const int16_t v1 = TakeoffLineSpeed(page.RSK(1)), vr = TakeoffLineSpeed(page.RSK(2)),
                  v2 = TakeoffLineSpeed(page.RSK(3));
    if (line == 1) return vr <= 0 || v <= vr;
    if (line == 2) return (v1 <= 0 || v >= v1) && (v2 <= 0 || v <= v2);
    return vr <= 0 || v >= vr;
}

// The level of a cruise level entry in one of its forms: "FL" and three digits, three digits,
// or feet.
bool CruiseLevelOf(const std::string& entry, int32_t& level) {
    if (entry.size() == 5 && entry.compare(0, 2, "FL") == 0 && vb::IsNumeric(entry.substr(2)))
        return WholeNumber(modMain::TextAfter(entry, 'L'), 1.0, level);
    if (vb::IsNumeric(entry) && entry.size() == 3) return WholeNumber(entry, 1.0, level);
    if (vb::IsNumeric(entry) && entry.size() >= 4) return WholeNumber(entry, 0.01, level);
    return false;
}

bool CruiseLevelFits(const clsAcft& a, int32_t level) {
    const int32_t ceiling = CeilingFL(a);
    return level >= 10 && (ceiling <= 0 || level <= ceiling);
}

}  // namespace

CduPages::LevelEntry CduPages::TakeCruiseLevel(const std::string& entry, std::string& shown) {
    int32_t level = 0;
    if (!CruiseLevelOf(entry, level)) return LevelEntry::Malformed;
    clsAcft& acft = planning::Trip().Acft();
    if (!CruiseLevelFits(acft, level)) return LevelEntry::OutOfRange;
    acft.SetCruiseFL(level);
    // The line shows the level as stored.
    shown = "FL" + std::to_string(level);
    route_.PerformanceEntered();
    return LevelEntry::Taken;
}

bool CduPages::PerfEntryOutOfRange(bool IsLeftKey, int16_t line, const std::string& entry) {
    const clsAcft& acft = planning::Trip().Acft();
    if (IsLeftKey && line == 4) {
        // Reserves, in the unit the page shows them: no more fuel than the aircraft holds.
        const double reserves = vb::CDbl(entry) * kPageWeightUnit;
        return reserves < 0 || (acft.MaxFuel > 0 && reserves > acft.MaxFuel);
    }
    int32_t n = 0;
    if (!IsLeftKey && line == 4)
        return WholeNumber(entry, 1.0, n) && (n < kLowestTransition || n > kHighestTransition);
    // The cruise level's forms are the follow-up's to refuse (the line then asks again).
    if (!IsLeftKey && line == 1) return CruiseLevelOf(entry, n) && !CruiseLevelFits(acft, n);
    return false;
}

void CduPages::StorePerfEntry(const std::string& text, int16_t line) {
    clsAcft& acft = planning::Trip().Acft();
    clsCDU& perf = Page("Perf");
    if (isLeftKey_) {
        if (line == 4 && vb::IsNumeric(text)) {
            acft.SetFuelReserve(static_cast<float>(vb::CDbl(text) * kPageWeightUnit));
            route_.PerformanceEntered();
        }
        return;
    }
    if (line == 1) {
        std::string shown;
        if (TakeCruiseLevel(text, shown) == LevelEntry::Taken) {
            perf.SetRSK(1, shown);
        } else {
            ShowError("INVALID ENTRY");
            perf.SetRSK(line, kBoxes5);
        }
    } else if (line == 4) {
        int32_t altitude = 0;
        if (WholeNumber(text, 1.0, altitude)) {
            planning::Trip().TransAltitude = altitude;
            route_.PerformanceEntered();
        } else {
            ShowError("INVALID ENTRY");
            perf.SetRSK(line, kBoxes5);
        }
    }
}

void CduPages::ExecuteForEntry() {
    // New flaps or speeds are executed with the route at once, but a route with a discontinuity
    // is never executed: it waits for EXEC once the discontinuity is closed. Before the RTE page
    // names an origin and a destination there is no route: the entry is only stored.
    // A route is waypoints between the ends: origin and destination alone are none.
    const bool route = RteNamesAirport(true) && RteNamesAirport(false) && route_.RouteHasEntries();
    if (!route || route_.DiscontinuityCount != 0) return;
    // Once a route has been executed, an edit of it waiting for EXEC is the pilot's to execute
    // or erase: the entry is kept, and the edit goes on waiting with EXEC lit.
    if (route_.HasActiveRoute && route_.RouteState() == "MOD") return;
    route_.ExecuteRoute();
}

bool CduPages::RteNamesAirport(bool origin) {
    clsCDU& rte = Page("Rte");
    if (!rte.Initialised()) return false;
    const std::string& line = origin ? rte.LSKAll(1) : rte.RSKAll(1);
    return !line.empty() && !Holds(line, "---") && !Holds(line, kBoxes2);
}

void CduPages::StoreTakeoffEntry(const std::string& text, int16_t line) {
    clsCDU& takeoff = Page("Takeoff");
    clsAcft& acft = planning::Trip().Acft();
    if (isLeftKey_) {
        if (line == 1) {
            if (IsTakeoffFlapEntry(text)) {
                planning::Trip().ToFlap = vb::CInt(vb::CDbl(text));
                ExecuteForEntry();
            } else {
                takeoff.SetLSK(line, kBoxes2);
                ShowError("INVALID ENTRY");
            }
        }
        sp_[1].clear();
        return;
    }
    if (line >= 1 && line <= 3) {
        int16_t speed = 0;
        if (WholeNumber(text, 1.0, speed) && TakeoffSpeed(acft, speed) &&
            InTakeoffSpeedOrder(takeoff, line, speed)) {
            if (line == 1) acft.SetVelocity1(speed);
            if (line == 2) acft.SetVelocityR(speed);
            if (line == 3) acft.SetVelocity2(speed);
            takeoff.SetRSK(line, text + "KT");
            ExecuteForEntry();
        } else {
            // The stored speed stays, and the line shows what it showed; the page is complete
            // or not as it was before the entry.
            if (entryLine_ == line) takeoff.SetRSK(line, previousLineText_);
            CheckPreflightAgain(takeoff);
            ShowError("INVALID ENTRY");
        }
    }
    sp_[1].clear();
}

// --- ratings and selection marks
// ------------------------------------------------------------------

void CduPages::SelectTakeoffRating(int16_t n) {
    const bool changed = n != DerateTakeoff();
    SetDerateTakeoff(n);
    ratingChanged_ = changed;
    MarkRatingSelection(false);
    SelectClimbRating(n);
}

void CduPages::SelectClimbRating(int16_t n) {
    ratingChanged_ = n != DerateClimb();
    SetDerateClimb(n);
    MarkRatingSelection(true);
}

void CduPages::MarkRatingSelection(bool FromClimb) {
    if (!active_) return;
    clsCDU& page = *active_;
    for (int16_t k = 2; k <= 4; ++k) page.SetCEN(k, "");
    const int16_t t = DerateTakeoff(), c = DerateClimb();
    if (FromClimb && t != c) {
        if (t > 0) {
            page.SetCENCol(static_cast<int16_t>(t + 1), "L");
            page.SetCEN(static_cast<int16_t>(t + 1), "<ACT>");
        }
        if (c > 0) {
            page.SetCENCol(static_cast<int16_t>(c + 1), "R");
            page.SetCEN(static_cast<int16_t>(c + 1), "<SEL>");
        }
    } else if (t > 0) {
        page.SetCENCol(static_cast<int16_t>(t + 1), "L");
        page.SetCEN(static_cast<int16_t>(t + 1), "<ACT>    <SEL>");
    }
    page.SetRSKlbl(1, TakeoffRatingLabel());
    page.SetRSK(1, N1PairText(DeratedTakeoffN1()));
    // A new rating asks for the take-off speeds again; choosing the same one keeps them.
    clsCDU& takeoff = Page("Takeoff");
    if (takeoff.Initialised() && ratingChanged_) {
        for (int16_t k = 1; k <= 3; ++k) takeoff.SetRSK(k, "---");
        sp_[3] = "VERIFY TAKEOFF SPEEDS";
        isMess_ = true;
        takeoff.WriteToGauge();
        takeoff.SetLSK(1, kBoxes2);
    }
}

void CduPages::MarkArrivalSelection() {
    if (!active_) return;
    clsCDU& page = *active_;
    const int16_t s = StarSelection, a = AppSelection;
    auto mark = [&](int16_t line, const char* align, const char* text) {
        if (line < 1 || line > 6) return;
        page.SetCENCol(line, align);
        page.SetCEN(line, text);
    };
    if (s != a) {
        if (s > 0) mark(s, "L", "<SEL>");
        if (a > 0) mark(a, "R", "<SEL>");
    } else if (a > 0) {
        mark(a, "L", "<SEL>    <SEL>");
    }
}

}  // namespace fms
