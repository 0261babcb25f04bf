// The editor's preview loop on the OpenGL ES device, with the property window open, on the
// sample airspeed gauge sized 512 x 512 pixels (off-screen Qt; the software rasteriser runs on
// 2 threads unless LP_NUM_THREADS says otherwise).
//
//   Frame/Moved      the needle's slider moved: the frame is drawn and shown (frames per second
//                    is items_per_second)
//   Frame/Unchanged  nothing changed: the loop's frame finds the last picture standing
//   Renew            Save's renew: the gauge file read, the device and the scene made, the
//                    property window opened anew
//   IdleCpu          the editor left alone for 2 s of wall time: the share of one core it takes
//                    (cpu_percent), and the frames the loop ran in that time

// The editor's headers first: the gauge library uses "slots" as a name, which Qt defines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "editor/EditorGlobals.h"
#include "editor/frmEdit.h"
#include "editor/frmTest.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "editor/qt/EditorViews.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/qt/QtRuntime.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"

namespace {

namespace fs = std::filesystem;

// One editor for the whole run, as a user has it open.
struct Editor {
    fs::path root;
    std::unique_ptr<qtviews::QtRuntime> runtime;
    bool ok = false;

    Editor() {
        d3d8::gl::UseGlDevices();
        if (!d3d8::gl::Available()) return;
        root = fs::temp_directory_path() / ("skyrend-editor-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data", root, fs::copy_options::recursive);
        std::string gauge = (root / "Cockpits" / "Generic" / "gauges1" / "Asi.ini").string();
        win32::WritePrivateProfileString("Panel", "Height", "512", gauge);
        win32::WritePrivateProfileString("Panel", "Width", "512", gauge);
        // One target pixel per gauge pixel: the frame is 512 x 512.
        win32::WritePrivateProfileString("Meta", "RelativeResolution", "1", gauge);
        std::ofstream(root / "Control.cfg", std::ios::binary)
            << "Cockpit,Generic\r\nType,panel1 - Main panel\r\nGauge,Asi\r\nTransparent, 0 \r\n"
               "Tab, 4 \r\n";
        win32::App::SetPath(root.string());
        runtime = std::make_unique<qtviews::QtRuntime>();
        editorqt::RegisterEditorWidgets();
        editor::G().FrameIntervalMs = 16;
        MainWindow();
        Pump(300);
        ok = editor::G().GaugeRunning;
    }
    ~Editor() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Pump(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// Made by the first benchmark, released by main while Qt is still there.
Editor* g_editor = nullptr;

Editor* TheEditor(benchmark::State& state) {
    if (!g_editor) g_editor = new Editor();
    Editor* editor = g_editor;
    if (!editor->ok) {
        state.SkipWithError("no OpenGL ES device or the editor did not start");
        return nullptr;
    }
    return editor;
}

void BM_Frame(benchmark::State& state, bool moved) {
    Editor* ed = TheEditor(state);
    if (!ed) return;
    frmTest& t = MainWindow();
    frmEdit& e = EditWindow();
    int32_t lo = e.sldNeedle.Min(), hi = e.sldNeedle.Max();
    int64_t i = 0;
    uint64_t drawnBefore = VistrelRender::Counts(t.Gauge()).drawn;
    for (auto _ : state) {
        if (moved) e.sldNeedle.SetValue(static_cast<int32_t>(lo + (i++ % (hi - lo + 1))));
        t.Frame();
        QCoreApplication::processEvents();  // the widget shows the frame
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["drawn"] = double(VistrelRender::Counts(t.Gauge()).drawn - drawnBefore);
    state.counters["target_pixels"] =
        double(t.Gauge().RenderWidth()) * double(t.Gauge().RelativeResolution());
}
BENCHMARK_CAPTURE(BM_Frame, Moved, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, Unchanged, false)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Renew(benchmark::State& state) {
    if (!TheEditor(state)) return;
    frmTest& t = MainWindow();
    for (auto _ : state) {
        t.Renew();
        t.RunPendingRenew();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Renew)->UseRealTime()->Unit(benchmark::kMillisecond);

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_IdleCpu(benchmark::State& state) {
    if (!TheEditor(state)) return;
    frmTest& t = MainWindow();
    double cpu = 0, wall = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        VistrelRender::RenderCounts before = VistrelRender::Counts(t.Gauge());
        QElapsedTimer clock;
        clock.start();
        double c0 = CpuSeconds();
        Editor::Pump(2000);
        cpu += CpuSeconds() - c0;
        wall += double(clock.nsecsElapsed()) * 1e-9;
        VistrelRender::RenderCounts after = VistrelRender::Counts(t.Gauge());
        frames += (after.drawn + after.skipped) - (before.drawn + before.skipped);
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["frames_per_s"] = wall > 0 ? double(frames) / wall : 0;
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The figure asked for is on 2 rasteriser threads.
    ::setenv("LP_NUM_THREADS", "2", 0);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char name[] = "bench_editor";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_editor;
    return 0;
}
