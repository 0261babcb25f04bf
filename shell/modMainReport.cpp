// Save failures reach the user: a box, status panel 2 of the main window and the log. This
// lives with the program's services, not with the utility routines, which the editor links
// without them.
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace modMain {

namespace {
int failures = 0;
bool holding = false;
std::vector<std::string>& Held() {
    static std::vector<std::string> held;
    return held;
}
}  // namespace

void ReportSaveFailure(const std::string& what, const std::string& file) {
    std::string text = what + ": " + win32::Path::Shown(file) + " could not be saved";
    if (int error = win32::LastFileError()) text += " (" + win32::FileErrorText(error) + ")";
    ++failures;
    WriteLog(text);
    shell::SetStatusText(2, text);
    if (holding) {
        Held().push_back(text);
        return;
    }
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, "File error");
}

void HoldSaveFailureBoxes() {
    holding = true;
    Held().clear();
}

std::vector<std::string> TakeHeldSaveFailures() {
    holding = false;
    std::vector<std::string> texts;
    texts.swap(Held());
    return texts;
}

int SaveFailureCount() {
    return failures;
}

}  // namespace modMain
