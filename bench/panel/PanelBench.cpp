// The panel's two hot cycles.
//
//   StartPanel4Engines   one panel tick on a four-engine cruise frame (a new frame each time:
//                        the simulator clock moves); its budget is the 101 ms panel tick
//   Intake4Engines       the frame intake alone (split, conversions, rules, write-backs)
//   DisplayCycle30       one display cycle of a panel of 30 3D gauges of 256 px, drawn by display
//                        routines that give range(0) of them a new value and render every one
//                        (an unchanged gauge keeps its last frame); on Mesa's software
//                        rasteriser with 2 threads where there is no GPU; its budget is the
//                        100 ms display cycle
//
// Against its cycle, the time of one iteration is the share of the cycle it takes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "simlink/FlightDataGlobals.h"

namespace {

// The simulator stand-in's cruise frame, its two engine blocks given to engines 3 and 4 too.
std::vector<std::string> FourEngineTokens() {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                     "/tests/simlink/fixtures/fs_cruise.point.frame");
    std::vector<std::string> t;
    for (std::string s; in >> s;) t.push_back(s);
    const size_t blocks = 44;  // "Data" and fields 2 to 44 come first
    std::vector<std::string> out(t.begin(), t.begin() + blocks);
    out[1] = "4";
    std::vector<std::string> engines(t.begin() + blocks, t.begin() + blocks + 68);
    for (int i = 0; i < 2; ++i) out.insert(out.end(), engines.begin(), engines.end());
    out.insert(out.end(), t.begin() + blocks + 68, t.end());
    return out;
}

std::string Frame(std::vector<std::string> tokens, int second) {
    // The clock's seconds (tail slot 147) move from frame to frame.
    tokens[static_cast<size_t>(147 + 34 * 3 - 1)] = std::to_string(second % 60);
    std::string s;
    for (const std::string& t : tokens) s += t + " ";
    return s;
}

struct Program {
    win32::ManualLoop loop;
    win32::LoopScope scope{loop};
    win32::NumberFormat::Scope locale{'.', ','};
    Program() {
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
    }
    ~Program() {
        forms::Forms::UnloadAll();
        panel::ResetServices();
    }
};

void BM_StartPanel4Engines(benchmark::State& state) {
    Program program;
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    const std::vector<std::string> tokens = FourEngineTokens();
    std::vector<std::string> frames;
    for (int i = 0; i < 60; ++i) frames.push_back(Frame(tokens, i));
    size_t i = 0;
    for (auto _ : state) {
        FlightData().SimDataFrame = frames[++i % frames.size()];
        panel.StartPanel();
    }
    benchmark::DoNotOptimize(panel::State().SmoothAlt);
    if (panel::State().FrameEngines != 4 || panel::State().GrossWeight == 0)
        state.SkipWithError("the frame was not taken");
}
BENCHMARK(BM_StartPanel4Engines)->Unit(benchmark::kMicrosecond);

void BM_Intake4Engines(benchmark::State& state) {
    win32::NumberFormat::Scope locale('.', ',');
    const std::string frame = Frame(FourEngineTokens(), 0);
    panel::PanelState s;
    panel::FrameIntakeActions actions;
    for (auto _ : state) {
        panel::TakeFrame(frame, s, {}, actions);
        panel::SmoothValues(s);
    }
    benchmark::DoNotOptimize(s.CurrentAlt);
}
BENCHMARK(BM_Intake4Engines)->Unit(benchmark::kMicrosecond);

std::unique_ptr<UserVistrel> MakeGauge() {
    auto c = std::make_unique<UserVistrel>();
    c->AvionelPath(std::string(SKYREND_FIXTURES) + "/data");
    c->CockpitPath("\\Cockpits\\Test\\");
    c->ReadIniFile("Speed1");
    c->RenderWidth(256);
    c->RenderHeight(256);
    c->RelativeResolution(1.0f);
    c->DirectionX(0);
    c->DirectionY(1);
    c->Initialise();
    c->InitScale();
    c->Overlays(1);
    c->OverlayID(0);
    c->OverlayOn(false);
    c->Glares(1);
    c->GlareID(0);
    c->GlareOn(true);
    c->DarkGlareOpacity(25);
    c->NeedleID(0);
    c->NeedleValue(120);
    c->Render();
    return c;
}

void BM_DisplayCycle30(benchmark::State& state) {
    if (!d3d8::gl::Available()) {
        state.SkipWithError(("no OpenGL ES: " + d3d8::gl::UnavailableReason()).c_str());
        return;
    }
    d3d8::gl::UseGlDevices();
    Program program;
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    std::vector<std::unique_ptr<UserVistrel>> gauges;
    for (int g = 0; g < 30; ++g) gauges.push_back(MakeGauge());
    const int64_t changing = state.range(0);
    int64_t cycle = 0;
    // The aircraft instruments' routine stands for all of them: set each gauge's value from the
    // panel state and ask it to render.
    panel::Svc().Display.DisplayAcf = [&] {
        ++cycle;
        for (int64_t g = 0; g < 30; ++g) {
            UserVistrel& c = *gauges[static_cast<size_t>(g)];
            c.NeedleID(0);
            c.NeedleValue(g < changing ? 60.0 + double((cycle + g) % 200) : 120.0);
            c.Render();
        }
    };
    for (auto _ : state) panel.display();
    state.counters["changing"] = double(changing);
}
BENCHMARK(BM_DisplayCycle30)->Arg(0)->Arg(4)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

extern const char* const kColdLoad = "--cold-load";
int ColdLoadOnce();  // LoaderBench.cpp

int main(int argc, char** argv) {
    // Mesa's software rasteriser with two threads, as on a machine without a GPU.
    setenv("LP_NUM_THREADS", "2", 0);
    if (argc == 2 && std::string(argv[1]) == kColdLoad) return ColdLoadOnce();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
