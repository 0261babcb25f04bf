// Save failures reach the user: status panel 2 of the main window and the log. This lives with
// the main window, not with the utility routines, which the editor links without it.
#include "platform/forms/Forms.h"
#include "platform/win32/FileReplace.h"
#include "shell/frmMainClient.h"
#include "shell/modMain.h"

namespace modMain {

void ReportSaveFailure(const std::string& what, const std::string& file) {
    std::string text = what + ": " + file + " could not be saved";
    if (int error = win32::LastFileError()) text += " (" + win32::FileErrorText(error) + ")";
    WriteLog(text);
    if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->SetStatusText(2, text);
}

}  // namespace modMain
