#pragma once

// A complete temporary program folder for the start sequence and the main window, the program's
// services installed as the program installs them, and its loop, dialogs, end of program and
// simulator link start replaced by test doubles.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/ProgramServices.h"
#include "fms/clsFMS.h"
#include "mainwindow/frmMainClient.h"
#include "mainwindow/modClientStart.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "planning/NavDatabase.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/System.h"
#include "setup/frmSetup.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "tests/shell/TempFolder.h"

namespace shelltest {

inline const char* kDefaultIni =
    "[Avionel]\r\n"
    "Name=CAP\r\n"
    "Cockpit=Generic\r\n"
    "Panel=panel1\r\n"
    "Joysticks=1\r\n"
    "JoysticksOn=0\r\n"
    "Polling=200\r\n"
    "PanelWidth=15360\r\n"
    "PanelHeight=11520\r\n"
    "PanelTop=0\r\n"
    "PanelLeft=0\r\n"
    "MainTop=600\r\n"
    "MainLeft=900\r\n"
    "ProcSpeed=99\r\n"
    "PanelOn=1\r\n";

class ProgramFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetGlobals();
        fms::ReleaseFMS();
        win32::FlushPrivateProfileCache();
        win32::App::SetPath(dir.Root());
        win32::SetHostName("testpc");
        win32::SetKnownFolder(win32::KnownFolder::System, dir.Native("system"));
        ::unsetenv("SKYREND_SHARES");
        for (const auto& f : modClient::SystemFileList())
            WriteFile(dir.Native("system/") + f.file, "");
        WriteFile(dir.Native("Avionel.ini"), kDefaultIni);
        WriteFile(dir.Native("txt/keyconfig.txt"),
                  "1112,1112,\"Toggle map\",0\r\n2059,3112,\"Local\",0\r\n");
        // The keys a panel load cannot do without: the glass gauges (here off) and the colours.
        const std::string required =
            "[Gauges]\r\nPFD=0\r\nND=0\r\nCDU=0\r\n[Panel]\r\nPanelColor=1\r\n"
            "FrameColor=1\r\nGaugeColor=1\r\nFrameBitmap=0\r\nFrameOn=0\r\n";
        WriteFile(dir.Native("Cockpits/Generic/panel1.ini"),
                  "[General]\r\nName=Main\r\nXRes=1024\r\nYRes=768\r\nEngines=2\r\n" + required);
        WriteFile(dir.Native("Cockpits/Generic/panel2.ini"),
                  "[General]\r\nName=Overhead\r\nXRes=800\r\nYRes=600\r\nEngines=2\r\n" + required);
        std::filesystem::create_directories(dir.Native("Cockpits/Generic/gauges1"));
        std::filesystem::create_directories(dir.Native("Cockpits/Generic/gauges2"));
        WriteFile(dir.Native("Cockpits/Generic/Flaps.cfg"), "0,1,5,15,30,40\r\nkeep this\r\n");
        WriteFile(dir.Native("FMS/db/empty.mdb"), "template");
        WriteFile(dir.Native("FMS/db/temp.mdb"), "old temp");
        // The program's services, as the program wires them; the stick tests install the sticks.
        program::InstallProgramServices(program::HeadlessServices());
        panel::ResetState();
        // A program starts with a log that has said nothing yet.
        panel::ResetErrorLog();
        frmPanel::StartSimLinkHook() = [this] {
            ++linkStarts;
            linkStartLogLines = LogLines();
        };
    }

    void TearDown() override {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        frmPanel::StartSimLinkHook() = [] {};
        shell::SetEndProgramHook({});
        shell::ResetGlobals();
        fms::ReleaseFMS();
        // The planner's handle follows its file: left open, the next test's first look-up
        // would find this folder's file gone.
        if (planning::NavDatabase()) planning::NavDatabase()->Close();
        planning::NavDatabase().reset();
        win32::App::SetPath(std::nullopt);
        win32::SetHostName(std::nullopt);
        win32::SetKnownFolder(win32::KnownFolder::System, std::nullopt);
        win32::FlushPrivateProfileCache();
    }

    // Runs the start; true when it reached the end without ending the program.
    bool RunStart() {
        try {
            modClient::Main();
            return true;
        } catch (const shell::ProgramEnded&) {
            return false;
        }
    }

    // Runs something that ends the program; true when it did.
    template <class F>
    bool Ends(F&& f) {
        try {
            f();
        } catch (const shell::ProgramEnded&) {
            return true;
        }
        return false;
    }

    std::vector<std::string> LogLines() const {
        std::string text = ReadFile(dir.Native("txt/log.txt"));
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }

    bool Logged(const std::string& line) const {
        return LoggedTimes(line) > 0;
    }
    int LoggedTimes(const std::string& line) const {
        int n = 0;
        for (const auto& l : LogLines())
            if (l == line) ++n;
        return n;
    }

    // Every file of the program folder but the log, with its bytes: what a fault must leave
    // as it was.
    std::map<std::string, std::string> StoredFiles() const {
        std::map<std::string, std::string> files;
        const std::filesystem::path root = dir.Root();
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            const std::string name = std::filesystem::relative(e.path(), root).generic_string();
            if (name != "txt/log.txt") files[name] = ReadFile(e.path().string());
        }
        return files;
    }

    std::string Ini(const std::string& key) {
        win32::FlushPrivateProfileCache();
        return win32::GetPrivateProfileString("Avionel", key, "", dir.Win("Avionel.ini"));
    }

    frmMainClient& Main() { return *forms::Forms::Peek<frmMainClient>(); }

    TempFolder dir;
    win32::ManualLoop loop;
    win32::LoopScope loopScope{loop};
    // Boxes answered by the scripted stand-in: the start, the exit and the signal tests run on
    // the manual loop's clock, with a box up for as long as a step needs (a signal or a lost
    // link meanwhile), which a real box on Qt's loop cannot be timed to. Update AIRAC runs
    // through the real boxes in the main window's view test.
    win32::ScriptedUi ui;
    win32::UiScope uiScope{ui};
    win32::NumberFormat::Scope locale{'.', ','};
    int linkStarts = 0;
    std::vector<std::string> linkStartLogLines;  // the log as the last link start found it
};

}  // namespace shelltest
