// A poll of eight sticks with every axis and button given a function, as the stick timers run
// it: with and without the device read. The program is started on a copy of the shipped
// program folder with eight virtual joysticks plugged in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "apps/ProgramServices.h"
#include "input/StickInput.h"
#include "input/modClientAxis.h"
#include "mainwindow/frmMainClient.h"
#include "mainwindow/modClientStart.h"
#include "panel/frmPanel.h"
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/VirtualJoystick.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/System.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The program on a copy of data/, its main window loaded, eight sticks on from the sample
// stick file (four axes, buttons 1 to 4 and the chords for 5 to 15), no timer running.
class Program {
  public:
    Program() {
        root_ = fs::temp_directory_path() / ("skyrend-stickbench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data", root_, fs::copy_options::recursive);
        fs::create_directories(root_ / "system");
        for (const auto& f : modClient::SystemFileList()) std::ofstream(root_ / "system" / f.file);
        const std::string stick = ReadText(root_ / "Cockpits/Generic/stick/stick0.cfg");
        for (int n = 1; n < 8; ++n)
            std::ofstream(root_ / "Cockpits/Generic/stick" / ("stick" + std::to_string(n) + ".cfg"),
                          std::ios::binary)
                << stick;
        win32::App::SetPath(root_.string());
        win32::SetKnownFolder(win32::KnownFolder::System, (root_ / "system").string());
        frmPanel::StartSimLinkHook() = [] {};
        // The program's services as the program installs them, the sticks among them.
        program::ProgramServices services = program::HeadlessServices();
        services.Sticks = true;
        program::InstallProgramServices(services);
        modClient::Main();
        for (int n = 0; n < 8; ++n)
            sticks_.push_back(
                std::make_unique<dinput::VirtualJoystick>("Stick " + std::to_string(n)));
        frmMainClient& main = MainClient();
        main.txtSticks.SetText("8");
        main.chkStick.SetValue(forms::vbChecked);
        for (int16_t n = 0; n < 8; ++n) {
            forms_.push_back(input::Sticks().StickForm(n));
            loop_.KillTimer(forms_.back(), 0);
        }
        shell::G().PeerConnected = true;
    }
    ~Program() {
        input::ResetStickInput();
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        sticks_.clear();
        win32::App::SetPath(std::nullopt);
        win32::SetKnownFolder(win32::KnownFolder::System, std::nullopt);
        fs::remove_all(root_);
    }
    bool Ready() const { return forms_.size() == 8 && forms_.back() != nullptr; }
    const std::vector<frmCStick*>& Forms() const { return forms_; }
    dinput::VirtualJoystick& Device(size_t n) { return *sticks_[n]; }

  private:
    win32::ManualLoop loop_;
    win32::LoopScope loopScope_{loop_};
    win32::ScriptedUi ui_;
    win32::UiScope uiScope_{ui_};
    win32::NumberFormat::Scope locale_{'.', ','};
    dinput::OptionsScope joysticks_{{.VirtualOnly = true}};
    fs::path root_;
    std::vector<std::unique_ptr<dinput::VirtualJoystick>> sticks_;
    std::vector<frmCStick*> forms_;
};

// Two states a stick moves between: every axis away from where it was, and buttons 1 to 4 in
// turn with the chords of buttons 5 to 15.
dinput::JoyState Moved(int step, int stick) {
    dinput::JoyState s;
    const int32_t base = (step % 2 ? 9000 : 51000) + stick * 700;
    s.X = base;
    s.Y = 65535 - base;
    s.Slider[0] = base / 2;
    s.Rz = base + 3000;
    const int chord = step % 15 + 1;
    for (int b = 0; b < 4; ++b) s.Buttons[b] = (chord >> b & 1) ? 128 : 0;
    return s;
}

void BM_PollEightSticksWithoutTheDeviceRead(benchmark::State& state) {
    Program program;
    if (!program.Ready()) return state.SkipWithError("the sticks did not start");
    std::vector<dinput::JoyState> states;
    for (int step = 0; step < 30; ++step)
        for (int n = 0; n < 8; ++n) states.push_back(Moved(step, n));
    size_t next = 0, tokens = 0;
    for (auto _ : state) {
        for (frmCStick* stick : program.Forms()) {
            stick->PollState(states[next]);
            next = (next + 1) % states.size();
        }
        // The peer link's tick takes the message.
        tokens += shell::G().PollMessage.size();
        shell::G().PollMessage.clear();
    }
    benchmark::DoNotOptimize(tokens);
    state.counters["bytes/poll"] =
        benchmark::Counter(static_cast<double>(tokens) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PollEightSticksWithoutTheDeviceRead)->Unit(benchmark::kMicrosecond);

void BM_PollEightSticksWithTheDeviceRead(benchmark::State& state) {
    Program program;
    if (!program.Ready()) return state.SkipWithError("the sticks did not start");
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (size_t n = 0; n < 8; ++n) {
            dinput::VirtualJoystick& d = program.Device(n);
            const int32_t base = (step % 2 ? 9000 : 51000) + static_cast<int32_t>(n) * 700;
            d.SetAxis(0, base);
            d.SetAxis(1, 65535 - base);
            d.SetButton(step % 4, true);
            d.SetButton((step + 3) % 4, false);
        }
        for (frmCStick* stick : program.Forms()) stick->PollStick();
        shell::G().PollMessage.clear();
    }
}
BENCHMARK(BM_PollEightSticksWithTheDeviceRead)->Unit(benchmark::kMicrosecond);

// Every function code over the axis range: the conversion each axis token pays.
void BM_AxisValueOfEveryCode(benchmark::State& state) {
    win32::NumberFormat::Scope locale('.', ',');
    size_t length = 0;
    for (auto _ : state) {
        for (int16_t code = 0; code <= 110; ++code)
            for (int v = 0; v <= 32767; v += 4096)
                length += modClient::AxisToSimValue(code, static_cast<float>(v)).ToString().size();
    }
    benchmark::DoNotOptimize(length);
    state.SetItemsProcessed(state.iterations() * 111 * 9);
}
BENCHMARK(BM_AxisValueOfEveryCode);

}  // namespace

BENCHMARK_MAIN();
