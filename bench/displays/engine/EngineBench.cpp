// The engine instruments' hot paths.
//
//   DisplayEng4Engines   one engine display cycle of a panel with every one of the 41 kinds
//                        present for four engines (the repository's needle gauges, the tapes in
//                        their three families, the readouts, indicators and annunciators), over
//                        two cruise frames taken in turn, with the 3D gauges' drawing left out;
//                        its budget is 2 ms of the 100 ms display cycle
//   TapeUpdate/<tape>    one tape's step of the cycle (smoothing, bar or pointer, limit rule,
//                        readout) without drawing
//   TapeRedraw/<tape>    that step and the tape drawn anew at its panel size, as its widget
//                        does after a member changed

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineState.h"
#include "displays/engine/TapeDisplay.h"
#include "displays/engine/TapePresets.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/agauge/qt/AGaugePainter.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "simlink/FlightDataGlobals.h"

namespace {

using engine::TapePreset;

// The simulator stand-in's cruise frame with four engines (its two blocks twice), the engine
// values of the second frame a little higher.
std::string FourEngineFrame(double more) {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                     "/tests/simlink/fixtures/fs_cruise.point.frame");
    std::vector<std::string> t;
    for (std::string s; in >> s;) t.push_back(s);
    const size_t fixed = 44;
    std::vector<std::string> out(t.begin(), t.begin() + fixed);
    out[1] = "4";
    std::vector<std::string> engines(t.begin() + fixed, t.begin() + fixed + 68);
    for (std::string& v : engines)
        if (v != "0") v = std::to_string(std::stod(v) + more);
    for (int i = 0; i < 2; ++i) out.insert(out.end(), engines.begin(), engines.end());
    out.insert(out.end(), t.begin() + fixed + 68, t.end());
    std::string s;
    for (const std::string& v : out) s += v + " ";
    return s;
}

void NoDrawing(UserVistrel&) {}

struct Program {
    win32::ManualLoop loop;
    win32::LoopScope scope{loop};
    win32::NumberFormat::Scope locale{'.', ','};
    Program() {
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
        engine::SetRenderHook(&NoDrawing);
    }
    ~Program() {
        engine::SetRenderHook(nullptr);
        forms::Forms::UnloadAll();
        panel::ResetServices();
    }
};

// The tape families of the bench panel, one look per tape kind.
struct TapeLook {
    frmPanel::AGaugeArray frmPanel::*tapes;
    TapePreset preset;
    float max;
};

void BuildPanel(frmPanel& p) {
    for (frmPanel::VistrelArray* a :
         {&p.ManPress, &p.Oil, &p.OilTemp, &p.OilPress, &p.HydPress, &p.TorqPow, &p.Egtemp,
          &p.RpmIn, &p.N1, &p.N2, &p.FFlow, &p.CHTemp, &p.ITTemp, &p.Prop, &p.Torq, &p.GasGen,
          &p.VibInd, &p.VoltsEng, &p.AmpsEng}) {
        for (int16_t e = 0; e < 4; ++e) {
            if (!a->Exists(e)) a->Load(e);
            UserVistrel& g = (*a)(e).Gauge();
            g.AvionelPath(std::string(SKYREND_SOURCE_DIR) + "/data");
            g.CockpitPath("\\Repository\\Generic\\");
            g.ReadIniFile(a->Name() + std::to_string(e + 1));
        }
        (*a)(0).SetVisible(true);
    }
    const TapeLook looks[] = {
        {&frmPanel::tpOilT, TapePreset::SetF100OilTType, 160},
        {&frmPanel::tpOilQ, TapePreset::Set747OilTType, 20},
        {&frmPanel::tpVib, TapePreset::Set737VibType, 5},
        {&frmPanel::tpOilP, TapePreset::Set737OilPType, 100},
        {&frmPanel::tpEGT, TapePreset::SetF100N1Type, 1000},
        {&frmPanel::tpEPR, TapePreset::SetF100EPRType, 1.7f},
        {&frmPanel::tpN1, TapePreset::Set747N1Type, 110},
        {&frmPanel::tpN2, TapePreset::Set747N1Type, 110},
    };
    for (const TapeLook& l : looks) {
        frmPanel::AGaugeArray& a = p.*l.tapes;
        for (int16_t e = 0; e < 4; ++e) {
            if (!a.Exists(e)) a.Load(e);
            agauge::AGauge& t = a(e);
            engine::ApplyPreset(l.preset, t, 0);
            t.CaptionID(3);
            t.Caption(vb::Variant(l.max));
        }
        a(0).SetVisible(true);
    }
    for (frmPanel::AGaugeArray* a :
         {&p.dgOQ, &p.dgHP, &p.dgHQ, &p.dgEGT, &p.dgFF, &p.dgOilP, &p.dgOilT, &p.dgVib, &p.dgFU,
          &p.dgFT, &p.dgN1, &p.dgN2, &p.EngInd, &p.EngAnn}) {
        for (int16_t e = 0; e < 4; ++e)
            if (!a->Exists(e)) a->Load(e);
        (*a)(0).SetVisible(true);
    }
}

