#include "panel/PlanningView.h"

#include <optional>

#include "panel/FlapDetents.h"
#include "panel/PanelState.h"
#include "planning/PlanningHost.h"
#include "shell/ShellGlobals.h"

namespace panel {

namespace {

// The values the planner may write, as last published: a value that differs from this at the
// next look was written by the planner.
struct Written {
    float MapLat = 0, MapLon = 0, PlanLat = 0, PlanLon = 0;
    bool UpdateMap = false;
    std::string ActiveWaypoint;
    bool valid = false;
};

Written& Last() {
    static Written w;
    return w;
}

}  // namespace

void TakePlanningWrites() {
    Written& last = Last();
    if (!last.valid) return;
    const planning::PanelServices& v = planning::Panel();
    PanelState& s = State();
    if (v.MapLat != last.MapLat) s.SetMapLat(v.MapLat);
    if (v.MapLon != last.MapLon) s.SetMapLon(v.MapLon);
    if (v.PlanLat != last.PlanLat) s.PlanLat = v.PlanLat;
    if (v.PlanLon != last.PlanLon) s.PlanLon = v.PlanLon;
    if (v.UpdateMap != last.UpdateMap) s.UpdateMap = v.UpdateMap;
    if (v.ActiveWaypoint != last.ActiveWaypoint) s.ActiveWaypoint = v.ActiveWaypoint;
    last.MapLat = v.MapLat;
    last.MapLon = v.MapLon;
    last.PlanLat = v.PlanLat;
    last.PlanLon = v.PlanLon;
    last.UpdateMap = v.UpdateMap;
    last.ActiveWaypoint = v.ActiveWaypoint;
}

void PublishPlanningView() {
    TakePlanningWrites();
    const PanelState& s = State();
    const shell::FmcLink& fmc = shell::G().Fmc;
    planning::PanelServices& v = planning::Panel();
    v.FMCShare = fmc.FMCShare;
    v.HasMaster = fmc.HasMaster;
    v.IsMaster = fmc.IsMaster;
    v.PeerLinkConnected = shell::G().PeerConnected;
    v.MapLat = s.MapLat();
    v.MapLon = s.MapLon();
    v.PlanLat = s.PlanLat;
    v.PlanLon = s.PlanLon;
    v.UpdateMap = s.UpdateMap;
    v.CurrentOAT = s.CurrentOAT;
    v.CurrentTAT = s.CurrentTAT;
    v.CurrentAlt = s.CurrentAlt;
    v.CurrentGAlt = s.CurrentGAltValue;
    v.CurrentIAS = s.CurrentIAS;
    v.CurrentTAS = s.CurrentTAS;
    v.CurrentVS = s.CurrentVS;
    v.CurrentBaro = s.CurrentBaro();
    v.GrossWeight = s.GrossWeight;
    // The frame carries no track over the ground; the heading stands in for it.
    v.CurrentTrack = s.CurrentHeading;
    // Whether the aircraft has left the ground is the frame's to say, once one has said it.
    // Through a spell without a reading the flag keeps its last good value: falling back on
    // the phase then (INIT all flight long on the FS link) would put a route rebuilt in the
    // air back at the departure runway.
    v.OnGround = s.TakenFromFrame(9) ? std::optional<bool>(s.OnGround != 0) : std::nullopt;
    v.FlapIndex = s.FlapIndex;
    v.NavModeFMS = s.NavModeFMS;
    v.ActiveWaypoint = s.ActiveWaypoint;
    // Until the cockpit's flap file has been read the planner keeps its even detents.
    const FlapDetentTable& flaps = FlapDetents();
    if (flaps[0].Angle > 0)
        for (size_t i = 0; i < flaps.size(); ++i)
            v.FlapDetents[i] = {flaps[i].Threshold, flaps[i].Angle, flaps[i].Position};
    Written& last = Last();
    last = {v.MapLat, v.MapLon, v.PlanLat, v.PlanLon, v.UpdateMap, v.ActiveWaypoint, true};
}

void ResetPlanningView() {
    Last() = {};
}

}  // namespace panel
