// The glass gauges' set-up (place, presets, the ND's map), the ND's seven modes and the mode
// file on the FMC share.

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "shell/MasterShare.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace glass {

namespace {

float PanelKey(const std::string& key, const std::string& file) {
    return panel::GaugeFilePanelNumber(key, file);
}

// Places a glass gauge from the [Panel] section of its file: position, size, a square render
// target of the larger side, the drawing direction.
void Place(panel::PanelGauge g, UserVistrel& v, const std::string& file) {
    const float top = PanelKey("Top", file), left = PanelKey("Left", file);
    const float height = PanelKey("Height", file), width = PanelKey("Width", file);
    if (width == 0) vb::Raise(vb::err::DivisionByZero, "[Panel] Width is 0");
    const double direction = vb::Val(vb::CStr(clsIniRw::ReadIniValue("Panel", "DirectionX", file)));
    g.SetTop(top);
    g.SetLeft(left);
    v.AspectRatio(height / width);
    g.SetHeight(height);
    g.SetWidth(width);
    v.DirectionX(vb::CInt(direction));
    v.DirectionY(direction != 0 ? 0 : 1);
    v.ControlTop(vb::CInt(g.Top()));
    v.ControlLeft(vb::CInt(g.Left()));
    v.ControlHeight(vb::CInt(g.Height()));
    v.ControlWidth(vb::CInt(g.Width()));
    const int16_t side = vb::CInt(std::max(height, width));
    v.RenderHeight(side);
    v.RenderWidth(side);
}

void BoeingPfdPresets(UserVistrel& v) {
    if (v.Family() == "Boeing") {
        // A marker beacon image waits hidden until the first beacon.
        v.IconID(v.Icons() > 10 ? int16_t{10} : el::pfd::kMarker);
        v.IconOn(false);
    }
    // The hundreds of the labels at the thousands. The Boeing tape shows them beside the
    // thousands, "01" "000": written "00" they would read 1000 as 0100.
    const char* thousand = v.Family() == "Boeing" ? "000" : "00";
    for (int16_t ring : {el::pfd::kAltTapeLow, el::pfd::kAltTapeHigh}) {
        v.TicID(ring);
        for (int k : {0, 5, 10, 15}) v.LabelValue(vb::Variant(k), thousand);
    }
}

void SetUp(panel::PanelGauge g, const std::string& controlName) {
    UserVistrel& v = *g.Vistrel();
    const std::string name = g.Name();
    const std::string file =
        panel::GaugesFolder() + (name == "ND" ? "ND" + v.ModeId() : name) + ".ini";
    if (!panel::RequireGaugeFile(file)) return;
    Place(g, v, file);
    if (!controlName.empty()) {
        if (controlName == "ND" && name == "ND" && v.HasNavMap()) SetUpNavMap(v);
    } else if (name == "PFD") {
        BoeingPfdPresets(v);
    } else if (name == "ND" && v.HasNavMap()) {
        SetUpNavMap(v);
    }
    v.Initialise();
    v.InitScale();
}

bool IsModeNumber(const std::string& mode) {
    return mode.size() == 1 && mode[0] >= '1' && mode[0] <= '7';
}

}  // namespace

void SetUpNavMap(UserVistrel& nd) {
    const panel::PanelState& s = panel::State();
    WindowState& w = Window();
    nd.InitData();
    const bool expanded = nd.DispType() == "EXP";
    w.MapScale = nd.Mode() == "PLAN" ? 2.745f : expanded ? 3.7737f : 3.43f;
    w.MapRadiusNm = s.NdRange * w.MapScale / (expanded ? 4 : 2);
    nd.ScaleID(0);
    w.MapLimitX = nd.ScaleOriginX() + 19;
    w.MapLimitY = 19 - nd.ScaleOriginY();
    float px = 0, py = 0;
    InitNavData(nd, 0, s.MapLat(), s.MapLon(), w.MapRadiusNm, w.MapSymbolCount, w.MapLineCount,
                w.MapLimitX, w.MapLimitY, 0, 0, px, py);
    NavMapData& m = w.Map;
    if (w.MapSymbolCount > 0 || HasRouteLines(w.MapLineCount)) {
        // Sent turned as the display shows it, so that the first cycles draw it in place.
        float course = MapRotation(nd);
        nd.SetSymbols_6(m.Opa, m.Clr, m.X, m.Y, m.NavType, m.NavRot, course, m.NavLgt, m.Valid);
        nd.SetMapLabels(m.Clr, m.BClr, m.X, m.Y, m.NavID, m.NavType, course, m.Valid);
        if (HasRouteLines(w.MapLineCount) && !m.LX1.empty())
            nd.SetLines_6(m.LX1, m.LY1, m.LX2, m.LY2, m.LCrs, m.LOpa, m.LClr, m.LId, m.LMulti,
                          m.LValid);
    }
}

void InitGlass(const std::string& controlName) {
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    if (!panel) return;
    // A full set-up is a new panel window's: its map and plan step start afresh.
    if (controlName.empty()) NewWindow();
    for (panel::PanelGauge g : panel->colGlassGauges) {
        if (!g.Vistrel() || !g.Enabled()) continue;
        panel->cntgauge = g;
        panel::TrapGauge(g, "Init Glass: ", [&] { SetUp(g, controlName); });
    }
}

std::string GetNdModeNumber(UserVistrel& nd) {
    const std::string type = nd.DispType(), mode = nd.Mode();
    if (type == "1") return "7";
    int base = 0;
    if (type == "EXP")
        base = 0;
    else if (type == "CENT")
        base = 3;
    else
        return "";
    if (mode == "APP") return std::to_string(base + 1);
    if (mode == "VOR") return std::to_string(base + 2);
    if (mode == "MAP") return std::to_string(base + 3);
    return "";
}

void SwitchMode(const std::string& mode) {
    // The mode names a gauge file: only the seven mode numbers do.
    if (!IsModeNumber(mode)) return;
    if (frmPanel* panel = forms::Forms::Peek<frmPanel>()) {
        panel::PanelGauge nd = panel->colGlassGauges.Find("ND");
        if (nd && nd.Vistrel()) {
            UserVistrel& v = *nd.Vistrel();
            v.ControlInitialised(false);
            if (!panel::Init3DGauge(nd, 0, mode)) return;
            InitGlass("ND");
            // The new mode's map is built unturned, at its own scale: the next cycle builds it
            // again in place.
            panel::State().UpdateMap = true;
            if (shell::G().PeerConnected && v.CodeBase() == "Boeing") CycleWaypoints(0);
        }
    }
    shell::WriteMasterShareValue("NDMODE", mode);
}

}  // namespace glass
