#pragma once
// The sample cockpit's panel loaded as the program loads it, once per test program: the sample
// program folder copied aside, the instruments, engine and glass displays installed, the
// panel file's gauges created and set up from their files. Gauges draw on the OpenGL ES device.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "displays/engine/EngineDisplays.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/Instruments.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"

namespace sampletest {

namespace fs = std::filesystem;

class SamplePanel {
  public:
    SamplePanel() {
        root_ = fs::temp_directory_path() / ("skyrend-sample-panel-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const fs::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
        for (const char* folder :
             {"Cockpits", "Repository", "GBmp", "Imagery", "MBmp", "txt", "FMS", "AGauge"})
            fs::copy(data / folder, root_ / folder, fs::copy_options::recursive);
        win32::App::SetPath(root_.string());
        shell::ClientSettingGlobals& c = shell::G().ClientSettings;
        c.CockpitName = "Generic";
        c.CockpitFolder = Win("Cockpits\\Generic\\");
        c.PanelFile = "panel1";
        shell::G().TextPath = Win("txt");
        shell::G().Fmc.HasMaster = true;
        shell::G().Fmc.IsMaster = true;
        FlightData().SimVersionCode = 8;
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder((data / "AGauge").string());
        d3d8::gl::UseGlDevices();
        instruments::Install();
        engine::Install();
        glass::InstallGlassDisplays();
        bool ok = false;
        float x = 0, y = 0;
        panel::InitPanel(ok, x, y);
        loaded_ = ok && forms::Forms::Peek<frmPanel>();
    }
    ~SamplePanel() {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        panel::ResetServices();
        panel::ResetState();
        shell::ResetGlobals();
        win32::App::SetPath(std::nullopt);
        win32::FlushPrivateProfileCache();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    SamplePanel(const SamplePanel&) = delete;
    SamplePanel& operator=(const SamplePanel&) = delete;

    bool Loaded() const { return loaded_; }
    frmPanel& Panel() { return *forms::Forms::Peek<frmPanel>(); }
    const fs::path& Root() const { return root_; }
    const win32::ScriptedUi& Ui() const { return ui_; }

  private:
    std::string Win(const std::string& rel) const { return root_.string() + "\\" + rel; }

    win32::ManualLoop loop_;
    win32::LoopScope loopScope_{loop_};
    win32::NumberFormat::Scope locale_{'.', ','};
    win32::ScriptedUi ui_;
    win32::UiScope uiScope_{ui_};
    fs::path root_;
    bool loaded_ = false;
};

// The one sample panel of the test program, loaded on first use and unloaded at its end.
inline SamplePanel& Sample() {
    static std::unique_ptr<SamplePanel> panel;
    if (!panel) {
        panel = std::make_unique<SamplePanel>();
        struct Unload : ::testing::Environment {
            std::unique_ptr<SamplePanel>* p;
            explicit Unload(std::unique_ptr<SamplePanel>* q) : p(q) {}
            void TearDown() override { p->reset(); }
        };
        ::testing::AddGlobalTestEnvironment(new Unload(&panel));
    }
    return *panel;
}

}  // namespace sampletest
