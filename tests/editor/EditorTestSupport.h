#pragma once
// The editor tests' world: a copy of the fixture program folder, the virtual-clock loop, the
// scripted dialogs, and the editor started on a chosen gauge the way the program starts it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/EditorGlobals.h"
#include "editor/frmEdit.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"

namespace editortest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The state file of a start on a cockpit, panel entry and gauge.
inline std::string StateFile(const std::string& cockpit = "Test",
                             const std::string& type = "panel1 - Main panel",
                             const std::string& gauge = "Dial", int tab = 0) {
    std::string ids;
    for (const char* k : {"CaptionId", "ScaleId", "TicId", "AnnularId", "NeedleId", "BugId",
                          "IconId", "HubId", "FontId"})
        ids += std::string(k) + ",0\r\n";
    return "Cockpit," + cockpit + "\r\nType," + type + "\r\nGauge," + gauge +
           "\r\nTransparent, 0 \r\nTab, " + std::to_string(tab) + " \r\n" + ids;
}

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("skyrend-editor-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::copy(fs::path(SKYREND_FIXTURES) / "program", root, fs::copy_options::recursive);
        win32::App::SetPath(root.string());
        editor::ResetGlobals();
    }
    void TearDown() override {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        win32::App::SetPath(std::nullopt);
        editor::ResetGlobals();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Starts the editor with this state file (none when empty) and runs its first renew.
    frmTest& Start(const std::string& state = StateFile()) {
        if (!state.empty()) WriteFile(root / "Control.cfg", state);
        frmTest& t = MainWindow();
        loop.DoEvents();
        return t;
    }
    UserVistrel& Gauge() { return MainWindow().Gauge(); }
    frmEdit& Edit() { return *forms::Forms::Peek<frmEdit>(); }
    // Presses Save and runs the renew it asks for.
    void Save() {
        MainWindow().cmdSave.SetValue(true);
        loop.DoEvents();
    }
    fs::path GaugePath(const std::string& name = "Dial", const std::string& folder = "gauges1") {
        return root / "Cockpits" / "Test" / folder / (name + ".ini");
    }
    // A key of a gauge file as it stands on disk.
    std::string Key(const std::string& section, const std::string& key,
                    const std::string& name = "Dial") {
        return win32::GetPrivateProfileString(section, key, "<missing>", GaugePath(name).string());
    }

    fs::path root;
    win32::ManualLoop loop;
    win32::LoopScope loopScope{loop};
    // Boxes answered by the scripted stand-in: these tests run the editor's forms without Qt
    // (no windows, the manual loop), and each step reads what was asked. The real boxes answer
    // the editor's Add question in its views' test (test_editor_views), every box kind and
    // button in the box service's own (QtUiServiceTest).
    win32::ScriptedUi ui;
    win32::UiScope uiScope{ui};
};

}  // namespace editortest
