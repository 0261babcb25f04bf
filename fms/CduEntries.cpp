// The page half of a line-select key with scratchpad text: the entry rules of POS INIT, PERF
// INIT, N1 LIMIT, TAKEOFF REF, CLB, CRZ, DEP/ARR INDEX and ARRIVALS (RTE and LEGS have their own
// file), the completeness tests of the pre-flight pages and the pre-flight check.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "fms/FmsRoute.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"

namespace fms {

namespace {

bool Holds(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

bool Course(const std::string& text) {
    return !text.empty() && text.size() <= 3 && vb::IsNumeric(text) &&
           text.find_first_not_of("0123456789") == std::string::npos && vb::Val(text) <= 360;
}

bool Quadrant(const std::string& text) {
    for (const char* q : {"N", "NE", "E", "SE", "S", "SW", "W", "NW"})
        if (text == q) return true;
    return false;
}

// "a/b" with either half allowed alone ("a", "a/", "/b"), each half passing its test.
template <typename First, typename Second>
bool Pair(const std::string& text, First first, Second second) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return first(text);
    const std::string a = text.substr(0, slash), b = text.substr(slash + 1);
    if (a.empty() && b.empty()) return false;
    return (a.empty() || first(a)) && (b.empty() || second(b));
}

// A number as a line of tenths ("--.-") holds it: digits and a point, up to `most`, above 0
// (or 0 itself where `zero`), in tenths; none for a number finer than a tenth, which the line
// could not show as it was typed.
std::optional<int32_t> TenthsOf(const std::string& text, double most, bool zero) {
    if (!vb::IsNumeric(text) || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    const double v = vb::Val(text);
    if (v > most || v < 0 || (v == 0 && !zero)) return std::nullopt;
    const double tenths = std::nearbyint(v * 10);
    if (std::abs(v * 10 - tenths) > 1e-6) return std::nullopt;
    return static_cast<int32_t>(tenths);
}

bool Tenths(const std::string& text, double most) {
    return TenthsOf(text, most, false).has_value();
}

}  // namespace

bool CduPages::InDatabase(const std::string& ident) {
    int32_t count = 0;
    if (!ident.empty() && ident.size() <= 5) {
        route_.LookupTable = ident.size() <= 3   ? "Navaids"
                             : ident.size() == 4 ? "Airports"
                                                 : "Fixes";
        route_.OpenNavRecordsById(ident, count);
    }
    return count > 0;
}

void CduPages::EnterLine(bool IsLeftKey, int16_t& line, std::string& ActionRequest,
                         std::string& ActionText) {
    if (!active_) return;
    clsCDU& page = *active_;
    const std::string& name = page.name();
    const std::string entry = IsLeftKey ? page.LSK(line) : page.RSK(line);
    if (name == "Pos") {
        const std::string airport = page.LSK(2);
        if (Holds(airport, "--") || airport.empty()) return;
        int32_t count = 0;
        auto runways = route_.OpenRunwayRecords(airport, "", count);
        if (count > 0) {
            page.SetCENCol(1, "C");
            page.SetCEN(1, FormatLatLon(runways->Fields("Lat").ToSingle(), "Lat"));
            page.SetRSK(1, FormatLatLon(runways->Fields("Lon").ToSingle(), "Lon"));
        } else {
            page.SetLSK(2, "----");
            ShowError("NOT IN DATABASE");
        }
    } else if (name == "Rte") {
        EnterRteLine(IsLeftKey, line, ActionRequest, ActionText);
    } else if (name == "Legs") {
        EnterLegsLine(IsLeftKey, line, ActionRequest, ActionText);
    } else if (name == "Perf") {
        // Reserves are a weight in thousands: anything else is refused before it counts as a
        // change of the performance data.
        if ((IsLeftKey && line == 4 && !vb::IsNumeric(entry)) ||
            PerfEntryOutOfRange(IsLeftKey, line, entry))
            return RefuseEntry(IsLeftKey, line, "INVALID ENTRY");
        ActionRequest = "Perf";
        ActionText = entry;
        const bool complete = IsPerfInitComplete();
        page.SetRSK(6, complete && planning::Fms().IsExecuted ? "N1 LIMIT>" : "");
        // A change of the performance data after EXEC waits for the next EXEC as an edit of
        // the route does (the follow-up stores it and titles the pages): the route executed
        // stays executed, and moves on past its waypoints meanwhile.
        page.WriteToGauge();
    } else if (name == "N1Limit") {
        page.SetRSK(6, IsDerateSelected() ? "TAKEOFF>" : "");
    } else if (name == "Takeoff") {
        ActionRequest = "Takeoff";
        ActionText = entry;
        // New flaps ask for new take-off speeds; any other entry keeps them.
        if (IsLeftKey && line == 1 && IsTakeoffFlapEntry(entry) &&
            vb::CInt(vb::CDbl(entry)) != planning::Trip().ToFlap)
            for (int16_t k = 1; k <= 3; ++k) page.SetRSK(k, "");
        CheckPreflightAgain(page);
    } else if (name == "Clb" || name == "Crz") {
        if (!IsLeftKey || line != 1) return;
        std::string shown;
        const LevelEntry level = TakeCruiseLevel(entry, shown);
        if (level == LevelEntry::Taken) {
            page.SetLSK(1, shown);
            // The figures of the level just entered (after EXEC it was calculated at once).
            if (route_.HasActiveRoute) ShowFiguresPageAgain();
        } else if (level == LevelEntry::OutOfRange) {
            // A number the aircraft cannot cruise at: the level shown stays.
            RefuseEntry(IsLeftKey, line, "INVALID ENTRY");
        } else {
            ShowError("INVALID ENTRY");
            page.SetLSK(1, kBoxes5);
        }
    } else if (name == "Deparr") {
        ActionRequest = entry;
        ActionText = page.CEN(line);
    } else if (name == "Hold") {
        EnterHoldLine(IsLeftKey, line);
    } else if (name == "Fix") {
        // FIX takes a waypoint of the navigation database and a radial and distance from it;
        // its other lines take nothing.
        if (IsLeftKey && line == 1) {
            if (!InDatabase(entry)) RefuseEntry(IsLeftKey, line, "NOT IN DATABASE");
        } else if (!(IsLeftKey && line == 2 &&
                     Pair(entry, Course, [](const std::string& d) { return Tenths(d, 999.9); }))) {
            RefuseEntry(IsLeftKey, line, "INVALID ENTRY");
        }
    } else if (name == "Arr") {
        // Only the runway extension takes an entry, and only a distance as its line shows it
        // ("--.-"): from the threshold out to 99.9 miles, to a tenth.
        const bool extension = !IsLeftKey && page.RSKlbl(line) == "RWY EXT";
        const std::optional<int32_t> tenths =
            extension ? TenthsOf(page.RSK(3), 99.9, true) : std::nullopt;
        if (!tenths) {
            RefuseEntry(IsLeftKey, line, "INVALID ENTRY");
        } else {
            planning::Trip().FAFdx = static_cast<float>(*tenths) / 10.0f;
            route_.AddRunwayExtensionFix();
            route_.RecalculateRoute(false);
            // The distance as stored.
            page.SetRSK(3, TenthsText(*tenths));
            ActionText = page.RSK(3);
            ActionRequest = "SelectRwy";
        }
        sp_[1].clear();
    }
}

void CduPages::RefuseEntry(bool IsLeftKey, int16_t line, const char* message) {
    // The line shows what it showed: the entry is back in the scratchpad once CLR takes the
    // message.
    if (active_ && entryLine_ == line) {
        if (IsLeftKey)
            active_->SetLSK(line, previousLineText_);
        else
            active_->SetRSK(line, previousLineText_);
    }
    ShowError(message);
}

void CduPages::EnterHoldLine(bool IsLeftKey, int16_t line) {
    clsCDU& page = *active_;
    const std::string entry = IsLeftKey ? page.LSK(line) : page.RSK(line);
    // The hold's lines take what their labels ask for and nothing else.
    bool fits = false;
    if (IsLeftKey) {
        switch (line) {
            case 1:  // FIX: a waypoint of the navigation database
                if (!InDatabase(entry)) return RefuseEntry(IsLeftKey, line, "NOT IN DATABASE");
                fits = true;
                break;
            case 2:  // QUAD/RADIAL
                fits = Pair(entry, Quadrant, Course);
                break;
            case 3:  // INBD CRS/DIR
                fits = Pair(entry, Course, [](const std::string& d) {
                    return d == "L" || d == "R" || d == "L TURN" || d == "R TURN";
                });
                break;
            case 4:  // LEG TIME, minutes
                fits = Tenths(entry, 99.9);
                break;
            case 5:  // LEG DIST, miles
                fits = Tenths(entry, 99.9);
                break;
            default:
                break;
        }
    }
    if (!fits) RefuseEntry(IsLeftKey, line, "INVALID ENTRY");
}

bool CduPages::IsPerfInitComplete() {
    clsCDU& p = Page("Perf");
    for (int16_t n : {1, 3, 4, 5})
        if (Holds(p.LSK(n), kBoxes2)) return false;
    if (Holds(p.RSK(1), kBoxes2)) return false;
    bool complete = true;
    for (int16_t n = 1; n <= 5; ++n)
        if (p.LSK(n).empty() || Holds(p.LSK(n), kBoxes2)) complete = false;
    for (int16_t n = 1; n <= 4; ++n)
        if (Holds(p.RSK(n), kBoxes2)) complete = false;
    if (complete && !planning::Fms().IsExecuted) route_.MarkModificationPending();
    return complete;
}

bool CduPages::IsDerateSelected() {
    return DerateTakeoff() > 0 && DerateClimb() > 0;
}

bool CduPages::IsTakeoffRefComplete() {
    clsCDU& t = Page("Takeoff");
    if (t.LSK(1).empty() || Holds(t.LSK(1), kBoxes2)) return false;
    for (int16_t n = 1; n <= 3; ++n)
        if (t.RSK(n).empty() || Holds(t.RSK(n), "--")) return false;
    return true;
}

void CduPages::CheckPreflightAgain(clsCDU& takeoff) {
    takeoff.SetCEN(4, "");
    takeoff.SetCENlbl(4, "");
    takeoff.SetLSKlbl(4, "");
    takeoff.SetRSKlbl(4, "");
    PreflightCheck(takeoff);
}

void CduPages::PreflightCheck(clsCDU& takeoff) {
    const bool modified = route_.RouteModified;
    if (IsTakeoffRefComplete() && modified && IsPerfInitComplete() && IsDerateSelected()) {
        takeoff.SetCENCol(4, "C");
        takeoff.SetCENlblCol(4, "C");
        takeoff.SetCENlbl(4, "PRE-FLT COMPLETE");
        takeoff.SetLSKlbl(4, "--------");
        takeoff.SetRSKlbl(4, "--------");
        planning::Trip().Save("temp");
    } else if (IsTakeoffRefComplete() && modified && IsPerfInitComplete()) {
        takeoff.SetLSK(6, "<N1 LIMIT");
    } else if (modified) {
        takeoff.SetLSK(6, "<PERF INIT");
    } else {
        takeoff.SetLSK(6, "<DEPARR");
    }
}

}  // namespace fms
