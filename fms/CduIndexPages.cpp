// The builders of the index and navigation pages (MENU, INIT/REF INDEX, IDENT, POS INIT, NAV
// DATA, DEP/ARR INDEX, DEP, ARR with its ARRIVALS list, FIX, HOLD, PROG, FLT PLNS and the SELECT
// DESIRED WPT list), and what every builder does: answer the probe, load the page once from its
// file, write its values, draw it and make it the page in use.
#include <cmath>
#include <cstdint>

#include "fms/CduPages.h"
#include "fms/CduRecordFields.h"
#include "fms/CduTexts.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/agauge/NoReading.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"

namespace fms {

namespace {

// Shows CDU pages and fills their lines from the trip, the configuration, ini files and navigation
// records. Each Show method stops at once when Answered has replied to a probe; otherwise it takes
// its page from Loaded, writes the values that change, and hands it to Present, which sets
// active_, the page in use, and for FMC pages lastFmc_, the page the FMC prompt goes back to. The
// two Fill methods reset their page, run its Show method and then write a list from a record set,
// addressing lines across all sub-pages.
std::string TwoDigits(long value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

// The text of an ini value that may read as a number.
std::string IniText(const vb::Variant& v) {
    return v.HoldsNumber() ? vb::CStr(v.ToDouble()) : v.ToString();
}

}  // namespace

// A missing field gives the same answer as a null value, empty text with isNull true, so tables
// with different columns can share a reader. A null pointer for isNull means the caller does not
// ask.
std::string FieldText(dao::Recordset& rs, std::string_view name, bool* isNull) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
        if (vb::StrComp(rs.FieldName(i), name, vb::Compare::Text) != 0) continue;
        const dao::Value v = rs.Fields(i);
        if (isNull) *isNull = v.IsNull();
        return v.IsNull() ? std::string() : vb::Trim(v.ToString());
    }
    if (isNull) *isNull = true;
    return {};
}

float FieldSingle(dao::Recordset& rs, std::string_view name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (vb::StrComp(rs.FieldName(i), name, vb::Compare::Text) == 0) {
            const dao::Value v = rs.Fields(i);
            return v.IsNull() ? 0.0f : v.ToSingle();
        }
    return 0;
}

// --- the builder protocol
// -------------------------------------------------------------------------

bool CduPages::Answered(bool& IsImpl) {
    // IsImpl comes in true when the caller only asks whether a page exists. Turning it false is
    // the reply, and the returned true makes the builder leave before it loads or draws anything.
    if (!IsImpl) return false;
    IsImpl = false;
    return true;
}

// Reads the layout only while the page is not initialised, so later showings keep the lines
// already written. RebuildShownPage clears that state to force a fresh load. first, when given,
// receives whether this call loaded.
clsCDU& CduPages::Loaded(const std::string& layout, bool* first) {
    clsCDU& page = Page(layout);
    const bool load = !page.Initialised();
    if (load) page.InitCduPages(layout);
    if (first) *first = load;
    return page;
}

void CduPages::Present(clsCDU& page, bool fmcPage) {
    page.WriteToGauge();
    active_ = &page;
    // A page shown with fmcPage false, as the menu is, becomes active without replacing lastFmc_,
    // so the FMC prompt can lead back to the page before it.
    if (fmcPage) lastFmc_ = &page;
}

void CduPages::ShowFmcPage() {
    if (!lastFmc_) return;
    lastFmc_->WriteToGauge();
    active_ = lastFmc_;
}

void CduPages::ShowMenuPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Menu");
    p.SetLSKRo(4, true);
    p.SetLSKRo(5, true);
    for (int16_t n = 1; n <= 6; ++n) p.SetRSKRo(n, true);
    Present(p, false);
}

void CduPages::ShowInitRefPage(bool& IsImpl) {
    if (!Answered(IsImpl)) Present(Loaded("Init_Ref"));
}
void CduPages::ShowNavDataPage(bool& IsImpl) {
    if (!Answered(IsImpl)) Present(Loaded("NavData"));
}
void CduPages::ShowFixPage(bool& IsImpl) {
    if (!Answered(IsImpl)) Present(Loaded("Fix"));
}
void CduPages::ShowHoldPage(bool& IsImpl) {
    if (!Answered(IsImpl)) Present(Loaded("Hold"));
}
void CduPages::ShowProgPage(bool& IsImpl) {
    if (!Answered(IsImpl)) Present(Loaded("Prog"));
}
void CduPages::ShowSelectPage(bool& IsImpl) {
    if (!Answered(IsImpl)) Present(Loaded("Select"));
}

