// The panel load and the batch save.
//
//   InitPanelSample        the sample panel (about 70 gauges: glass, flight, engine, radio,
//                          misc, labels), every gauge set up and drawn once in its set-up state,
//                          as the program loads it (2 rasteriser threads)
//   InitPanelSampleCold    the same, the first load of a fresh process (each iteration its own):
//                          every file read, every picture decoded, the gauges' design files
//                          parsed
//   InitPanelGenerated     a generated panel of 100 gauges (the sample's and four engines of
//                          every needle kind)
//   SaveBatch              every gauge of the sample panel written to its file
//
// Each iteration ends with the panel window unloaded, as a reload from the set-up dialog does.
// The benchmark program's main (PanelBench.cpp) puts the rasteriser on two threads.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "panel/GaugeSaves.h"
#include "panel/PanelLoader.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"

namespace fs = std::filesystem;

// The argument that makes the benchmark program run one cold load and exit (PanelBench.cpp).
extern const char* const kColdLoad;
int ColdLoadOnce();

namespace {

// A program folder: the sample data, with the panel file given (or the sample's).
class Program {
  public:
    explicit Program(const std::string& panelFile = {}) {
        root_ = fs::temp_directory_path() / ("skyrend-loaderbench-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter_++));
        fs::remove_all(root_);
        const fs::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
        fs::create_directories(root_);
        for (const char* f : {"Cockpits", "Repository", "GBmp", "Imagery", "MBmp", "txt"})
            fs::copy(data / f, root_ / f, fs::copy_options::recursive);
        if (!panelFile.empty()) {
            std::ofstream(root_ / "Cockpits/Generic/panel1.ini", std::ios::binary) << panelFile;
            // The generated panel's gauges: every template the repository has.
            for (const auto& e : fs::directory_iterator(root_ / "Repository/Generic"))
                fs::copy(e.path(), root_ / "Cockpits/Generic/gauges1" / e.path().filename(),
                         fs::copy_options::skip_existing);
        }
        shell::ResetGlobals();
        panel::ResetState();
        win32::FlushPrivateProfileCache();
        win32::App::SetPath(root_.string());
        shell::ClientSettingGlobals& s = shell::G().ClientSettings;
        s.CockpitName = "Generic";
        s.CockpitFolder = root_.string() + "\\Cockpits\\Generic\\";
        s.PanelFile = "panel1";
        shell::G().TextPath = root_.string() + "\\txt";
        shell::G().Fmc.HasMaster = true;
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder((data / "AGauge").string());
        ui_.emplace(scripted_);
    }
    ~Program() {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        ui_.reset();
        win32::App::SetPath(std::nullopt);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    bool Load() {
        bool ok = false;
        float x = 0, y = 0;
        panel::ResetSetupStore();
        panel::InitPanel(ok, x, y);
        return ok;
    }
    void Unload() {
        forms::Forms::Unload<frmPanel>();
        forms::Forms::ReleaseUnloaded();
    }

  private:
    static inline int counter_ = 0;
    fs::path root_;
    win32::ScriptedUi scripted_;
    std::optional<win32::UiScope> ui_;
};

bool Gl(benchmark::State& state) {
    if (!d3d8::gl::Available()) {
        state.SkipWithError(("no OpenGL ES: " + d3d8::gl::UnavailableReason()).c_str());
        return false;
    }
    d3d8::gl::UseGlDevices();
    return true;
}

int Gauges() {
    int n = 0;
    if (frmPanel* p = forms::Forms::Peek<frmPanel>())
        for (panel::GaugeCollection* c : p->Collections()) n += c->Count();
    return n;
}

void Loads(benchmark::State& state, Program& program) {
    int gauges = 0;
    for (auto _ : state) {
        if (!program.Load()) {
            state.SkipWithError("the panel did not load");
            return;
        }
        gauges = Gauges();
        state.PauseTiming();
        program.Unload();
        state.ResumeTiming();
    }
    state.counters["gauges"] = gauges;
}

// Each iteration a fresh process (this program, started with kColdLoad): nothing decoded, read
// or parsed by an earlier load is at hand, so a repetition is as cold as the first.
void BM_InitPanelSampleCold(benchmark::State& state) {
    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    int gauges = 0;
    for (auto _ : state) {
        std::FILE* child = ::popen(("'" + self + "' " + kColdLoad).c_str(), "r");
        // Its last line holds the figures.
        double seconds = -1;
        char line[256];
        std::string last;
        while (child && std::fgets(line, sizeof line, child)) last = line;
        if (std::sscanf(last.c_str(), "%lf %d", &seconds, &gauges) != 2) seconds = -1;
        if ((child ? ::pclose(child) : -1) != 0 || seconds < 0) {
            state.SkipWithError("the cold load failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["gauges"] = gauges;
}
BENCHMARK(BM_InitPanelSampleCold)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InitPanelSample(benchmark::State& state) {
    if (!Gl(state)) return;
    Program program;
    program.Load();
    program.Unload();
    Loads(state, program);
}
BENCHMARK(BM_InitPanelSample)->Unit(benchmark::kMillisecond);

std::string GeneratedPanel() {
    std::string gauges = "PFD=1\r\nND=1\r\nCDU=1\r\n";
    for (const char* k :
         {"Asi",     "Hori",    "Alti",      "Turnc",    "DirInd",   "Verti",   "RadAlt",  "AInd",
          "CntInd",  "Clock1",  "FlapInd",   "AltAsi",   "BPress",   "Suction", "Sync",    "Amps",
          "Volts",   "RudInd",  "YokeInd",   "ATrimInd", "RTrimInd", "MainAnn", "HSInd",   "Vor1",
          "Vor2",    "AdfInd",  "WetComp",   "Fuel",     "SFuel",    "Egtemp",  "FFlow",   "N1",
          "N2",      "OilTemp", "OilPress",  "ManPress", "Oil",      "RpmIn",   "CHTemp",  "dgN1",
          "dgEGT",   "tpN1",    "tpEGT",     "NavCom1",  "NavCom2",  "NavCom4", "NavCom5", "AutoP",
          "GearInd", "GenAnn",  "MfdLabel1", "MfdLabel2"})
        gauges += std::string(k) + "=1\r\n";
    return "[General]\r\nName=Generated\r\nXRes=1024\r\nYRes=768\r\nEngines=4\r\n[Gauges]\r\n" +
           gauges +
           "[Panel]\r\nPanelColor=5\r\nFrameColor=4\r\nGaugeColor=3\r\nFrameBitmap=0\r\n"
           "FrameOn=0\r\n";
}

void BM_InitPanelGenerated(benchmark::State& state) {
    if (!Gl(state)) return;
    Program program(GeneratedPanel());
    program.Load();
    program.Unload();
    Loads(state, program);
}
BENCHMARK(BM_InitPanelGenerated)->Unit(benchmark::kMillisecond);

void BM_SaveBatch(benchmark::State& state) {
    if (!Gl(state)) return;
    Program program;
    if (!program.Load()) {
        state.SkipWithError("the panel did not load");
        return;
    }
    for (auto _ : state) panel::SaveBatch();
    state.counters["gauges"] = Gauges();
}
BENCHMARK(BM_SaveBatch)->Unit(benchmark::kMillisecond);

}  // namespace

// One load of the sample panel, the first of this process; prints its seconds and the gauges.
int ColdLoadOnce() {
    if (!d3d8::gl::Available()) return 1;
    d3d8::gl::UseGlDevices();
    Program program;
    const auto start = std::chrono::steady_clock::now();
    if (!program.Load()) return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %d\n", seconds, Gauges());
    return 0;
}
