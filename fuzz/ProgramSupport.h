#pragma once
// The whole panel program for targets that drive a loaded panel window: a program folder
// copied from data/ (the sample cockpit with every gauge file, the pictures, the key table),
// the loop on a virtual clock, the scripted dialogs, the program's services installed as the
// program installs them, and the link standing by (frames are put in by the target).

#include "apps/ProgramServices.h"
#include "fms/clsFMS.h"
#include "fuzz/FuzzSupport.h"
#include "mainwindow/modClientStart.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/System.h"
#include "shell/ShellGlobals.h"
#include "shell/clsSystem.h"
#include "shell/modClient.h"

namespace fuzzprogram {

inline std::string Root() {
    return fuzz::ScratchFolder() + "/program";
}

inline win32::ManualLoop& Loop() {
    static win32::ManualLoop loop;
    return loop;
}

inline win32::ScriptedUi& Ui() {
    static win32::ScriptedUi ui;
    return ui;
}

// Starts the program afresh (the main window loads the panel); true when a panel window is
// there.
inline bool Start() {
    shell::ResetGlobals();
    shell::EndProgramThrows();
    fms::ReleaseFMS();
    forms::Forms::UnloadAll();
    forms::Forms::ReleaseUnloaded();
    win32::FlushPrivateProfileCache();
    try {
        modClient::Main();
        Loop().Advance(500);
    } catch (const shell::ProgramEnded&) {
        return false;
    }
    return forms::Forms::Peek<frmPanel>() != nullptr;
}

inline void Initialize() {
    fuzz::CopyFromSource("data", "program");
    for (const auto& f : modClient::SystemFileList())
        fuzz::WriteFile(Root() + "/system/" + f.file, "");
    static win32::LoopScope loopScope(Loop());
    static win32::UiScope uiScope(Ui());
    static win32::NumberFormat::Scope locale('.', ',');
    win32::App::SetPath(Root());
    win32::SetHostName("fuzzpc");
    win32::SetKnownFolder(win32::KnownFolder::System, Root() + "/system");
    ::unsetenv("SKYREND_SHARES");
    clsSystem::SetCPUSpeedForTests(2400);
    frmPanel::StartSimLinkHook() = [] {};
    // The program's services as apps/Skyrend_Single installs them, but the sticks.
    program::InstallProgramServices(program::HeadlessServices());
    if (!Start()) fuzz::Breach("the program starts with its panel", __FILE__, __LINE__);
}

}  // namespace fuzzprogram
