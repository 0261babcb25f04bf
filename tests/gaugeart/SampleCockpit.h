#pragma once
// The sample cockpit's panel loaded as the program loads it: the sample program folder copied
// aside, the display families the caller installs, the panel file's gauges created and set up
// from their files, drawn on the OpenGL ES device. The tests of the sample and the benchmarks
// of the display cycle stand on it.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
#include "simlink/modSkyrend.h"

namespace sampletest {

class SampleCockpit {
  public:
    // install puts in the display families, and whatever else the load is to see, before the
    // panel is loaded; prepare changes the copied program folder (its root given) before that.
    explicit SampleCockpit(const std::function<void()>& install,
                           const std::function<void(const std::filesystem::path&)>& prepare = {}) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("skyrend-sample-cockpit-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const fs::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
        for (const char* folder :
             {"Cockpits", "Repository", "GBmp", "Imagery", "MBmp", "txt", "FMS", "AGauge"})
            fs::copy(data / folder, root_ / folder, fs::copy_options::recursive);
        if (prepare) prepare(root_);
        win32::App::SetPath(root_.string());
        shell::ClientSettingGlobals& c = shell::G().ClientSettings;
        c.CockpitName = "Generic";
        c.CockpitFolder = Win("Cockpits\\Generic\\");
        c.PanelFile = "panel1";
        shell::G().TextPath = Win("txt");
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder((data / "AGauge").string());
        d3d8::gl::UseGlDevices();
        if (install) install();
        // The FMS and the set-up dialogs are left out, and the link runs without the program.
        panel::FillAbsentServices();
        simlink::Host() = simlink::HeadlessHost();
        bool ok = false;
        float x = 0, y = 0;
        panel::InitPanel(ok, x, y);
        loaded_ = ok && forms::Forms::Peek<frmPanel>();
    }
    ~SampleCockpit() {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        panel::ResetServices();
        panel::ResetState();
        shell::ResetGlobals();
        win32::App::SetPath(std::nullopt);
        win32::FlushPrivateProfileCache();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    SampleCockpit(const SampleCockpit&) = delete;
    SampleCockpit& operator=(const SampleCockpit&) = delete;

    bool Loaded() const { return loaded_; }
    frmPanel& Panel() { return *forms::Forms::Peek<frmPanel>(); }
    const std::filesystem::path& Root() const { return root_; }
    const win32::ScriptedUi& Ui() const { return ui_; }

  private:
    std::string Win(const std::string& rel) const { return root_.string() + "\\" + rel; }

    win32::ManualLoop loop_;
    win32::LoopScope loopScope_{loop_};
    win32::NumberFormat::Scope locale_{'.', ','};
    win32::ScriptedUi ui_;
    win32::UiScope uiScope_{ui_};
    std::filesystem::path root_;
    bool loaded_ = false;
};

}  // namespace sampletest