void BM_DisplayEng4Engines(benchmark::State& state) {
    Program program;
    frmPanel& p = forms::Forms::Get<frmPanel>();
    BuildPanel(p);
    panel::PanelState& s = panel::State();
    s.SlowSmoothing = 0.1f;
    panel::FrameIntakeActions actions;
    // The two frames' fields, swapped in turn.
    panel::TakeFrame(FourEngineFrame(0.5), s, {}, actions);
    panel::PanelState other = s;
    panel::TakeFrame(FourEngineFrame(0), s, {}, actions);
    for (auto _ : state) {
        engine::DisplayEng();
        std::swap(s.FrameFields, other.FrameFields);
        std::swap(s.EngRPM1, other.EngRPM1);
        std::swap(s.EngEGT, other.EngEGT);
        std::swap(s.EngOilPressure, other.EngOilPressure);
        std::swap(s.EngFuelFlow, other.EngFuelFlow);
    }
    // Every kind of the last engine shows the frame.
    UserVistrel& egt = p.Egtemp(3).Gauge();
    egt.NeedleID(0);
    p.tpOilP(3).CaptionID(0);
    p.dgFF(3).CaptionID(0);
    p.EngInd(3).CaptionID(2);
    if (FlightData().EngineCount != 4 || egt.NeedleValue() == 0 ||
        p.tpOilP(3).CaptionText() == "0" || p.dgFF(3).CaptionText() == "0" ||
        p.EngInd(3).CaptionText() != "Disabled")
        state.SkipWithError("the engines were not driven");
    state.counters["gauges"] = 4 * 41;
}
BENCHMARK(BM_DisplayEng4Engines)->Unit(benchmark::kMicrosecond);

struct TapeCase {
    const char* tape;
    TapePreset preset;
    float max;
    float width, height;
};

void TapeStep(benchmark::State& state, const TapeCase& c, bool draw) {
    Program program;
    frmPanel& p = forms::Forms::Get<frmPanel>();
    frmPanel::AGaugeArray* arrays[] = {&p.tpN1, &p.tpEGT, &p.tpOilP};
    agauge::AGauge* tape = nullptr;
    for (frmPanel::AGaugeArray* a : arrays)
        if (a->Name() == c.tape) tape = &(*a)(0);
    engine::ApplyPreset(c.preset, *tape, 0);
    tape->CaptionID(3);
    tape->Caption(vb::Variant(c.max));
    tape->SetPixelWidth(c.width);
    tape->SetPixelHeight(c.height);
    const engine::TapeKind& kind = *engine::FindTapeKind(c.tape);
    panel::PanelState& s = panel::State();
    s.SlowSmoothing = 0.5f;
    s.BatterySwitch = 1;
    int i = 0;
    for (auto _ : state) {
        // What a display cycle changes: the engine's value.
        const float v = c.max * (0.3f + 0.001f * static_cast<float>(++i % 400));
        s.EngRPM1[1] = s.EngEGT[1] = s.EngOilPressure[1] = v;
        engine::RunTapeKind(kind, *tape, 0);
        if (draw) {
            QImage image = agauge::Render(*tape);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

const TapeCase kTapes[] = {
    {"tpN1", TapePreset::Set747N1Type, 110, 48, 140},
    {"tpEGT", TapePreset::SetF100N1Type, 1000, 48, 140},
    {"tpOilP", TapePreset::Set737OilPType, 100, 50, 70},
};

void BM_TapeUpdate(benchmark::State& state) {
    TapeStep(state, kTapes[state.range(0)], false);
    state.SetLabel(kTapes[state.range(0)].tape);
}
BENCHMARK(BM_TapeUpdate)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_TapeRedraw(benchmark::State& state) {
    TapeStep(state, kTapes[state.range(0)], true);
    state.SetLabel(kTapes[state.range(0)].tape);
}
BENCHMARK(BM_TapeRedraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
