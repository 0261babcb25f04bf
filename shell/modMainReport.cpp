// Save failures reach the user: status panel 2 of the main window and the log. This lives with
// the program's services, not with the utility routines, which the editor links without them.
#include "platform/win32/FileReplace.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace modMain {

void ReportSaveFailure(const std::string& what, const std::string& file) {
    std::string text = what + ": " + file + " could not be saved";
    if (int error = win32::LastFileError()) text += " (" + win32::FileErrorText(error) + ")";
    WriteLog(text);
    shell::SetStatusText(2, text);
}

}  // namespace modMain
