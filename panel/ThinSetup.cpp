/*
 * Sets gauges up straight from their files: the Init functions choose the gauges, run each set-up
 * inside TrapGauge and hand the gauge to Setup3D or Setup2D. The functions that walk a collection
 * take the loaded frmPanel through Peek, do nothing when there is none, and point its cntgauge at
 * the gauge in hand before that gauge is set up.
 */
#include "panel/ThinSetup.h"

#include <algorithm>

#include "gaugelib/UserVistrel.h"
#include "panel/GaugeRecords.h"
#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "shell/clsIniRw.h"

namespace panel::thin {

namespace {

float PanelKey(const std::string& key, const std::string& file) {
    return GaugeFilePanelNumber(key, file);
}

// The number in the file name counts from 1: element 0 of N1 reads N11.ini, while a gauge with a
// negative index keeps its bare name. The ND adds its ModeId, so its file depends on the mode it
// is in.
std::string FileOf(const PanelGauge& g) {
    std::string name = g.Name();
    if (g.Index() >= 0) name += std::to_string(g.Index() + 1);
    if (name == "ND" && g.Vistrel()) name += g.Vistrel()->ModeId();
    return GaugesFolder() + name + ".ini";
}

void Collection(const GaugeCollection& collection, const char* prefix) {
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    for (PanelGauge g : collection) {
        if (panel) panel->cntgauge = g;
        if (!g.Enabled()) continue;
        TrapGauge(g, prefix, [&] { Setup3D(g, FileOf(g)); });
    }
}

}  // namespace

bool Setup3D(PanelGauge g, const std::string& file) {
    if (!RequireGaugeFile(file)) return false;
    UserVistrel& v = *g.Vistrel();
    // All the numbers are read before the gauge is touched, so an error raised by one of them
    // leaves the old place and size.
    const float top = PanelKey("Top", file), left = PanelKey("Left", file);
    const float height = PanelKey("Height", file), width = PanelKey("Width", file);
    const int16_t direction =
        vb::CInt(vb::Val(vb::CStr(clsIniRw::ReadIniValue("Panel", "DirectionX", file))));
    g.SetTop(top);
    g.SetLeft(left);
    g.SetHeight(height);
    g.SetWidth(width);
    v.ControlTop(vb::CInt(top));
    v.ControlLeft(vb::CInt(left));
    v.ControlHeight(vb::CInt(height));
    v.ControlWidth(vb::CInt(width));
    v.DirectionX(direction);
    // Exactly one direction is on when DirectionX is 0 or 1: 0 gives DirectionY 1, anything else
    // gives 0.
    v.DirectionY(direction == 0 ? 1 : 0);
    if (width > 0) v.AspectRatio(height / width);
    // The picture is rendered square on the longer side: a gauge 200 high and 300 wide renders at
    // 300 by 300.
    const int16_t r = vb::CInt(std::max(height, width));
    v.RenderHeight(r);
    v.RenderWidth(r);
    v.Initialise();
    if (v.HasNavMap()) v.InitData();
    v.InitScale();
    v.Render();
    return true;
}

void Setup2D(PanelGauge g) {
    agauge::AGauge* a = g.AGauge();
    // A gauge without a 2D control, or whose name has no layout, is left as it is, with no
    // message.
    std::optional<cfg::Layout> layout = a ? cfg::LayoutOf(a->Name()) : std::nullopt;
    if (!layout) return;
    const std::string path = CfgPath(g);
    if (!RequireGaugeFile(path)) return;
    ApplyGaugeRecord(*a, cfg::DecodeGauge(*layout, vb::ReadAllBytes(win32::Path::Native(path))));
}

void InitGlass(const std::string& gaugeName) {
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    if (!panel) return;
    for (PanelGauge g : panel->colGlassGauges) {
        // An empty name takes every glass gauge. Enabled is not looked at here, unlike in
        // Collection.
        if (!gaugeName.empty() && g.Name() != gaugeName) continue;
        panel->cntgauge = g;
        TrapGauge(g, "Init Glass: ", [&] { Setup3D(g, FileOf(g)); });
    }
}

void InitAcf() {
    if (frmPanel* panel = forms::Forms::Peek<frmPanel>())
        Collection(panel->colAcfGauges, "Init Acf: ");
}

void InitNav() {
    if (frmPanel* panel = forms::Forms::Peek<frmPanel>())
        Collection(panel->colNavGauges, "Init Nav: ");
}

void InitFuel() {
    if (frmPanel* panel = forms::Forms::Peek<frmPanel>())
        Collection(panel->colFuelGauges, "Init Fuel: ");
}

void InitGauge2D(PanelGauge gauge, const char* prefix) {
    TrapGauge(gauge, prefix, [&] { Setup2D(gauge); });
}

void InitEng(PanelGauge gauge) {
    // A 2D gauge is set up even when it is disabled; the Enabled test below holds for the 3D ones.
    if (gauge.Kind() == GaugeKind::Gauge2D) {
        InitGauge2D(gauge, "Init EngInd: ");
        return;
    }
    if (!gauge.Enabled()) return;
    TrapGauge(gauge, "Init Eng: ", [&] { Setup3D(gauge, FileOf(gauge)); });
}

}  // namespace panel::thin
