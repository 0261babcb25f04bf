// The temporary database follows the route: waypoint colours and flags, the runway rows. Each
// update runs in one transaction, so the panels that draw from it never see half of it.
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "planning/NavDatabase.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace fms {

namespace {

// Called before the transaction begins, so a closed database throws with nothing started.
dao::Database& Temp() {
    auto& db = planning::TempDatabase();
    if (!db || !db->IsOpen())
        throw vb::Error(vb::err::ObjectVariableNotSet, "The temporary database is not open.");
    return *db;
}

bool IsProfileRow(dao::Recordset& rs) {
    return vb::Trim(rs.Fields("Type").ToString()) == "PRF";
}

}  // namespace

// Walks the rows and the legs side by side: leg moves on only when its row was found. With rows A,
// X, B and legs A, B, row X is passed over while leg stays at 1, then B takes the flags of
// legs[1]. The rows must therefore stand in leg order, and the legs hold no PRF points, whose rows
// are skipped.
void FmsRoute::UpdateTempDb() {
    dao::Database& temp = Temp();
    const std::vector<FlightplanLeg>& legs = Legs();
    dao::Transaction t(temp);
    auto rs = temp.OpenRecordset("Waypoints", dao::RecordsetType::Dynaset);
    size_t leg = 0;
    for (; !rs->Eof() && leg < legs.size(); rs->MoveNext()) {
        if (IsProfileRow(*rs)) continue;
        const FlightplanLeg& g = legs[leg];
        // The first row is leg 0 whatever it is called now: a direct-to names it for the
        // aircraft's position after the rows were written.
        if (leg > 0 && rs->Fields("id").ToString() != g.ID) continue;
        rs->Edit();
        rs->SetField("Color", g.Color);
        rs->SetField("IsMod", g.IsMod);
        rs->SetField("IsDisc", g.IsDisc);
        rs->Update();
        ++leg;
    }
    rs->Close();
    t.Commit();
}

// Marks a waypoint row by the flag of the route entry before it. With a discontinuity counted in
// the route that flag is IsDisc; otherwise, with a modification counted, it is IsMod. RouteEntries
// and both counts must be current, as FillRtePages leaves them.
void FmsRoute::UpdateTempWaypointsFromRoute(int32_t colour) {
    dao::Database& temp = Temp();
    clsTrip& trip = planning::Trip();
    const clsApt& des = trip.Des();
    const bool replaces = cdu_->EntryReplacesValue();
    dao::Transaction t(temp);
    auto rs = temp.OpenRecordset("Waypoints", dao::RecordsetType::Dynaset);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (IsProfileRow(*rs)) continue;
        const std::string id = vb::Trim(rs->Fields("id").ToString());
        // Entry 0 is a blank filler, so the search starts at 1 and i - 1 is valid for the first
        // waypoint too. It does not stop at a match: if an ident occurs twice in the route, the
        // later entry writes over the earlier one.
        for (size_t i = 1; i < RouteEntries.size(); ++i) {
            if (RouteEntries[i].ID != id) continue;
            rs->Edit();
            const RouteEntry& prev = RouteEntries[i - 1];
            // Empty is not the same as false here: empty leaves the row's fields alone, false
            // marks the row as modified.
            std::optional<bool> deciding;
            if (DiscontinuityCount > 0)
                deciding = prev.IsDisc;
            else if (ModifiedCount > 0)
                deciding = prev.IsMod;
            if (deciding && *deciding) {
                rs->SetField("IsMod", replaces);
                rs->SetField("Color", replaces ? kColorModified : colour);
            } else if (deciding) {
                rs->SetField("Color", kColorModified);
                rs->SetField("IsMod", true);
                rs->SetField("IsDisc", RouteEntries[i].IsDisc);
            }
            rs->Update();
        }
        // Both runway rows follow the destination's flags.
        for (const clsApt* apt : {static_cast<const clsApt*>(&trip.dep()), &des}) {
            if (id != apt->RwNr) continue;
            rs->Edit();
            // Read before the fields change: a row that still carries a break is rewritten even
            // when the route's count is back at 0.
            const bool rowDisc = rs->Fields("IsDisc").ToBool();
            if (rowDisc || DiscontinuityCount > 0) {
                rs->SetField("IsMod", true);
                rs->SetField("IsDisc", des.IsDisc);
                rs->SetField("Color", des.IsDisc ? colour : kColorModified);
            } else if (ModifiedCount > 0) {
                rs->SetField("IsMod", !des.IsMod);
                rs->SetField("IsDisc", false);
                rs->SetField("Color", des.IsMod ? colour : kColorModified);
            }
            rs->Update();
        }
    }
    rs->Close();
    t.Commit();
}

void FmsRoute::UpdateRwyObjects() {
    dao::Database& temp = Temp();
    clsTrip& trip = planning::Trip();
    dao::Transaction t(temp);
    temp.Execute("DELETE * FROM Runways");
    auto rs = temp.OpenRecordset("Runways", dao::RecordsetType::Dynaset);
    // Each airport gets a row even when its fields are blank; as the table was emptied above, it
    // ends with exactly three.
    for (const clsApt* apt : {&trip.dep(), &trip.Des(), &trip.ALT()}) {
        rs->AddNew();
        rs->SetField("id", apt->AptIcao);
        rs->SetField("name", apt->AptName);
        rs->SetField("rwy", apt->RwNr);
        rs->SetField("Lat", apt->rwlat);
        rs->SetField("Lon", apt->rwlon);
        rs->SetField("var", apt->AptVar);
        rs->SetField("Hdg", apt->RwAzim);
        rs->SetField("Elev", apt->RwElev);
        rs->SetField("Len", apt->RwLgt);
        rs->SetField("IsDisc", apt->IsDisc);
        rs->SetField("IsMod", apt->IsMod);
        rs->Update();
    }
    rs->Close();
    t.Commit();
}

}  // namespace fms
