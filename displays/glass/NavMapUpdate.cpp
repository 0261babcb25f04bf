// The moving map's per-cycle update and the panel's side of the route exchange with the FMC
// master: the flag file the master sets after an EXEC, and the EXEC file this panel then loads.

#include <sys/stat.h>

#include <cmath>
#include <exception>
#include <string>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "fms/ExchangeFiles.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "panel/ShareValueReader.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace glass {

namespace {

constexpr uint32_t kExecRetryMs = 1000;
constexpr const char* kUpdateNavMapError = "UpdateNavMapErrh Error: ";
const std::string kCannotWrite = "cannot write to ";

// The flag file's number: 0 for anything that is not a whole number.
int16_t FlagValue(const std::string& text) {
    std::optional<double> v = vb::TryCDbl(vb::Trim(text));
    if (!v || !(std::fabs(*v) < 32767.5)) return 0;
    return vb::CInt(*v);
}

// What the FMS folder says of its master (the reader's key: the running mark's native path and
// the temporary database's, a line apart): "stopped" while no program holds the mark, else
// "running" and the identity of the temporary database there (none while it is missing).
std::string MasterDataProbe(const std::string& key) {
    const size_t cut = key.find('\n');
    if (cut == std::string::npos) return "stopped";
    if (!modMain::RunningMarkHeld(key.substr(0, cut))) return "stopped";
    struct stat st {};
    if (::stat(key.substr(cut + 1).c_str(), &st) != 0) return "running";
    return "running " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// A non-master panel follows its master's program and data: when the master stops, comes back
// or replaces its data, the map is built at once from what is there now, and the active
// waypoint is looked for again in the route that is there.
void FollowMaster(WindowState& w, panel::PanelState& s) {
    if (!w.MasterReader)
        w.MasterReader = std::make_unique<panel::ShareValueReader>(&MasterDataProbe);
    const uint32_t now = win32::GetTickCount();
    if (w.MasterKey.empty() || now - w.MasterKeyAt >= panel::ShareValueReader::kRefreshMs) {
        const std::string share = panel::FMCShare();
        w.MasterKey = win32::Path::Native(share + modMain::kRunningFile) + "\n" +
                      win32::Path::Native(share + "db\\temp.mdb");
        w.MasterKeyAt = now;
    }
    std::string seen = w.MasterReader->Poll(w.MasterKey, now);
    if (seen.empty()) {
        if (!w.MasterReader->TimedOut()) return;  // not known yet
        // A share that does not answer: its master cannot be reached.
        seen = "stopped";
    }
    planning::Panel().MasterRunning = seen != "stopped";
    if (seen == w.MasterData) return;
    w.MasterData = seen;
    s.UpdateMap = true;
    s.ActiveWaypoint.clear();
}

// Puts this panel's flag back to 0. A share that takes no writes is said once (status bar and
// log) and tried again at the share's own pace; that it takes them again is said too.
void ResetFlag(WindowState& w) {
    const int error = modMain::TryWriteFmsShareFile(panel::NDFile(), " 0 ");
    const std::string path = modMain::FmsShareFilePath(panel::NDFile());
    if (error == 0) {
        if (w.FlagReadOnly)
            panel::ReportRecovered(kCannotWrite + path, "can write to " + path + " again");
        w.FlagReadOnly = false;
        return;
    }
    if (!modMain::IsReadOnlyError(error)) return;  // a lost value, as the share's gone
    if (!w.FlagReadOnly) panel::ReportError("", modClient::CannotWriteText(path, error));
    w.FlagReadOnly = true;
    w.FlagRetryAt = win32::GetTickCount() + modMain::kShareRetryMs;
}

// A non-master panel's route exchange: the flag's number, after loading the executed route
// when the flag asks for it. A route that does not load leaves the flag at 1, so the next
// cycle tries again, and raises the reason.
int16_t ExchangeRoute() {
    WindowState& w = Window();
    if (!w.FlagReader) w.FlagReader = std::make_unique<panel::ShareValueReader>();
    const std::string flagPath = modMain::FmsShareFilePath(panel::NDFile());
    const int16_t flag = FlagValue(w.FlagReader->Poll(flagPath, win32::GetTickCount()));
    if (flag < 1) return flag;
    const uint32_t now = win32::GetTickCount();
    // A 1 that could not be put back is tried again at the share's pace only.
    const bool waiting = w.FlagReadOnly && static_cast<int32_t>(now - w.FlagRetryAt) < 0;
    // The route of a master that has stopped is not taken, and its flag is put back, so that
    // the master's next run starts from its own data.
    if (planning::Panel().MasterRunning == false) {
        if (!waiting) {
            ResetFlag(w);
            w.FlagReader = std::make_unique<panel::ShareValueReader>();
        }
        return 0;
    }
    // Until then the 1 is the route taken already.
    if (waiting) return flag;
    // A route that did not load is tried again a little later, not on every cycle.
    if (w.ExecRetryPending && static_cast<int32_t>(now - w.ExecRetryAt) < 0) return 0;
    const bool retry = w.ExecRetryPending;
    w.ExecRetryPending = true;
    w.ExecRetryAt = now + kExecRetryMs;

    std::string bytes;
    try {
        const std::string exec = modMain::FmsShareFilePath("EXEC");
        if (exec.empty()) vb::Raise(vb::err::FileNotFound);
        bytes = vb::ReadAllBytes(exec);
    } catch (const vb::Error& e) {
        throw vb::Error(e.Number(), "EXEC: " + e.Description());
    }
    std::string why;
    std::optional<std::vector<FlightplanLeg>> legs = ParseExecFile(bytes, &why);
    if (!legs) vb::Raise(vb::err::TypeMismatch, "EXEC not taken: " + why);
    w.ExecRetryPending = false;
    if (retry) panel::ReportRecovered(kUpdateNavMapError, "UpdateNavMap: EXEC taken on a retry");
    planning::FlightplanLegs() = std::move(*legs);
    planning::Fms().IsExecuted = true;
    panel::PanelState& s = panel::State();
    s.UpdateMap = true;
    // A new route: its active waypoint is found in it.
    s.ActiveWaypoint.clear();
    ResetFlag(w);
    // The reader's last value is the 1 just dealt with: read the flag afresh.
    w.FlagReader = std::make_unique<panel::ShareValueReader>();
    return flag;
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

    int16_t useLegs = 0;
    if (panel::HasMaster() && !panel::IsMaster()) FollowMaster(w, s);
    if (panel::HasMaster()) useLegs = panel::IsMaster() ? int16_t{1} : ExchangeRoute();

    if (!s.UpdateMap) return;
    s.UpdateMap = false;
    w.MapRadiusNm = s.NdRange * w.MapScale * (nd.DispType() == "EXP" ? 0.25f : 0.5f);
    const float lat = s.MapLat(), lon = s.MapLon();
    if (plan) {
        float px = 0, py = 0;
        InitNavData(nd, useLegs, s.PlanLat, s.PlanLon, w.MapRadiusNm, w.MapSymbolCount,
                    w.MapLineCount, w.MapLimitX, w.MapLimitY, lat, lon, px, py);
        nd.IconID(el::nd::kPlanAircraft);
        nd.IconValue(static_cast<double>(s.SmoothHeading) + s.MagVariation);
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