void CduPages::ShowIdentPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Ident");
    p.SetLSK(1, planning::Trip().Acft().FSModel);
    const std::string ini = win32::App::Path() + "\\FMS\\db\\dbase.ini";
    p.SetLSK(2, IniText(clsIniRw::ReadIniValue("Ident", "NavData", ini)));
    p.SetLSK(4, "SKYREND " + std::to_string(shell::kVersionMajor) + "." +
                    std::to_string(shell::kVersionMinor) + "." +
                    std::to_string(shell::kVersionRevision));
    p.SetRSK(1, fmsAcft_->EngineRating(1));
    p.SetRSK(2, IniText(clsIniRw::ReadIniValue("Ident", "Valid", ini)));
    Present(p);
}

void CduPages::ShowPosInitPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Pos");
    const FrameValues frame = CurrentFrame();
    const double g = frame.GMT;
    const double hours = std::floor(g);
    // The time carries minutes as the two digits after the point: 14.35 gives 14 hours and 35
    // minutes. Rounding is needed because the subtraction can leave a value just below 35.
    const long minutes = std::lround(std::nearbyint((g - hours) * 100.0));
    const long tenths = static_cast<long>(std::floor(frame.SimClockSeconds / 10.0 + 0.5));
    const auto [month, day] = Today();
    // The date is the computer's; the time the frame's, none while it has no reading.
    p.SetLSK(5, (frame.TimeOfDayReads ? TwoDigits(static_cast<long>(hours)) + TwoDigits(minutes) +
                                            "." + std::to_string(tenths)
                                      : std::string(noreading::kText)) +
                    std::to_string(month) + "/" + std::to_string(day));
    p.SetCENCol(1, "C");
    p.SetCEN(1, FormatLatLon(Cfg().LastLatitude, "Lat"));
    p.SetRSK(1, FormatLatLon(Cfg().LastLongitude, "Lon"));
    for (int16_t n : {1, 3, 4, 5}) p.SetLSKRo(n, true);
    for (int16_t n = 1; n <= 5; ++n) p.SetRSKRo(n, true);
    Present(p);
}

void CduPages::ShowDepArrPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Deparr");
    clsTrip& trip = planning::Trip();
    p.SetCEN(1, trip.dep().NamedIcao());
    p.SetCEN(2, trip.Des().NamedIcao());
    p.SetRSK(2, "ARR>");
    Present(p);
}

void CduPages::ShowDepPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Dep");
    for (int16_t n = 2; n <= 4; ++n) p.SetLSKRo(n, true);
    p.SetRSKRo(3, true);
    p.SetRSKRo(4, true);
    Present(p);
}

void CduPages::ShowArrPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("Arr");
    p.SetRSKlbl(3, "RWY EXT");
    // The extension entered, while the route still has its fix.
    bool extended = false;
    for (const RouteEntry& e : route_.RouteEntries)
        extended = extended || vb::Left(e.ID, 3) == "RX-";
    p.SetRSK(3, extended
                    ? TenthsText(static_cast<int32_t>(std::lround(planning::Trip().FAFdx * 10.0f)))
                    : "--.-");
    p.SetRSKRo(3, false);
    Present(p);
}

void CduPages::ShowFltPlnsPage(bool& IsImpl) {
    if (Answered(IsImpl)) return;
    clsCDU& p = Loaded("FltPlns");
    // The layout is not read again, so sub-pages added by an earlier showing are taken off first:
    // with four, -3 is added and one is left.
    p.AddPage(static_cast<int16_t>(-(p.PAGES() - 1)));
    const std::vector<std::string>& files = planning::Fms().FlightplanFiles;
    const int u = static_cast<int>(files.size()) - 1;
    // Rounding to the nearest is enough because one sub-page is already there: 8 files add 1 and
    // get 12 lines, 10 files add 2 and get 18.
    const int add = static_cast<int>(std::nearbyint((u + 1) / 6.0));
    if (add > 0) p.AddPage(static_cast<int16_t>(std::min(add, 1000)));
    for (int i = 0; i <= u && i <= p.PAGES() * 6; ++i)
        p.SetLSKAll(static_cast<int16_t>(i), files[static_cast<size_t>(i)]);
    p.SetPAGE(1);
    Present(p);
}

