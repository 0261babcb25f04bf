// The FMS's look-ups in the navigation database. Table names come from a fixed list; idents
// and names are bound parameters.
#include <cmath>

#include "fms/FmsRoute.h"
#include "planning/NavDatabase.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace fms {

namespace {

// Answers the FMS's questions to the navigation database by ident, runway, position, name or
// airway, and turns a runway row into the fields of an airport. Each query goes through Snapshot,
// which opens a read-only recordset on the open database and hands back the row count with it. The
// look-ups by ident and by position read the table from the shared LookupTable, so a caller sets
// that first. The searches that walk rows report success in a flag and leave the recordset on the
// matching row, ready to be read.
constexpr double kPi = 3.14159265358979;

// Checked on each call, so a database closed or never opened gives a readable error here instead
// of a null dereference in a query.
dao::Database& Nav() {
    auto& db = planning::NavDatabase();
    if (!db || !db->IsOpen())
        throw vb::Error(vb::err::ObjectVariableNotSet, planning::NavDatabaseNotOpenText());
    return *db;
}

// The statement's table for a look-up table name; anything else is refused before it can
// reach a statement.
const char* CheckedTable(const std::string& name) {
    static const char* const kTables[] = {"Airports", "Navaids", "Fixes", "Routes", "Runways"};
    // The match is exact, case included: "Airports" passes, "airports" throws. A table name cannot
    // be a bound parameter, which is why it is compared with the list before it is joined into the
    // SQL.
    for (const char* t : kTables)
        if (name == t) return t;
    throw vb::Error(vb::err::InvalidProcedureCall, "Unknown look-up table \"" + name + "\"");
}

// Jet counts a snapshot's rows once it has been to its last row.
int32_t FullCount(dao::Recordset& rs) {
    // An empty recordset has no last row to move to, hence the guard. MoveFirst puts the cursor
    // back so that callers read or walk from the first row.
    if (rs.RecordCount() > 0) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    return rs.RecordCount();
}

// The params fill the question marks in order, so their sequence must follow that of the WHERE
// clause.
std::unique_ptr<dao::Recordset> Snapshot(const std::string& sql,
                                         const std::vector<dao::Value>& params, int32_t& count) {
    auto rs = Nav().OpenRecordset(sql, dao::RecordsetType::Snapshot, params);
    count = FullCount(*rs);
    return rs;
}

}  // namespace

std::unique_ptr<dao::Recordset> FmsRoute::OpenNavRecordsById(const std::string& ident,
                                                             int32_t& count) {
    const std::string table = CheckedTable(LookupTable);
    // A runway ident may carry its airport in front: "EDDF07L" is split into Id "EDDF" and Rwy
    // "07L". With four characters or fewer the general query below lists the runways stored under
    // that Id.
    if (table == "Runways" && ident.size() > 4)
        return Snapshot("SELECT * FROM Runways WHERE Id = ? AND Rwy = ? ORDER BY Id",
                        {ident.substr(0, 4), ident.substr(4)}, count);
    return Snapshot("SELECT * FROM " + table + " WHERE Id = ? ORDER BY Id", {ident}, count);
}

std::unique_ptr<dao::Recordset> FmsRoute::OpenRunwayRecords(const std::string& airport,
                                                            const std::string& runway,
                                                            int32_t& count) {
    // No runway given means all runways of the airport, in descending order of Freq. Recalculate
    // relies on this when no runway is chosen: it passes an empty name and takes the row the
    // recordset opens on.
    if (runway.empty())
        return Snapshot("SELECT * FROM Runways WHERE Id = ? ORDER BY Freq DESC, Id", {airport},
                        count);
    return Snapshot("SELECT * FROM Runways WHERE Id = ? AND Rwy = ? ORDER BY Id", {airport, runway},
                    count);
}

// Three outcomes: null when the ident has no row, flag 1 with the cursor on the match, or flag 0
// with the recordset walked to its end. Fields may be read only after flag has been checked.
std::unique_ptr<dao::Recordset> FmsRoute::FindNavRecordAtPosition(const RouteEntry& entry,
                                                                  float lat, float lon,
                                                                  int16_t& flag) {
    flag = 0;
    // The rows an IdNdx seek reaches and a walk could match: a row further on in index order
    // has another Id, which never equals the ident once both are trimmed.
    int32_t count = 0;
    auto rs = Snapshot(
        "SELECT * FROM " + std::string(CheckedTable(LookupTable)) + " WHERE Id = ? ORDER BY Id",
        {entry.ID}, count);
    if (count == 0) return nullptr;
    const std::string ident = vb::Trim(entry.ID);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (vb::Trim(rs->Fields("Id").ToString()) != ident) continue;
        const double dLat = std::fabs(static_cast<double>(rs->Fields("Lat").ToSingle()) - lat);
        const double dLon = std::fabs(static_cast<double>(rs->Fields("Lon").ToSingle()) - lon);
        // Both differences must be under 0.0001 degrees, since stored and passed coordinates can
        // differ by rounding. A latitude of 50.00005 matches 50.0, while 50.0002 does not.
        if (dLat < 0.0001 && dLon < 0.0001) {
            flag = 1;
            return rs;
        }
    }
    return rs;
}

