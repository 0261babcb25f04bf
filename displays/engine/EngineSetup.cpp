/*
 * Builds the 3D gauges from their definition files. InitFuel resets the shared engine state and
 * then walks the fuel collection, while InitEng handles one engine gauge per call; both run Place
 * inside TrapGauge, so an error raised there is reported for that gauge. Place keeps the gauge in
 * the state's inert set until its device exists.
 */
#include "displays/engine/EngineSetup.h"

#include <algorithm>
#include <string>

#include "displays/engine/EngineIndicators.h"
#include "displays/engine/EngineState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/clsIniRw.h"

namespace engine {

namespace {

vb::Variant PanelKey(const std::string& key, const std::string& file) {
    return clsIniRw::ReadIniValue("Panel", key, file);
}

// <gauges folder><name><index + 1>.ini
std::string DefinitionFile(const panel::PanelGauge& g) {
    // The file number is one above the control index, so index 0 reads the file ending in 1; a
    // negative index adds no number.
    std::string name = g.Name();
    if (g.Index() >= 0) name += std::to_string(g.Index() + 1);
    return panel::GaugesFolder() + name + ".ini";
}

void Place(panel::PanelGauge& g) {
    UserVistrel& v = *g.Vistrel();
    // Until its device is made the gauge is inert: a set-up that stops before (a missing file
    // or key, a device that cannot be made) leaves nothing the display cycle could draw.
    State().inert.insert(&v);
    const std::string file = DefinitionFile(g);
    if (!panel::RequireGaugeFile(file)) return;
    v.FrameColor(PanelFrameColor());
    g.SetTop(panel::GaugeFilePanelNumber("Top", file));
    g.SetLeft(panel::GaugeFilePanelNumber("Left", file));
    const float h = panel::GaugeFilePanelNumber("Height", file);
    const float w = panel::GaugeFilePanelNumber("Width", file);
    v.AspectRatio(vb::DivSingle(h, w));
    g.SetHeight(h);
    g.SetWidth(w);
    const double d = vb::Val(vb::CStr(PanelKey("DirectionX", file)));
    v.DirectionX(vb::CInt(d));
    // DirectionY follows from DirectionX: 0 gives 1, and any other number gives 0.
    v.DirectionY(d != 0 ? int16_t{0} : int16_t{1});
    v.ControlTop(vb::CInt(g.Top()));
    v.ControlLeft(vb::CInt(g.Left()));
    v.ControlHeight(vb::CInt(g.Height()));
    v.ControlWidth(vb::CInt(g.Width()));
    // A gauge 150 high and 300 wide gets a 300 by 300 target and an aspect ratio of 0.5.
    const int16_t side = vb::CInt(std::max(h, w));
    v.RenderHeight(side);
    v.RenderWidth(side);
    // Raising here skips the erase below, which is what keeps the gauge inert after a failure.
    if (!v.Initialise())
        vb::Raise(vb::err::InvalidProcedureCall, "the gauge's drawing device could not be made");
    State().inert.erase(&v);
    v.InitScale();
}

}  // namespace

void InitEng(panel::PanelGauge gauge) {
    const std::string& name = gauge.Name();
    // These two names are tested before the Vistrel check, so they reach their own set-up even
    // without a Vistrel.
    if (name == "EngInd" || name == "EngAnn") {
        InitEngIndicators(gauge);
        return;
    }
    if (!gauge.Vistrel() || !gauge.Enabled()) return;
    panel::TrapGauge(gauge, "Init Eng: ", [&] { Place(gauge); });
}

void InitFuel() {
    NewLoad();
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    if (!panel) return;
    const panel::GaugeCollection members = panel->colFuelGauges;
    for (panel::PanelGauge g : members) {
        // The panel's current gauge is set before the skip test, so skipped members pass through
        // it too.
        panel->cntgauge = g;
        if (!g.Vistrel() || !g.Enabled()) continue;
        panel::TrapGauge(g, "Init Fuel: ", [&] { Place(g); });
    }
}

}  // namespace engine
