/*
 * Looks up the child process behind a title and ends it at exit, with message boxes for what goes
 * wrong. IsTaskRunning and EndTask both go through ProcessTitled, which borrows the process object
 * held by the main window, so without that window nothing counts as running.
 */
#include "mainwindow/modApps.h"

#include "mainwindow/frmMainClient.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/win32/UiService.h"

namespace modApps {

namespace {

// The process started under a title, or nullptr.
win32::ChildProcess* ProcessTitled(const std::string& title) {
    // The match ignores case, so "CPFlight" and "cpflight" name the same process; another title
    // yields nullptr.
    if (vb::LCase(title) != "cpflight") return nullptr;
    frmMainClient* main = forms::Forms::Peek<frmMainClient>();
    return main ? &main->McpProcess() : nullptr;
}

}  // namespace

void QuitChildApps() {
    // The running test comes first because EndTask shows its own box for a process that is not
    // running.
    if (IsTaskRunning("cpflight") && !EndTask("cpflight"))
        win32::MsgBox("Could not quit CPFlight", win32::MsgBoxButtons::OK, win32::MsgBoxIcon::None);
}

bool IsTaskRunning(const std::string& windowTitle) {
    win32::ChildProcess* p = ProcessTitled(windowTitle);
    return p && p->IsRunning();
}

bool EndTask(const std::string& windowTitle) {
    win32::ChildProcess* p = ProcessTitled(windowTitle);
    if (!p) return false;
    if (!p->IsRunning()) {
        win32::MsgBox("EndTask: Cannot terminate " + windowTitle, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::None);
        return false;
    }
    // A polite close request; the exit does not wait beyond a short grace.
    return p->End(500);
}

void ShowAppError(const std::string& text, const std::string& routine, int number,
                  const std::string& source, const std::string& description) {
    win32::MsgBox("Error # " + vb::Str(number) + "," + source + "\r\n" + description,
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical, text + " " + routine);
}

}  // namespace modApps