std::unique_ptr<dao::Recordset> FmsRoute::FindWaypointByIdAndNAme(const std::string& Key,
                                                                  const std::string& WptName,
                                                                  const std::string& wpttype,
                                                                  int16_t& flag) {
    flag = 0;
    // Only the type "INT", blanks aside, is sought among the fixes; every other type goes to
    // Navaids. LookupTable plays no part here.
    const char* table = vb::Trim(wpttype) == "INT" ? "Fixes" : "Navaids";
    int32_t count = 0;
    auto rs =
        Snapshot(std::string("SELECT * FROM ") + table + " WHERE Id = ? ORDER BY Id", {Key}, count);
    const std::string wanted = vb::UCase(vb::Trim(WptName));
    for (; !rs->Eof(); rs->MoveNext()) {
        const dao::Value name = rs->Fields("Name");
        // Idents repeat, so the name decides, without regard to case or outer blanks. A row with a
        // null name is passed over, even when the wanted name is empty.
        if (!name.IsNull() && vb::UCase(vb::Trim(name.ToString())) == wanted) {
            flag = 1;
            return rs;
        }
    }
    return rs;
}

std::unique_ptr<dao::Recordset> FmsRoute::OpenAirwayFixRecords(const std::string& airway,
                                                               const std::string& fix,
                                                               int32_t& count) {
    return Snapshot("SELECT * FROM Routes WHERE Id = ? AND Fixid = ?", {airway, fix}, count);
}

bool FmsRoute::IsFixOnAirway(const std::string& airway, const std::string& fix) {
    int32_t count = 0;
    // Only the count matters; the returned recordset is released at the end of this statement.
    OpenAirwayFixRecords(airway, fix, count);
    return count > 0;
}

// Needs the cursor on a runway row. IsDisc and IsMod are not written, so a break flagged at the
// destination survives a reload of its runway.
void FmsRoute::RunwayRecordToAirport(clsApt& apt, dao::Recordset& rs) {
    // Every value is read before the airport changes: a missing record leaves it whole.
    const std::string id = rs.Fields("id").ToString();
    const dao::Value nameValue = rs.Fields("name");
    const int16_t elev = rs.Fields("Elev").ToInteger();
    const int16_t var = rs.Fields("var").ToInteger();
    const int32_t len = rs.Fields("Len").ToLong();
    const float lat = rs.Fields("Lat").ToSingle();
    const float lon = rs.Fields("Lon").ToSingle();
    const std::string rwy = rs.Fields("rwy").ToString();
    const float hdg = rs.Fields("Hdg").ToSingle();
    const dao::Value ils = rs.Fields("IlsHdg");
    const dao::Value freq = rs.Fields("Freq");

    const float d = static_cast<float>(len * 0.305 / 3704.0);
    // Adding half a turn makes sine and cosine negative to the heading's, and the subtractions
    // below turn that back into a shift along the heading. With Len 10000 and Hdg 0, d is about
    // 0.823 and rwlat becomes lat + 0.0137. The longitude shift is divided by the cosine of the
    // latitude because meridians converge: at 60 degrees it is twice that at the equator.
    const double a = kPi + kPi * hdg / 180.0;
    apt.AptIcao = id;
    apt.AptName = nameValue.IsNull() ? id : nameValue.ToString();
    apt.RwElev = elev;
    apt.AptVar = var;
    apt.rwlat = static_cast<float>(lat - std::cos(a) * d / 60.0);
    apt.rwlon = static_cast<float>(lon - d * std::sin(a) / (std::cos(kPi * lat / 180.0) * 60.0));
    apt.RwLgt = vb::CInt(static_cast<double>(len));
    apt.RwNr = vb::Trim(rwy);
    apt.RwAzim = vb::CInt(static_cast<double>(hdg));
    apt.RwILS = ils.IsNull() ? std::string() : ils.ToString();
    apt.RwFreq = freq.IsNull() ? std::string() : freq.ToString();
}

// Copies the same fields RunwayRecordToAirport fills, so a field added there belongs here too. The
// IsDisc and IsMod flags of the target stay as they are.
void FmsRoute::CopyAirportRunway(const clsApt& from, clsApt& to) {
    to.AptIcao = from.AptIcao;
    to.AptName = from.AptName;
    to.RwElev = from.RwElev;
    to.AptVar = from.AptVar;
    to.rwlat = from.rwlat;
    to.rwlon = from.rwlon;
    to.RwLgt = from.RwLgt;
    to.RwNr = from.RwNr;
    to.RwAzim = from.RwAzim;
    to.RwILS = from.RwILS;
    to.RwFreq = from.RwFreq;
}

}  // namespace fms
