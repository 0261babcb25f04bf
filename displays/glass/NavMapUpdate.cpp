// The moving map's per-cycle update and the panel's side of the route exchange with the FMC
// master: the flag file the master sets after an EXEC, and the EXEC file this panel then loads.

#include <cmath>
#include <exception>
#include <string>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "fms/ExchangeFiles.h"
#include "fms/MasterRoute.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "shell/modMain.h"
#include "simlink/SimDataFrame.h"

namespace glass {

namespace {

constexpr const char* kUpdateNavMapError = "UpdateNavMapErrh Error: ";

// A non-master panel follows its master (fms::FollowMaster, which takes the master's route for
// the whole panel): when the master stops, comes back or replaces its data, or its share stops
// answering, the map is built at once from what is there now, and the active waypoint is looked
// for again in the route that is there; a new copy of the master's data or a new route is built
// too. The flag's number after the exchange: 1 on the cycle a route was taken.
int16_t FollowMaster(WindowState& w, panel::PanelState& s) {
    const fms::MasterFollow& f = fms::FollowMaster();
    if (fms::TakeRetryRecovered())
        panel::ReportRecovered(kUpdateNavMapError, "UpdateNavMap: EXEC taken on a retry");
    if (f.dataChanges != w.SeenDataChanges || f.routesTaken != w.SeenRoutes) {
        s.ActiveWaypoint.clear();
        s.UpdateMap = true;
        w.RouteRowsDue = true;
    }
    if (f.copies != w.SeenCopies) s.UpdateMap = true;
    const bool taken = f.routesTaken != w.SeenRoutes;
    w.SeenDataChanges = f.dataChanges;
    w.SeenRoutes = f.routesTaken;
    w.SeenCopies = f.copies;
    return taken ? int16_t{1} : f.flag;
}

// The longitude difference a - b the short way round.
double LonDelta(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

void SendMap(UserVistrel& nd, WindowState& w, float r) {
    NavMapData& m = w.Map;
    if (w.MapSymbolCount > 0 || HasRouteLines(w.MapLineCount)) {
        nd.SetSymbols_6(m.Opa, m.Clr, m.X, m.Y, m.NavType, m.NavRot, r, m.NavLgt, m.Valid);
        nd.SetMapLabels(m.Clr, m.BClr, m.X, m.Y, m.NavID, m.NavType, r, m.Valid);
    } else {
        nd.ClearSymbols();
        nd.ClearMapLabels();
    }
    if (!HasRouteLines(w.MapLineCount) || m.LX1.empty())
        nd.ClearLines();
    else
        nd.SetLines_6(m.LX1, m.LY1, m.LX2, m.LY2, m.LCrs, m.LOpa, m.LClr, m.LId, m.LMulti,
                      m.LValid);
}

void Update(UserVistrel& nd) {
    panel::PanelState& s = panel::State();
    WindowState& w = Window();
    const bool plan = nd.Mode() == "PLAN";
    // The moving map lies about the aircraft's position and turns with its heading made true: a
    // map placed or turned by a value without a reading would show where things lay by the last
    // good one. It is taken off until they read again, then built afresh. The plan map lies
    // about its own centre, north up.
    const bool placed = s.FieldHasReading(SimDataFrame::kFieldLatitude) &&
                        s.FieldHasReading(SimDataFrame::kFieldLongitude);
    const bool turned = s.FieldHasReading(SimDataFrame::kFieldHeading) &&
                        s.FieldHasReading(SimDataFrame::kFieldMagVariation);
    if (!plan && !(placed && turned)) {
        if (!w.MapTakenOff) {
            nd.ClearSymbols();
            nd.ClearMapLabels();
            nd.ClearLines();
            w.MapTakenOff = true;
        }
        return;
    }
    if (w.MapTakenOff) {
        w.MapTakenOff = false;
        s.UpdateMap = true;
    }
    const float cosMid = w.Nav ? w.Nav->CosMidLatitude() : 1.0f;
    const float zoom = w.Nav ? w.Nav->ZoomFactor() : 0.0f;

    const float r = MapRotation(nd);
    float dX = 0, dY = 0;
    if (!plan) {
        dX = static_cast<float>(LonDelta(w.MapRefLon, s.MapLonValue) * cosMid * zoom);
        dY = static_cast<float>((w.MapRefLat - s.MapLatValue) * zoom);
    }
    nd.SetMapTransformationXYR(dX, dY, r);

    const float limit = static_cast<float>(s.NdRange) / 100;
    // A database replaced or deleted under the map is followed at once, not at the next move.
    if (NavDatabaseReplaced(w))
        s.UpdateMap = true;
    else if (std::fabs(dY) > limit || std::fabs(dX) > limit)
        s.UpdateMap = true;
    else if (std::fabs(r - w.MapRefRotation) > 1)
        s.UpdateMap = true;
    else if (plan)
        s.UpdateMap = true;

    // The map draws the route the panel shows: on a panel of another PC's master, the one it
    // took from the master (fms::FollowMaster), whatever the master's database holds since.
    int16_t useLegs = 0;
    if (panel::HasMaster()) {
        if (!panel::IsMaster()) (void)FollowMaster(w, s);
        useLegs = 1;
    }

    if (!s.UpdateMap) return;
    s.UpdateMap = false;
    w.MapRadiusNm = s.NdRange * w.MapScale * (nd.DispType() == "EXP" ? 0.25f : 0.5f);
    const float lat = s.MapLat(), lon = s.MapLon();
    if (plan) {
        float px = 0, py = 0;
        InitNavData(nd, useLegs, s.PlanLat, s.PlanLon, w.MapRadiusNm, w.MapSymbolCount,
                    w.MapLineCount, w.MapLimitX, w.MapLimitY, lat, lon, px, py);
        // Pointed by the true heading, made with the variation: without either it points
        // nowhere the aircraft does.
        nd.IconID(el::nd::kPlanAircraft);
        nd.IconValue(noreading::Or(placed && turned,
                                   static_cast<double>(s.SmoothHeading) + s.MagVariation));
        nd.IconX(px);
        nd.IconY(py);
    } else {
        float px = 0, py = 0;
        InitNavData(nd, useLegs, lat, lon, w.MapRadiusNm, w.MapSymbolCount, w.MapLineCount,
                    w.MapLimitX, w.MapLimitY, lat, lon, px, py);
    }
    w.MapRefLat = lat;
    w.MapRefLon = lon;
    w.MapRefRotation = r;
    SendMap(nd, w, r);
    nd.SetMapTransformationXYR(0, 0, r);
}

}  // namespace

std::optional<std::vector<FlightplanLeg>> ParseExecFile(const std::string& bytes,
                                                        std::string* error) {
    return fms::ParseExchangeFile(bytes, error);
}

void UpdateNavMap(UserVistrel& nd) {
    Trapped(kUpdateNavMapError, [&] { Update(nd); });
}

}  // namespace glass