void CduPages::FillSelectDesiredWpt(dao::Recordset& records, int32_t count, bool isFix,
                                    const std::string& parentName) {
    Page("Select").Reset();
    bool show = false;
    ShowSelectPage(show);
    clsCDU& p = Page("Select");
    // Counts five records to a sub-page although the loop fills six lines, so room does not run
    // short below the cap: 11 records add 2 and get 18 lines. Records past the last line of a
    // capped page are left out.
    const int32_t add = std::min<int32_t>((count - 1) / 5, 1000);
    if (add > 0) p.AddPage(static_cast<int16_t>(add));
    for (int16_t b = 1; !records.Eof() && b <= p.PAGES() * 6; ++b, records.MoveNext()) {
        p.SetLSKlblAll(b, FieldText(records, "id"));
        p.SetCENColAll(b, "L");
        if (isFix) {
            p.SetCENlblAll(b, "FIX");
            p.SetTypeListAll(b, "INT");
        } else {
            const std::string type = FieldText(records, "Type");
            p.SetCENlblAll(b, type);
            p.SetTypeListAll(b, type);
            p.SetLSKAll(b, FieldText(records, "Freq"));
        }
        const float lat = FieldSingle(records, "Lat"), lon = FieldSingle(records, "Lon");
        p.SetLatListAll(b, lat);
        p.SetLonListAll(b, lon);
        bool noName = false;
        const std::string name = FieldText(records, "name", &noName);
        p.SetNameListAll(b, noName ? FieldText(records, "icao") : name);
        p.SetCENAll(b, FormatLatLon(lat, "Lat"));
        p.SetRSKAll(b, FormatLatLon(lon, "Lon"));
    }
    p.SetParentName(parentName);
}

void CduPages::FillArrivalsPage(const std::string& airport, dao::Recordset& runways) {
    // A DAO record set may count only the records visited so far, so it is run to its end before
    // the count is taken.
    if (runways.RecordCount() > 0) runways.MoveLast();
    const int32_t count = runways.RecordCount();
    if (count > 0) runways.MoveFirst();
    Page("Arr").Reset();
    bool show = false;
    ShowArrPage(show);
    clsCDU& p = Page("Arr");
    const int add = static_cast<int>(std::nearbyint((count - 1) / 5.0));
    if (add > 0) p.AddPage(static_cast<int16_t>(std::min(add, 1000)));
    p.SetRSKlbl(1, "APPROACHES");
    int16_t firstRunway = 0;
    for (int16_t i = 1; !runways.Eof() && i <= p.PAGES() * 6; ++i) {
        if (i % 6 == 0) continue;
        const int record = i / 6 * 5 + i % 6;
        if (record > count) break;
        const std::string rwy = FieldText(runways, "rwy");
        const bool ils = vb::Val(FieldText(runways, "Freq")) > 0;
        p.SetRSKAll(i, ils ? "ILS " + rwy : rwy);
        // The heading goes on the first line without an ILS frequency. Nothing here sorts the
        // records, so it parts the two kinds only when the ILS runways come first.
        if (!ils && firstRunway == 0) firstRunway = i;
        runways.MoveNext();
    }
    // The runway extension keeps its label: it is what the line's entry is told by.
    if (firstRunway > 0 && firstRunway != 3) p.SetRSKlblAll(firstRunway, "RUNWAYS");
    for (int16_t i = 1; i <= p.PAGES() * 6; ++i) p.SetReadOnly(LineSide::Right, i, true);
    p.SetReadOnly(LineSide::Right, 3, false);
    p.SetLSKAll(1, "-NONE-");
    p.SetTITLE(airport + " ARRIVALS");
    const int16_t shown = p.PAGE();
    for (int16_t s = 2; s <= p.PAGES(); ++s) {
        const int16_t o = static_cast<int16_t>((s - 1) * 6);
        p.SetLSKlblAll(static_cast<int16_t>(o + 1), p.LSKlblAll(1));
        p.SetLSKAll(static_cast<int16_t>(o + 1), p.LSKAll(1));
        p.SetRSKAll(static_cast<int16_t>(o + 6), p.RSKAll(6));
        p.SetLSKAll(static_cast<int16_t>(o + 6), p.LSKAll(6));
        p.SetLSKlblAll(static_cast<int16_t>(o + 6), p.LSKlblAll(6));
        p.SetRSKlblAll(static_cast<int16_t>(o + 6), p.RSKlblAll(6));
        p.SetCENlblAll(static_cast<int16_t>(o + 6), p.CENlblAll(6));
    }
    p.SetPAGE(shown);
}

}  // namespace fms
