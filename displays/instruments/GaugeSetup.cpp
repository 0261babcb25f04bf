// The set-up of the aircraft and navigation 3D gauges at panel load: place and size from the
// [Panel] section of each gauge's definition file, a square render target of the longer side,
// the device and the first build of the scene; the airspeed indicator's readout options and the
// HSI's time-to-go mode.
//
// A gauge whose file is missing is named and skipped; a gauge that fails is reported as
// "Init Acf: " or "Init Nav: " with its name, and the gauges after it are still set up. No set-up
// changes the panel window's size: that comes from the settings.

#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/clsIniRw.h"

namespace instruments {

namespace {

float PanelNumber(const std::string& key, const std::string& file) {
    return panel::GaugeFilePanelNumber(key, file);
}

// Both families' set-up of one gauge. False when its file is missing (the gauge is skipped).
bool SetUpGauge(panel::PanelGauge g, std::string* file = nullptr) {
    UserVistrel& v = *g.Vistrel();
    const std::string path = panel::GaugesFolder() + g.Name() + ".ini";
    if (!panel::RequireGaugeFile(path)) return false;
    if (file) *file = path;
    v.FrameColor(panel::State().Colors.FrameDay);
    const float top = PanelNumber("Top", path), left = PanelNumber("Left", path);
    g.SetTop(top);
    g.SetLeft(left);
    const float h = PanelNumber("Height", path), w = PanelNumber("Width", path);
    v.AspectRatio(vb::DivSingle(h, w));
    g.SetHeight(h);
    g.SetWidth(w);
    const double d = vb::Val(vb::CStr(clsIniRw::ReadIniValue("Panel", "DirectionX", path)));
    v.DirectionX(vb::CInt(d));
    v.DirectionY(d != 0 ? 0 : 1);
    v.ControlTop(vb::CInt(g.Top()));
    v.ControlLeft(vb::CInt(g.Left()));
    v.ControlHeight(vb::CInt(g.Height()));
    v.ControlWidth(vb::CInt(g.Width()));
    const int16_t side = vb::CInt(h > w ? h : w);
    v.RenderHeight(side);
    v.RenderWidth(side);
    return true;
}

void Build(UserVistrel& v) {
    if (!v.Initialise()) vb::Raise(vb::err::ObjectVariableNotSet, "no drawing device");
    v.InitScale();
    RenderGauge(v);
}

void AsiReadouts(UserVistrel& v) {
    std::array<int16_t, 2>& flags = panel::AsiReadoutFlags();
    v.IconID(1);
    flags[0] = v.IconOn() ? 1 : 0;
    v.IconID(0);
    flags[1] = v.IconOn() ? 1 : 0;
}

}  // namespace

void InitAcf(frmPanel& p) {
    Instruments().BeginPanelLoad();
    for (panel::PanelGauge g : p.colAcfGauges) {
        p.cntgauge = g;
        if (!g.Vistrel() || !g.Enabled()) continue;
        panel::TrapGauge(g, "Init Acf: ", [&] {
            if (!SetUpGauge(g)) return;
            if (g.Name() == "Asi") AsiReadouts(*g.Vistrel());
            Build(*g.Vistrel());
        });
    }
    p.cntgauge = panel::PanelGauge();
}

void InitAcfGauge(panel::PanelGauge g) {
    if (!g.Vistrel() || !g.Enabled()) return;
    panel::TrapGauge(g, "Init Acf: ", [&] {
        if (SetUpGauge(g)) Build(*g.Vistrel());
    });
}

void InitNav(frmPanel& p) {
    for (panel::PanelGauge g : p.colNavGauges) {
        if (!g.Vistrel() || !g.Enabled()) continue;
        panel::TrapGauge(g, "Init Nav: ", [&] {
            std::string path;
            if (!SetUpGauge(g, &path)) return;
            if (g.Name() == "HSInd")
                TtgMode() =
                    vb::CStr(clsIniRw::ReadIniValue("Caption2", "Caption", path)) == "TTG" ? 1 : 0;
            Build(*g.Vistrel());
        });
    }
}

int16_t& TtgMode() {
    return Instruments().TtgMode;
}

}  // namespace instruments
